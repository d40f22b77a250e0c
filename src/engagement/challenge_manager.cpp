/*
 * Runs the life of one stored challenge: drawn from a table, started or made to wait, counted,
 * paid and replaced. The constructor reads the table, restores or launches a challenge and
 * subscribes to four game notices, which all go through Apply. Claiming, skipping and expiry
 * replace the record through Launch, while skipping a wait starts the same record early. Views
 * share the record by pointer and poll it, so an old one is expired before a new one takes its
 * place.
 */
#include "engagement/challenge_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "analytics/analytics_manager.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "platform/base/log.h"
#include "platform/storage/preference_store.h"

using Tallowen::Challenge;
using Tallowen::ChallengeState;
using Tallowen::ChallengeType;

ChallengeManager::ChallengeManager(std::optional<std::string> table, Tallowen::UtcClock clock,
                                   Engine::Random& random)
    : clock_(std::move(clock)), random_(random) {
  // An instance that is not the shared one stays inert, with no table, challenge or observers.
  if (!IsShared()) return;
  LocalNotificationManager::InitializeNotifications();
  if (table) {
    ReadTable(*table);
  } else {
    Engine::Log::Error("ChallengeManager: the table {} is missing", kResourcePath);
  }
  // The table has to be read by now, as Launch draws from `rows_`. A saved challenge wins over a
  // new draw and is restored even when the table is missing.
  if (ChallengesUnlocked()) {
    LoadActiveChallenge();
    if (!active_) Launch(false);
  }
  NotificationManager::AddObserver(
      observer_, Tallowen::kGameNotification, [this](const Notification& notice) {
        // The payload is itself a pointer, so there are two checks: the outer one is null when the
        // notice carries another type, the inner one when the board is null.
        const auto* board = std::any_cast<const Tallowen::RummyBoard*>(&notice.data);
        if (!board || !*board) return;
        Apply({ChallengeType::PlayGames, ChallengeType::WinGames, ChallengeType::GameScore},
              [board](Challenge& challenge) { challenge.RecordGameEvent(**board); });
      });
  NotificationManager::AddObserver(
      observer_, Tallowen::kGameStartNotification, [this](const Notification& notice) {
        const auto* board = std::any_cast<const Tallowen::RummyBoard*>(&notice.data);
        if (!board || !*board) return;
        Apply({ChallengeType::GameScore},
              [board](Challenge& challenge) { challenge.RecordGameStartEvent(**board); });
      });
  NotificationManager::AddObserver(
      observer_, Tallowen::kHandNotification, [this](const Notification& notice) {
        const auto* hand = std::any_cast<Tallowen::HandScore>(&notice.data);
        // static_cast verifies nothing at run time, so whoever posts this notice must pass a
        // RummyBoard as the sender.
        const auto* board = static_cast<const Tallowen::RummyBoard*>(notice.sender);
        if (!hand || !board) return;
        Apply({ChallengeType::WinHands, ChallengeType::HandScore, ChallengeType::GameScore},
              [board, hand](Challenge& challenge) { challenge.RecordHandEvent(*board, *hand); });
      });
  NotificationManager::AddObserver(
      observer_, Tallowen::kMeldNotification, [this](const Notification& notice) {
        const auto* move = std::any_cast<Tallowen::MeldMove>(&notice.data);
        if (!move) return;
        Apply({ChallengeType::MeldSuit, ChallengeType::MeldRank, ChallengeType::MeldSeries},
              [move](Challenge& challenge) { challenge.RecordMeldEvent(*move); });
      });
}

// Collects into local lists and moves them over at the end, so a failure halfway leaves the
// members empty, not partly filled. The same index in both lists means the same row.
void ChallengeManager::ReadTable(const std::string& text) {
  std::vector<std::string> rows;
  std::vector<std::string> names;
  try {
    const auto all = Tallowen::TypedJson::Parse(text);
    if (!all.is_array()) throw std::invalid_argument("the table is not a list");
    for (const auto& row : all) {
      std::unique_ptr<Challenge> challenge = Challenge::FromRow(row);
      // Built only to check the row and learn its name; the text is kept, and Launch parses it
      // again so that each launch gets a fresh object.
      if (!challenge) continue;
      names.push_back(challenge->Name());
      rows.push_back(row.dump());
    }
  } catch (const std::exception& failure) {
    Engine::Log::Exception("ChallengeManager: reading the challenge table", failure);
    return;
  }
  // A new challenge must differ from the one it replaces.
  if (std::set<std::string>(names.begin(), names.end()).size() < 2) {
    // Names count once however many rows carry them: A, A, B passes with two, while A, A ends
    // here.
    Engine::Log::Error(
        "ChallengeManager: the challenge table needs two names or more; no "
        "challenges this run");
    return;
  }
  rows_ = std::move(rows);
  names_ = std::move(names);
}

// When nothing is stored `active_` stays empty, which makes the constructor launch a new
// challenge.
void ChallengeManager::LoadActiveChallenge() {
  Engine::PreferenceStore* store = StorageManager::Store();
  if (!store) return;
  std::optional<std::string> text = store->GetString(kActiveChallengeKey);
  if (!text || text->empty()) return;
  active_ = Challenge::FromSaved(*text);
}

std::shared_ptr<Challenge> ChallengeManager::ActiveChallenge() {
  ChallengeManager* manager = Shared();
  return manager ? manager->active_ : nullptr;
}

Challenge::Clock::time_point ChallengeManager::Now() {
  ChallengeManager* manager = Shared();
  // Views should take the time from here, so that they judge states by the same clock as the
  // manager.
  return manager ? manager->clock_() : Challenge::Clock::now();
}

bool ChallengeManager::ChallengesUnlocked() {
  if (std::optional<bool> unlocked = StorageManager::LocalBoolean(kUnlockedKey)) return *unlocked;
  // The first read also writes the default, so the key exists from then on.
  StorageManager::SetLocalValue(kUnlockedKey, false);
  return false;
}

bool ChallengeManager::NotificationsEnabled() {
  if (std::optional<bool> enabled = StorageManager::LocalBoolean(kNotificationsKey)) {
    return *enabled;
  }
  StorageManager::SetLocalValue(kNotificationsKey, true);
  return true;
}

void ChallengeManager::UnlockChallenges() {
  // Stored even when there is no manager, so the next one constructed finds challenges unlocked.
  StorageManager::SetLocalValue(kUnlockedKey, true);
  ChallengeManager* manager = Shared();
  if (manager && !manager->active_) manager->Launch(false);
}

// `active_` must still hold the old record on entry, because its name is what gets excluded. Only
// a claim passes true and brings a wait; other callers start the new challenge at once.
void ChallengeManager::Launch(bool needsLoading) {
  std::vector<std::size_t> candidates;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (!active_ || names_[row] != active_->Name()) candidates.push_back(row);
  }
  // Happens when no table was loaded; the manager then has no challenge and its other operations
  // return early.
  if (candidates.empty()) {
    active_.reset();
    return;
  }
  // Drawn among the rows of other names: the same as drawing again until the name differs.
  const auto drawn =
      static_cast<std::size_t>(random_.Range(0, static_cast<int>(candidates.size())));
  // The draw indexes `candidates`, not the table. With names A, B, B, C and A active, the
  // candidates are rows 1, 2, 3, and a draw of 1 gives row 2; a name with two rows has two
  // chances.
  active_ = Challenge::FromRow(Tallowen::TypedJson::Parse(rows_[candidates[drawn]]));
  if (!active_) return;
  if (needsLoading) {
    active_->StartLoadingTimer(clock_());
  } else {
    active_->StartChallenge(clock_());
  }
  Save();
}

void ChallengeManager::Save() const {
  Engine::PreferenceStore* store = StorageManager::Store();
  if (store && active_) store->SetString(kActiveChallengeKey, active_->ToSaved());
}

bool ChallengeManager::ClaimChallengePrize() {
  ChallengeManager* manager = Shared();
  if (!manager || !manager->active_) return false;
  // A second tap finds the next challenge waiting, not the one just paid.
  if (manager->active_->State(manager->clock_()) != ChallengeState::Completed) return false;
  // Logged before Launch, after which `active_` is already the next challenge.
  AnalyticsManager::LogChallengeClaimed(manager->active_->Name());
  CurrencyManager::AddCurrency(kPrizeCoins, true);
  // Dialog and pill may still hold this record, and expiring it tells them it is over.
  manager->active_->Expire();
  manager->Launch(true);
  return true;
}

void ChallengeManager::SkipActiveChallenge(bool spendCurrency) {
  ChallengeManager* manager = Shared();
  if (!manager || !manager->active_) return;
  if (spendCurrency) CurrencyManager::SpendCurrency(kSkipCoins, true);
  manager->active_->Expire();
  manager->Launch(false);
}

void ChallengeManager::SkipLoadingChallenge(bool spendCurrency) {
  ChallengeManager* manager = Shared();
  if (!manager || !manager->active_) return;
  if (spendCurrency) CurrencyManager::SpendCurrency(kSkipCoins, true);
  // Keeps the record that was waiting, so Launch is not involved and the save has to be made here.
  manager->active_->StartChallenge(manager->clock_());
  manager->Save();
}

void ChallengeManager::Update() {
  // An expired challenge is replaced without a wait, unlike a claimed one.
  if (active_ && active_->State(clock_()) == ChallengeState::Expired) Launch(false);
}

// The recorders capture pointers into the notice, which works because `record` is called before
// this returns.
template <class Record>
void ChallengeManager::Apply(std::initializer_list<ChallengeType> served, Record record) {
  if (!active_ || active_->State(clock_()) != ChallengeState::Active) return;
  if (std::find(served.begin(), served.end(), active_->Type()) == served.end()) return;
  record(*active_);
  // Only a challenge that read Active on entry gets this far, so completion is logged by the
  // notice that caused it and not by later ones.
  if (active_->StoredState() == ChallengeState::Completed) {
    LocalNotificationManager::ClearNotifications();
    AnalyticsManager::LogChallengeCompleted(active_->Name());
  }
  Save();
}
