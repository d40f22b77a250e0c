#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/notification_manager.h"
#include "core/shared_instance.h"
#include "core/stored_date.h"
#include "engagement/challenge.h"
#include "platform/base/random.h"

// The daily challenge: one task at a time from the challenge table, counted from the board's
// notices of every game the device plays, a day to finish it, a prize of coins once it is done,
// then a wait before the next one. The player may skip the running challenge or the wait.
//
// The active challenge exists only while challenges are unlocked; it is saved after every change
// and read back at the next start. Owned by the application; the static operations reach it and
// do nothing (or answer none) without it. `Update` runs once a frame.
class ChallengeManager : public Tallowen::SharedInstance<ChallengeManager> {
 public:
  static constexpr std::string_view kResourcePath = "Data/Challenges";
  static constexpr std::string_view kActiveChallengeKey = "ChallengeManager.ActiveChallenge";
  static constexpr std::string_view kUnlockedKey = "ChallengeManager.Unlocked";
  static constexpr std::string_view kNotificationsKey = "ChallengeManager.Notifications";
  static constexpr int kPrizeCoins = 5;
  static constexpr int kSkipCoins = 3;

  // `table` is the text of the challenge table: a table with fewer than two names gives no
  // challenges, and a row that cannot be read is skipped; both are logged.
  ChallengeManager(std::optional<std::string> table, Tallowen::UtcClock clock,
                   Engine::Random& random);

  // Shared with the views: a record that a new one replaced reads as Expired to them.
  static std::shared_ptr<Tallowen::Challenge> ActiveChallenge();
  static Tallowen::Challenge::Clock::time_point Now();
  static bool ChallengesUnlocked();
  static bool NotificationsEnabled();
  // Turns challenges on and launches the first when none is active.
  static void UnlockChallenges();
  // Pays a completed challenge once and starts the wait for the next; false when the active
  // challenge is not completed, so nothing was paid.
  static bool ClaimChallengePrize();
  // The callers check the balance first; a balance too low skips without spending.
  static void SkipActiveChallenge(bool spendCurrency);
  static void SkipLoadingChallenge(bool spendCurrency);

  // Replaces a challenge that has expired.
  void Update();

  std::size_t TableSize() const { return rows_.size(); }

 private:
  void ReadTable(const std::string& text);
  void LoadActiveChallenge();
  void Launch(bool needsLoading);
  void Save() const;
  // The shared steps of the four notices: only an Active challenge of a kind the notice serves
  // counts it.
  template <class Record>
  void Apply(std::initializer_list<Tallowen::ChallengeType> served, Record record);

  Tallowen::UtcClock clock_;
  Engine::Random& random_;
  // The readable rows of the table as texts, in file order, with their names.
  std::vector<std::string> rows_;
  std::vector<std::string> names_;
  std::shared_ptr<Tallowen::Challenge> active_;
  NotificationObserver observer_;
};
