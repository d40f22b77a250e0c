/*
 * Keeps named counts and best scores in StorageManager's statistics map and exchanges them with
 * the backend through the uplinks. Recording a hand, a game or experience writes the map,
 * publishes the change and calls StatisticsUpdated once the writes are done.
 * StatisticsSynchronized compares the server's values with the local ones: Merge and MergeCapped
 * take over what is larger there and publish what is larger here. Local and backend names are
 * built separately from the same mode, type and difficulty, so callers must pass a matching pair.
 */
#include "core/statistics_access_layer.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/storage_manager.h"
#include "rules/enums.h"

namespace Tallowen {
namespace {

// These are the modes for which CapsOf has caps. CorrectScoreStatistics dereferences CapOf without
// a check, so a mode added here needs its case there first.
constexpr std::array kCappedModes{GameMode::Regular, GameMode::ThreePlayers, GameMode::Partnership,
                                  GameMode::Persian};
constexpr std::array kAllModes{GameMode::Regular, GameMode::ThreePlayers, GameMode::Partnership,
                               GameMode::Persian, GameMode::DealerGambit, GameMode::Speed};
constexpr std::array kDifficulties{Difficulty::Easy, Difficulty::Medium, Difficulty::Hard,
                                   Difficulty::Expert};
// Running counts, merged by surplus in Merge. BestHand and HighScore are maxima, so they are left
// out here and go through MergeCapped.
constexpr std::array kCountedTypes{StatisticType::GameCount, StatisticType::Victory,
                                   StatisticType::Loss, StatisticType::HandsCount,
                                   StatisticType::HandsWon};
constexpr std::array kOnlineTypes{StatisticType::GameCount, StatisticType::Victory,
                                  StatisticType::Loss};

// The best hand and the high score above which a stored value cannot have been played.
struct Caps {
  int bestHand;
  int highScore;
};

std::optional<Caps> CapsOf(GameMode mode) {
  switch (mode) {
    case GameMode::Regular:
      return Caps{385, 880};
    case GameMode::ThreePlayers:
      return Caps{378, 875};
    case GameMode::Partnership:
      return Caps{330, 830};
    case GameMode::Persian:
      return Caps{760, 1570};
    default:
      return std::nullopt;
  }
}

// Any type other than BestHand gets the high-score cap, so callers pass only BestHand or
// HighScore. DealerGambit and Speed have no caps and give nothing.
std::optional<int> CapOf(GameMode mode, StatisticType type) {
  auto caps = CapsOf(mode);
  if (!caps) return std::nullopt;
  return type == StatisticType::BestHand ? caps->bestHand : caps->highScore;
}

// Regular has no prefix and, below, Expert has no suffix, so a Regular victory at Expert is plain
// "StatisticType.Victory". These texts are parts of storage keys: changing one cuts off the values
// saved under it.
std::string_view ModePrefix(GameMode mode) {
  switch (mode) {
    case GameMode::ThreePlayers:
      return "ThreePlayers.";
    case GameMode::Partnership:
      return "Partnership.";
    case GameMode::Persian:
      return "Persian.";
    case GameMode::DealerGambit:
      return "DealerGambit.";
    case GameMode::Speed:
      return "Speed.";
    default:
      return "";
  }
}

std::string_view DifficultySuffix(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return ".Easy";
    case Difficulty::Medium:
      return ".Medium";
    case Difficulty::Hard:
      return ".Hard";
    default:
      return "";
  }
}

// A stored statistic as a 32-bit number: decimal text or a whole number; anything else is 0.
int ReadNumber(const Value& value) {
  if (auto whole = value.WholeNumber()) {
    if (*whole >= std::numeric_limits<int>::min() && *whole <= std::numeric_limits<int>::max()) {
      return static_cast<int>(*whole);
    }
    // A number outside the int range, such as 2147483648, reads as 0 rather than wrapping in a
    // cast.
    return 0;
  }
  if (const std::string* text = value.Text()) {
    int number = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    // from_chars stops at the first character it cannot use, so the end test is what rejects "12x"
    // instead of reading 12. A number too large for int sets error and also ends as 0.
    if (error == std::errc() && end == text->data() + text->size()) return number;
  }
  return 0;
}

std::optional<int> ServerValue(const std::map<std::string, int, std::less<>>& server,
                               std::string_view name) {
  auto found = server.find(name);
  if (found == server.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// Persian, Victory and Hard give "Persian.StatisticType.Victory.Hard" here but
// "Persian.Victory.Hard" from BackendStatisticName. Experience is one total for the player, so
// mode and difficulty are ignored.
std::string StatisticsAccessLayer::GetStatisticName(GameMode mode, StatisticType type,
                                                    Difficulty difficulty) {
  if (type == StatisticType::Experience) return std::string(kExperienceName);
  return fmt::format("{}StatisticType.{}{}", ModePrefix(mode), Enums::Name(type),
                     DifficultySuffix(difficulty));
}

std::string StatisticsAccessLayer::GetOnlineStatisticName(GameMode mode, StatisticType type) {
  return fmt::format("{}.{}.Online", Enums::Name(mode), Enums::Name(type));
}

std::string StatisticsAccessLayer::BackendStatisticName(GameMode mode, Difficulty difficulty,
                                                        StatisticType type) {
  if (type == StatisticType::Experience) return std::string(kBackendExperienceName);
  return fmt::format("{}.{}.{}", Enums::Name(mode), Enums::Name(type), Enums::Name(difficulty));
}

int StatisticsAccessLayer::GetStatistic(std::string_view name) {
  ValueMap* statistics = StorageManager::StatisticsObject();
  if (statistics == nullptr) return 0;
  auto found = statistics->find(name);
  return found == statistics->end() ? 0 : ReadNumber(found->second);
}

int StatisticsAccessLayer::GetStatistic(GameMode mode, StatisticType type, Difficulty difficulty) {
  return GetStatistic(GetStatisticName(mode, type, difficulty));
}

int StatisticsAccessLayer::GetOnlineStatistic(GameMode mode, StatisticType type) {
  return GetStatistic(GetOnlineStatisticName(mode, type));
}

int StatisticsAccessLayer::GetExperience() {
  return GetStatistic(kExperienceName);
}

void StatisticsAccessLayer::Set(std::string_view name, int value) {
  if (ValueMap* statistics = StorageManager::StatisticsObject()) {
    statistics->insert_or_assign(std::string(name), std::to_string(value));
  }
}

// A reset is stored as the whole number 0, not as the text of a count.
void StatisticsAccessLayer::Reset(std::string_view name) {
  if (ValueMap* statistics = StorageManager::StatisticsObject()) {
    statistics->insert_or_assign(std::string(name), std::int64_t{0});
  }
}

// The map gets the new total while the backend gets only the increment: with 7 held and 1 added,
// "8" is stored and 1 is published. The caller still has to call StatisticsUpdated.
void StatisticsAccessLayer::Add(std::string_view local, std::string_view backend, int amount) {
  Set(local, GetStatistic(local) + amount);
  uplinks_.PublishStatisticsUpdate(backend, amount, false);
}

void StatisticsAccessLayer::RecordHandStatistics(GameMode mode, Difficulty difficulty, bool won,
                                                 int score) {
  StatisticsAccessLayer* layer = Shared();
  if (layer == nullptr) return;
  auto add = [&](StatisticType type) {
    layer->Add(GetStatisticName(mode, type, difficulty),
               BackendStatisticName(mode, difficulty, type), 1);
  };
  add(StatisticType::HandsCount);
  if (won) add(StatisticType::HandsWon);
  std::string best = GetStatisticName(mode, StatisticType::BestHand, difficulty);
  // A missing entry reads as 0, so a score of 0 or less is never stored as a best. Unlike a count,
  // the score is published whole and not as the difference from the old best.
  if (score > GetStatistic(best)) {
    layer->Set(best, score);
    layer->uplinks_.PublishStatisticsUpdate(
        BackendStatisticName(mode, difficulty, StatisticType::BestHand), score, false);
  }
  StorageManager::StatisticsUpdated();
}

void StatisticsAccessLayer::RecordGameStatistics(GameMode mode, Difficulty difficulty, bool won,
                                                 int score) {
  StatisticsAccessLayer* layer = Shared();
  if (layer == nullptr) return;
  auto add = [&](StatisticType type) {
    layer->Add(GetStatisticName(mode, type, difficulty),
               BackendStatisticName(mode, difficulty, type), 1);
  };
  add(StatisticType::GameCount);
  add(won ? StatisticType::Victory : StatisticType::Loss);
  std::string high = GetStatisticName(mode, StatisticType::HighScore, difficulty);
  // Strictly greater, so equalling the high score neither writes nor publishes.
  if (score > GetStatistic(high)) {
    layer->Set(high, score);
    layer->uplinks_.PublishStatisticsUpdate(
        BackendStatisticName(mode, difficulty, StatisticType::HighScore), score, false);
  }
  StorageManager::StatisticsUpdated();
}

void StatisticsAccessLayer::UpdateOnlineGameStatistics(GameMode mode, bool won) {
  StatisticsAccessLayer* layer = Shared();
  if (layer == nullptr) return;
  for (StatisticType type :
       {StatisticType::GameCount, won ? StatisticType::Victory : StatisticType::Loss}) {
    // Online statistics have no difficulty and use one name on both sides, so it is passed as
    // local and backend name alike.
    std::string name = GetOnlineStatisticName(mode, type);
    layer->Add(name, name, 1);
  }
  StorageManager::StatisticsUpdated();
}

void StatisticsAccessLayer::RecordExperience(int experience) {
  StatisticsAccessLayer* layer = Shared();
  if (layer == nullptr) return;
  StatisticsUplinks& uplinks = layer->uplinks_;
  // The level is taken before the new experience is stored, because the comparison with the level
  // afterwards decides whether coins are paid.
  int before = uplinks.CurrentLevel();
  layer->Set(kExperienceName, GetExperience() + experience);
  uplinks.FixPendingExperience();
  // The one update sent with publishNow true; the others in this class pass false.
  uplinks.PublishStatisticsUpdate(kBackendExperienceName, experience, true);
  StorageManager::StatisticsUpdated();
  // Raised ahead of the level check, so handlers run with the new experience stored but the
  // level's coins not yet paid.
  layer->experienceUpdated_.Raise();
  int after = uplinks.CurrentLevel();
  if (after > before) {
    // Only the new level's coins, also when one call passes several levels.
    int coins = uplinks.CoinsForLevel(after);
    uplinks.LogLevelAchieved(after);
    uplinks.PayLevelCoins(coins);
  }
}

void StatisticsAccessLayer::RecordWinnings(double chips) {
  StatisticsAccessLayer* layer = Shared();
  if (layer == nullptr) return;
  // A week that has run out is reset first, so that these winnings are published after the reset
  // and count towards the new week.
  CheckWeeklyReset();
  // The fraction is dropped towards zero: 12.9 gives 12 and -12.9 gives -12. The amount goes to
  // the backend only; the statistics map keeps no copy.
  layer->uplinks_.PublishStatisticsUpdate(kWeeklyName, static_cast<int>(std::trunc(chips)), false);
  StorageManager::StatisticsUpdated();
}

void StatisticsAccessLayer::CorrectScoreStatistics() {
  StatisticsAccessLayer* layer = Shared();
  if (layer == nullptr) return;
  bool changed = false;
  for (GameMode mode : kCappedModes) {
    for (Difficulty difficulty : kDifficulties) {
      for (StatisticType type : {StatisticType::BestHand, StatisticType::HighScore}) {
        std::string name = GetStatisticName(mode, type, difficulty);
        int value = GetStatistic(name);
        // A value equal to the cap stands: a Regular best hand of 385 stays and 386 is reset. The
        // reset leaves 0, so a second run finds nothing more to correct.
        if (value <= *CapOf(mode, type)) continue;
        layer->uplinks_.PublishStatisticsReset(BackendStatisticName(mode, difficulty, type), value,
                                               false);
        layer->Reset(name);
        changed = true;
      }
    }
  }
  if (changed) StorageManager::StatisticsUpdated();
}

// The larger side wins, and a count missing on the server is treated as 0. With 14 here and 10 on
// the server, the surplus of 4 is published and the map stays; with 10 here and 14 there, 14 is
// stored and nothing is published. Equal values, or 0 here and none there, change nothing.
void StatisticsAccessLayer::Merge(const std::map<std::string, int, std::less<>>& server,
                                  std::string_view local, std::string_view backend) {
  std::optional<int> serverValue = ServerValue(server, backend);
  int localValue = GetStatistic(local);
  if (!serverValue || *serverValue < localValue) {
    int surplus = localValue - serverValue.value_or(0);
    if (surplus > 0) uplinks_.PublishStatisticsUpdate(backend, surplus, false);
  } else if (*serverValue > localValue) {
    Set(local, *serverValue);
  }
}

// Merges a maximum, so a larger local value is published whole, not as a surplus. A server value
// above the cap is never taken over: for a Regular high score, capped at 880, a server value of
// 900 is handed to PublishStatisticsReset, a local 850 is kept and published, and a local 890 is
// reset. Modes without caps skip that branch, and the larger value simply wins.
void StatisticsAccessLayer::MergeCapped(const std::map<std::string, int, std::less<>>& server,
                                        GameMode mode, std::string_view local,
                                        std::string_view backend, StatisticType type) {
  std::optional<int> serverValue = ServerValue(server, backend);
  int localValue = GetStatistic(local);
  std::optional<int> cap = CapOf(mode, type);
  if (serverValue && cap && *serverValue > *cap) {
    if (localValue > *cap) {
      Reset(local);
    } else if (localValue > 0) {
      uplinks_.PublishStatisticsUpdate(backend, localValue, false);
    }
    uplinks_.PublishStatisticsReset(backend, *serverValue, false);
  } else if (serverValue && *serverValue >= localValue) {
    if (*serverValue > localValue) Set(local, *serverValue);
  } else if (localValue > 0) {
    uplinks_.PublishStatisticsUpdate(backend, localValue, false);
  }
}

void StatisticsAccessLayer::StatisticsSynchronized(
    const std::map<std::string, int, std::less<>>& server) {
  StatisticsAccessLayer* layer = Shared();
  if (layer == nullptr) return;
  if (layer->uplinks_.IsFacebookAccount()) {
    std::optional<std::string> user = layer->uplinks_.FacebookUserId();
    std::optional<std::string> stored = StorageManager::LocalText(kCurrentUserKey);
    const std::string* storedUser = stored ? &*stored : nullptr;
    // Another user's statistics make way for the signed-in user's; without a user record the
    // held statistics stay.
    if (user) {
      // The clearing must come before the merges, or the previous user's counts would be published
      // as surplus to the signed-in account. With no user stored yet, the statistics held so far
      // are kept and merged into that account.
      if (storedUser != nullptr && !storedUser->empty() && *storedUser != *user) {
        StorageManager::StatisticsObject()->clear();
      }
      StorageManager::SetLocalValue(kCurrentUserKey, *user);
    }
  }
  layer->Merge(server, kExperienceName, kBackendExperienceName);
  // The server may also hold experience under the local name. It is compared after the merge, so
  // it replaces the total only when it exceeds both other values, and it is stored without being
  // published.
  if (auto legacy = ServerValue(server, kExperienceName); legacy && *legacy > GetExperience()) {
    layer->Set(kExperienceName, *legacy);
  }
  for (GameMode mode : kAllModes) {
    for (Difficulty difficulty : kDifficulties) {
      for (StatisticType type : kCountedTypes) {
        layer->Merge(server, GetStatisticName(mode, type, difficulty),
                     BackendStatisticName(mode, difficulty, type));
      }
      for (StatisticType type : {StatisticType::BestHand, StatisticType::HighScore}) {
        layer->MergeCapped(server, mode, GetStatisticName(mode, type, difficulty),
                           BackendStatisticName(mode, difficulty, type), type);
      }
    }
    for (StatisticType type : kOnlineTypes) {
      std::string name = GetOnlineStatisticName(mode, type);
      layer->Merge(server, name, name);
    }
  }
  // The event follows the storage update, so its handlers see the fully merged statistics.
  StorageManager::StatisticsUpdated();
  layer->experienceUpdated_.Raise();
}

void StatisticsAccessLayer::CheckWeeklyReset() {
  StatisticsAccessLayer* layer = Shared();
  // For a Facebook account the stored reset time is neither read nor moved.
  if (layer == nullptr || layer->uplinks_.IsFacebookAccount()) return;
  std::int64_t now = StoredDate::LocalTicks(layer->clock_());
  // With no reset time stored, as on a first run, nothing is reset; only the next time is set.
  if (StorageManager::LocalValue(kWeeklyResetKey)) {
    std::optional<std::string> text = StorageManager::LocalText(kWeeklyResetKey);
    std::int64_t reset =
        StoredDate::FromText(text ? std::optional<std::string_view>(*text) : std::nullopt);
    if (now < reset) return;
    layer->uplinks_.ResetWeeklyStatistics();
  }
  // Counts from today's midnight: day number 3 gives the midnight four days on, and day 0 a full
  // seven days. Since it starts from now and not from the old reset time, several missed weeks
  // lead to a single reset.
  std::int64_t next =
      StoredDate::Midnight(now) + (7 - StoredDate::DayOfWeek(now)) * StoredDate::kTicksPerDay;
  StorageManager::SetLocalValue(kWeeklyResetKey, StoredDate::ToText(next));
}

// The event is a member of the layer, so the pointer is valid only while that layer lives, and
// callers must expect null without one.
Engine::Event<>* StatisticsAccessLayer::PlayerExperienceUpdated() {
  StatisticsAccessLayer* layer = Shared();
  return layer == nullptr ? nullptr : &layer->experienceUpdated_;
}

}  // namespace Tallowen
