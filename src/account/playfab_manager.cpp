/*
 * Collects currency, unlock and statistic changes in a persistent cache until the backend takes
 * them, and passes account and weekly tournament calls on to the connected session. A publishing
 * call edits its entry in the cache, saves the application state, and asks the session to send
 * only if the caller wants that and a player is signed in. The static methods look up the shared
 * manager or the store first, so without them they do nothing or give a neutral answer. Weekly
 * results and boards live in the manager itself, while the memory of a paid result lives in local
 * storage and so outlasts a sign-out.
 */
#include "account/playfab_manager.h"

#include <algorithm>
#include <limits>

#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "platform/base/log.h"
#include "rules/enums.h"

using Tallowen::TextList;
using Tallowen::ValueMap;
using Tallowen::WholeNumberMap;

namespace {

// The pending entry of that kind; one of another kind (an altered store) is replaced by an empty
// one of the right kind, with a warning.
template <class T>
T* Entry(ValueMap& cache, std::string_view key) {
  // Callers dereference the result unchecked, which holds because a missing entry and one of the
  // wrong kind both end up as a fresh T. The pointer leads into the cache, so it must not be kept
  // past a change that replaces or erases the entry.
  auto found = cache.find(key);
  if (found != cache.end() && std::get_if<T>(&found->second.Kind()) == nullptr) {
    Engine::Log::Warning("PlayFabManager: the pending {} held another kind of value", key);
  }
  if (found == cache.end() || std::get_if<T>(&found->second.Kind()) == nullptr) {
    found = cache.insert_or_assign(std::string(key), T{}).first;
  }
  return std::get_if<T>(&found->second.Kind());
}

// Pending values are 32-bit; a sum that would leave the range stays at its edge.
std::int64_t Clamp(std::int64_t value) {
  // For example, 2147483600 pending plus 100 stays at 2147483647. The sum is formed in 64 bits
  // before it gets here, so it can pass the 32-bit edge without overflowing.
  return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
}

// Both dots belong to the match: a name that ends in ".BestHand", with nothing after it, counts as
// an ordinary statistic and adds up.
bool KeepsHighest(std::string_view name) {
  return name.find(".BestHand.") != std::string_view::npos ||
         name.find(".HighScore.") != std::string_view::npos;
}

}  // namespace

// Null both without a manager and before a session is connected. It is looked up on each call,
// since Connect can set another session at any time.
Tallowen::BackendSession* PlayFabManager::Session() {
  PlayFabManager* manager = Shared();
  return manager == nullptr ? nullptr : manager->session_;
}

bool PlayFabManager::IsLoggedIn() {
  Tallowen::BackendSession* session = Session();
  return session != nullptr && session->IsLoggedIn();
}

void PlayFabManager::PublishCurrencyUpdate(std::string_view code, int value, bool publishNow) {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return;
  // Changes are signed and net out: 100 pending and a change of -30 leave 70 to send.
  auto& currencies = *Entry<WholeNumberMap>(*cache, kCurrencies);
  auto& pending = currencies[std::string(code)];
  pending = Clamp(pending + value);
  StorageManager::AppStateUpdated();
  // IsLoggedIn is true only with a session present, so the dereference needs no null check of its
  // own. The other publishing methods rely on the same order.
  if (publishNow && IsLoggedIn()) Session()->UpdateInventory();
}

void PlayFabManager::PublishItem(const std::string& item, bool publishNow) {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return;
  auto& unlocks = *Entry<TextList>(*cache, kUnlocks);
  // An item is pending at most once. A repeat returns before the save and the send, so publishNow
  // has no effect for it.
  if (std::find(unlocks.begin(), unlocks.end(), item) != unlocks.end()) return;
  unlocks.push_back(item);
  StorageManager::AppStateUpdated();
  if (publishNow && IsLoggedIn()) Session()->UpdateInventory();
}

void PlayFabManager::PublishItemUnlock(Tallowen::UnlockType type, bool publishNow) {
  PublishItem(std::string(Tallowen::Enums::Name(type)) + ".Id", publishNow);
}

void PlayFabManager::PublishThemeUnlock(std::string_view playFabId, bool publishNow) {
  PublishItem(std::string(playFabId), publishNow);
}

void PlayFabManager::PublishStatisticsUpdate(std::string_view name, int value, bool publishNow) {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return;
  // With 300 pending, a further 250 leaves a best hand at 300 but brings an ordinary statistic to
  // 550. The first best value is taken as it is, because comparing it with the initial 0 would
  // lose a negative one.
  auto& statistics = *Entry<WholeNumberMap>(*cache, kStatistics);
  auto [entry, added] = statistics.try_emplace(std::string(name), 0);
  // A best hand is a value, not a count: two pending best hands are not added up.
  entry->second = KeepsHighest(name)
                      ? (added ? value : std::max<std::int64_t>(entry->second, value))
                      : Clamp(entry->second + value);
  StorageManager::AppStateUpdated();
  if (publishNow && IsLoggedIn()) Session()->UpdateStatistics();
}

// The value replaces an earlier pending reset of the same name instead of adding to it, and one
// save covers both the reset and the version entry.
void PlayFabManager::PublishStatisticsReset(std::string_view name, int value, bool publishNow) {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return;
  (*Entry<WholeNumberMap>(*cache, kReset))[std::string(name)] = value;
  cache->insert_or_assign(std::string(kStatisticsVersion), "0");
  StorageManager::AppStateUpdated();
  if (publishNow && IsLoggedIn()) Session()->UpdateStatistics();
}

// Drops the weekly amount not yet sent by setting it to 0; the entry itself stays in the map.
// Nothing is sent from here.
void PlayFabManager::ResetWeeklyStatistics() {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return;
  (*Entry<WholeNumberMap>(
      *cache, kStatistics))[std::string(Tallowen::StatisticsAccessLayer::kWeeklyName)] = 0;
  StorageManager::AppStateUpdated();
}

// Moves experience pending under the older name to the name the backend uses: 30 there and 50 here
// become 80 here. A second run finds no older entry and changes nothing.
void PlayFabManager::FixPendingExperience() {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return;
  auto found = cache->find(kStatistics);
  if (found == cache->end() || found->second.WholeNumbers() == nullptr) return;
  WholeNumberMap& statistics = *found->second.WholeNumbers();
  auto legacy = statistics.find(Tallowen::StatisticsAccessLayer::kExperienceName);
  if (legacy == statistics.end()) return;
  // Copied out first, because erasing the entry invalidates the iterator.
  std::int64_t folded = legacy->second;
  statistics.erase(legacy);
  auto& experience =
      statistics[std::string(Tallowen::StatisticsAccessLayer::kBackendExperienceName)];
  experience = Clamp(experience + folded);
  StorageManager::AppStateUpdated();
}

void PlayFabManager::ClearCurrencyCache() {
  if (ValueMap* cache = StorageManager::PlayfabObject()) {
    if (auto found = cache->find(kCurrencies); found != cache->end()) cache->erase(found);
  }
  StorageManager::AppStateUpdated();
}

// The inventory update is queued first on purpose: when PlayFabSession has no statistics to
// publish and is Ready, UpdateStatistics launches the queue, which then already holds it.
void PlayFabManager::PublishPendingEvents() {
  Tallowen::BackendSession* session = Session();
  if (session == nullptr) return;
  session->QueueInventoryUpdate();
  session->UpdateStatistics();
}

std::string PlayFabManager::CreateStatisticName(Tallowen::GameMode mode,
                                                Tallowen::Difficulty difficulty,
                                                Tallowen::StatisticType type) {
  return Tallowen::StatisticsAccessLayer::BackendStatisticName(mode, difficulty, type);
}

void PlayFabManager::LoginWithFacebook() {
  if (auto* session = Session()) session->LoginWithFacebook();
}

void PlayFabManager::LoginWithApple(const std::string& identityToken) {
  if (auto* session = Session()) session->LoginWithApple(identityToken);
}

void PlayFabManager::LoginEmailAccount(const std::string& email, const std::string& password,
                                       bool logRegistration) {
  if (auto* session = Session()) session->LoginEmailAccount(email, password, logRegistration);
}

void PlayFabManager::RegisterEmailAccount(const std::string& playerName, const std::string& email,
                                          const std::string& password) {
  if (auto* session = Session()) session->RegisterEmailAccount(playerName, email, password);
}

void PlayFabManager::Logout() {
  // The weekly result and board were the signed-out player's: another's must not be paid them.
  if (PlayFabManager* manager = Shared()) {
    manager->weeklyResult_.reset();
    manager->weeklyTournament_.reset();
  }
  if (auto* session = Session()) session->Logout();
}

void PlayFabManager::SendEmailRecovery(const std::string& email) {
  if (auto* session = Session()) session->SendEmailRecovery(email);
}

void PlayFabManager::UpdatePlayerName() {
  if (auto* session = Session()) session->UpdatePlayerName();
}

void PlayFabManager::SetPaidUserFlag() {
  if (auto* session = Session()) session->SetPaidUserFlag();
}

void PlayFabManager::DeletePlayerAccount(std::function<void(const std::string&)> done) {
  if (auto* session = Session()) {
    session->DeletePlayerAccount(std::move(done));
  } else if (done) {
    // Without a session the callback runs before this method returns, so a caller must be ready
    // for an answer during its own call.
    done("Not signed in.");
  }
}

std::string PlayFabManager::PlayFabIdentifier() {
  Tallowen::BackendSession* session = Session();
  if (session == nullptr) return "None";
  return session->PlayerId();
}

// The event belongs to the manager, so the pointer is good only as long as the manager lives. The
// three getters below follow the same rule.
Engine::Event<>* PlayFabManager::PlayFabManagerSynchronized() {
  PlayFabManager* manager = Shared();
  return manager == nullptr ? nullptr : &manager->synchronized_;
}

Engine::Event<const std::string&>* PlayFabManager::PlayFabManagerLoginError() {
  PlayFabManager* manager = Shared();
  return manager == nullptr ? nullptr : &manager->loginError_;
}

Engine::Event<>* PlayFabManager::PlayFabManagerRecoverySent() {
  PlayFabManager* manager = Shared();
  return manager == nullptr ? nullptr : &manager->recoverySent_;
}

Engine::Event<>* PlayFabManager::PlayFabManagerTournamentDefinitionReceived() {
  PlayFabManager* manager = Shared();
  return manager == nullptr ? nullptr : &manager->tournamentDefinitionReceived_;
}

namespace {

// The paid result is remembered with its player, so that another account's is not taken for it.
std::string PaidMemory(const std::string& player, const std::string& text) {
  // The line break ends the identifier, so a prefix test for player "A1" does not match an entry
  // of player "A12".
  return player + "\n" + text;
}

}  // namespace

void PlayFabManager::RetrieveWeeklyLeaderboard() {
  PlayFabManager* manager = Shared();
  if (manager == nullptr || manager->session_ == nullptr) return;
  // Until the new board arrives, WeeklyTournament gives null and the countdown is empty, so an old
  // board is not shown as current.
  manager->weeklyTournament_.reset();
  manager->session_->RetrieveWeeklyLeaderboard();
}

void PlayFabManager::ToggleWeeklyLeaderboard() {
  // With nothing stored the comparison is false, so the first toggle selects "Friends".
  std::optional<std::string> type = StorageManager::LocalText(kWeeklyTypeKey);
  StorageManager::SetLocalValue(
      kWeeklyTypeKey, Tallowen::Value(std::string(type == "Friends" ? "Global" : "Friends")));
  RetrieveWeeklyLeaderboard();
}

void PlayFabManager::ClearWeeklyPrizes() {
  PlayFabManager* manager = Shared();
  if (manager == nullptr) return;
  std::string player = PlayFabIdentifier();
  // Remembered before the result is dropped, since its text is needed, and before the request goes
  // out, so that a failed removal still leaves the record.
  if (manager->weeklyResult_) {
    StorageManager::SetLocalValue(
        kPaidResultKey, Tallowen::Value(PaidMemory(player, manager->weeklyResult_->text)));
  }
  manager->weeklyResult_.reset();
  if (manager->session_ == nullptr) return;
  // The answer may come after another player has signed in. The lambda therefore holds its own
  // copy of the identifier and erases the record only if it still belongs to that player.
  manager->session_->ClearWeeklyPrizes([player] {
    std::optional<std::string> paid = StorageManager::LocalText(kPaidResultKey);
    if (paid && paid->starts_with(player + "\n")) {
      StorageManager::SetLocalValue(kPaidResultKey, std::nullopt);
    }
  });
}

// Points into the manager: a sign-out, ClearWeeklyPrizes or a newly received result ends or
// changes what it shows, so callers should not hold on to it.
const Tallowen::TournamentResult* PlayFabManager::WeeklyResult() {
  PlayFabManager* manager = Shared();
  return manager == nullptr || !manager->weeklyResult_ ? nullptr : &*manager->weeklyResult_;
}

const Tallowen::TournamentDefinition* PlayFabManager::WeeklyTournament() {
  PlayFabManager* manager = Shared();
  return manager == nullptr || !manager->weeklyTournament_ ? nullptr : &*manager->weeklyTournament_;
}

std::vector<Tallowen::TournamentPrizeRow> PlayFabManager::WeeklyTournamentPrizes() {
  PlayFabManager* manager = Shared();
  return manager == nullptr ? std::vector<Tallowen::TournamentPrizeRow>{} : manager->prizeTable_;
}

std::string PlayFabManager::TimeLeftForWeeklyReset() {
  PlayFabManager* manager = Shared();
  if (manager == nullptr || !manager->weeklyTournament_) return {};
  return manager->weeklyTournament_->TimeLeftForReset(manager->clock_());
}

// False means that the text was malformed or there is no manager; a result held earlier then
// stays. A result already paid is still stored and returns true, only marked as rewarded.
bool PlayFabManager::ReceiveWeeklyResult(const std::string& text) {
  PlayFabManager* manager = Shared();
  if (manager == nullptr) return false;
  std::optional<Tallowen::TournamentResult> result = Tallowen::TournamentResult::FromText(text);
  if (!result) return false;
  // Player and text must both match, so the same text for another account still counts as unpaid.
  if (StorageManager::LocalText(kPaidResultKey) == PaidMemory(PlayFabIdentifier(), text)) {
    Engine::Log::Info("PlayFabManager: the weekly result came back; it was paid already");
    result->rewarded = true;
  }
  manager->weeklyResult_ = std::move(result);
  return true;
}

// Only stores the board; the event for a received definition is not raised here.
void PlayFabManager::ReceiveWeeklyTournament(Tallowen::TournamentDefinition definition) {
  if (PlayFabManager* manager = Shared()) manager->weeklyTournament_ = std::move(definition);
}

void PlayFabManager::SetWeeklyTournamentPrizes(std::vector<Tallowen::TournamentPrizeRow> rows) {
  if (PlayFabManager* manager = Shared()) manager->prizeTable_ = std::move(rows);
}
