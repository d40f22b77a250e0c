#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_instance.h"
#include "core/stored_date.h"
#include "platform/base/event.h"
#include "rules/game_enums.h"

namespace Tallowen {

// What the statistics reach above the core: the player's level and account, the backend's
// pending changes, analytics and the coin balance. The application connects them.
class StatisticsUplinks {
 public:
  virtual ~StatisticsUplinks() = default;
  virtual int CurrentLevel() const = 0;
  virtual int CoinsForLevel(int level) const = 0;
  virtual bool IsFacebookAccount() const = 0;
  // The signed-in Facebook user's identifier, if any.
  virtual std::optional<std::string> FacebookUserId() const = 0;
  virtual void PublishStatisticsUpdate(std::string_view name, int value, bool publishNow) = 0;
  virtual void PublishStatisticsReset(std::string_view name, int value, bool publishNow) = 0;
  virtual void FixPendingExperience() = 0;
  virtual void ResetWeeklyStatistics() = 0;
  virtual void LogLevelAchieved(int level) = 0;
  // Unlocks coins and adds them, published at once.
  virtual void PayLevelCoins(int coins) = 0;
};

// The player's statistics per mode, type and difficulty, the online statistics, and the total
// experience, kept as decimal texts in the application state's "statistics" map. Every recorded
// change is also handed to the backend's pending changes. Owned by the application; the static
// operations reach it and do nothing, or read 0, without it.
class StatisticsAccessLayer : public SharedInstance<StatisticsAccessLayer> {
 public:
  static constexpr std::string_view kExperienceName = "StatisticType.Experience";
  static constexpr std::string_view kBackendExperienceName = "Experience";
  static constexpr std::string_view kWeeklyName = "Tournament.Weekly";
  static constexpr std::string_view kCurrentUserKey = "Statistics.CurrentUser";
  static constexpr std::string_view kWeeklyResetKey = "StatisticsAccessLayer.WeeklyResetTime";

  StatisticsAccessLayer(StatisticsUplinks& uplinks, UtcClock clock)
      : uplinks_(uplinks), clock_(std::move(clock)) {}

  static int GetStatistic(GameMode mode, StatisticType type, Difficulty difficulty);
  static int GetStatistic(std::string_view name);
  static int GetOnlineStatistic(GameMode mode, StatisticType type);
  static int GetExperience();
  static std::string GetStatisticName(GameMode mode, StatisticType type, Difficulty difficulty);
  static std::string GetOnlineStatisticName(GameMode mode, StatisticType type);
  // The backend's name of a statistic: "Experience", or mode, type and difficulty joined by points.
  static std::string BackendStatisticName(GameMode mode, Difficulty difficulty, StatisticType type);

  static void RecordHandStatistics(GameMode mode, Difficulty difficulty, bool won, int score);
  static void RecordGameStatistics(GameMode mode, Difficulty difficulty, bool won, int score);
  static void UpdateOnlineGameStatistics(GameMode mode, bool won);
  static void RecordExperience(int experience);
  static void RecordWinnings(double chips);
  static void CorrectScoreStatistics();
  static void StatisticsSynchronized(const std::map<std::string, int, std::less<>>& server);
  static void CheckWeeklyReset();

  // Raised when experience is recorded and after a merge with the backend.
  static Engine::Event<>* PlayerExperienceUpdated();

 private:
  void Set(std::string_view name, int value);
  void Reset(std::string_view name);
  void Add(std::string_view local, std::string_view backend, int amount);
  void Merge(const std::map<std::string, int, std::less<>>& server, std::string_view local,
             std::string_view backend);
  void MergeCapped(const std::map<std::string, int, std::less<>>& server, GameMode mode,
                   std::string_view local, std::string_view backend, StatisticType type);

  StatisticsUplinks& uplinks_;
  UtcClock clock_;
  Engine::Event<> experienceUpdated_;
};

}  // namespace Tallowen
