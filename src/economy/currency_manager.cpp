/*
 * Keeps the player's balances, unlocks and timers as entries in StorageManager, so the object
 * itself holds just the price table, the clock and the Facebook session. Adds and spends pass
 * through Add, which checks the range, stores the new balance, notifies listeners and hands the
 * difference to PlayFabManager. The two merge methods take the backend's balances and items and
 * send back what only this device knows. An offer moves through a cycle: ShouldDisplaySpecialOffer
 * picks and stores it, StartSpecialOfferCountDown opens it, and ScheduleNextOffer closes it and
 * sets the pause before the next. Operations that need the clock or the prices give a neutral
 * result while there is no shared instance, whereas plain balance reads and writes work without
 * one.
 */
#include "economy/currency_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "analytics/analytics_manager.h"
#include "core/notification_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/store_catalogue.h"
#include "economy/theme_manager.h"
#include "platform/base/log.h"
#include "rules/enums.h"

using Tallowen::Enums;
using Tallowen::StoredDate;
using Tallowen::UnlockType;

namespace {

constexpr std::string_view kCoinKey = "coinBalance";
constexpr std::string_view kChipsKey = "chipsBalance";
constexpr std::string_view kJokerKey = "jokerBalance";
constexpr std::string_view kCoinsUnlockedKey = "currencyUnlocked";
constexpr std::string_view kChipsUnlockedKey = "chipsCurrencyUnlocked";
constexpr std::string_view kJokersUnlockedKey = "jokerUnlocked";
constexpr std::string_view kCurrentUserKey = "CurrencyManager.CurrentUser";
constexpr std::string_view kSynchronizedFlag = CurrencyManager::kCurrenciesSynchronizedFlag;

// On while an offer runs. It is set by StartSpecialOfferCountDown and cleared by
// ScheduleNextOffer, and while it is on no further offer is presented.
constexpr std::string_view kOfferFlag = "CurrencyManager.SpecialOffer";
constexpr std::string_view kOfferEndedFlag = "CurrencyManager.SpecialOfferEnded";
// The earliest time the next offer may be presented, not the time the running one began.
constexpr std::string_view kOfferStartKey = "CurrencyManager.SpecialOfferStart";
constexpr std::string_view kOfferEndKey = "CurrencyManager.SpecialOfferEnd";
constexpr std::string_view kCurrentOfferKey = "CurrencyManager.CurrentOffer";
constexpr std::string_view kOfferModeKey = "CurrencyManager.SpecialOfferGameMode";
// The number of offers started so far, stored as text and read back by GetSpecialOfferCount.
constexpr std::string_view kOfferCountKey = "CurrencyManager.SpecialOfferCount";
constexpr std::string_view kNextDailyBonusKey = "CurrencyManager.NextDailyBonus";
constexpr std::string_view kSlotIntroductionFlag = "MainMenu.DisplayedSlotFTUE";

constexpr std::string_view kInitialOffer = "iap.special.initial";
constexpr std::string_view kSmallOffer = "iap.special.small";
constexpr std::string_view kLargeOffer = "iap.special.large";

constexpr std::int64_t kFirstOfferDelay = 2 * StoredDate::kTicksPerDay;
constexpr std::int64_t kOfferLength = 2 * StoredDate::kTicksPerDay;
constexpr std::int64_t kOfferPause = 7 * StoredDate::kTicksPerDay;
// 22 hours, or 79,200 seconds in ticks, so a player who returns at the same hour the next day
// finds the bonus ready.
constexpr std::int64_t kDailyBonusPause = std::int64_t{22} * 3600 * StoredDate::kTicksPerSecond;

struct BetLevel {
  int stake;
  int winnings;
};
// Indexed by the level of the online game. A level past the last row uses the last row.
constexpr std::array<BetLevel, 5> kBetLevels{
    {{200, 350}, {500, 900}, {1000, 1800}, {2500, 4750}, {5000, 9500}}};

// The unlocks that UnlocksSynchronized compares with the backend's items, where each is called by
// its name followed by ".Id".
constexpr std::array kModeUnlocks{UnlockType::Expert,       UnlockType::ThreePlayers,
                                  UnlockType::Partnership,  UnlockType::Persian,
                                  UnlockType::DealerGambit, UnlockType::Speed};

// Narrows to the backend's 32-bit amounts by clamping instead of wrapping: 3,000,000,000 becomes
// 2,147,483,647, not a negative number.
std::int32_t Delta(std::int64_t amount) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      amount, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string Text(std::string_view key) {
  return StorageManager::LocalText(key).value_or(std::string());
}

// An absent date reads as 0, which lies before any present time, so a missing deadline counts as
// already past.
std::int64_t StoredTicks(std::string_view key) {
  std::optional<std::string> text = StorageManager::LocalText(key);
  return text ? StoredDate::FromText(*text) : 0;
}

void StoreTicks(std::string_view key, std::int64_t ticks) {
  StorageManager::SetLocalValue(key, StoredDate::ToText(ticks));
}

// A stored boolean; absent, or of another kind, reads as absent.
std::optional<bool> StoredBool(std::string_view key) {
  return StorageManager::LocalBoolean(key);
}

// A flag that is absent or of another kind is stored as false on its first read, so asking can
// write to storage.
bool ReadOrWriteFalse(std::string_view key) {
  if (auto stored = StoredBool(key)) return *stored;
  StorageManager::SetLocalValue(key, false);
  return false;
}

}  // namespace

// Gives nothing when the text is not valid JSON or its top level is not an array, which is a
// different result from an empty table.
std::optional<std::vector<CurrencyManager::PurchaseDefinition>> CurrencyManager::ParsePurchases(
    std::string_view text) {
  try {
    auto table = nlohmann::json::parse(text);
    if (!table.is_array()) return std::nullopt;
    std::vector<PurchaseDefinition> rows;
    // Rows stand by position for the unlock of that value. A bad row costs only its own item,
    // which keeps its place without a price and is not offered.
    for (const auto& row : table) {
      try {
        // A missing field or a cost that is not a number throws here and is handled by the inner
        // catch, so the rows after it are still read.
        PurchaseDefinition price{row.at("type").get<std::string>(), row.at("cost").get<int>()};
        // Negative prices must not get through: kNotOffered is itself -1, and SpendCurrency
        // refuses a negative amount, so the item would be handed out unpaid.
        if (price.cost < 0) throw std::out_of_range("a price below 0");
        rows.push_back(std::move(price));
      } catch (const std::exception& failure) {
        Engine::Log::Exception("Reading an unlock price", failure);
        rows.push_back({"", kNotOffered});
      }
    }
    return rows;
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the unlock prices", failure);
    return std::nullopt;
  }
}

CurrencyManager::CurrencyManager(std::optional<std::vector<PurchaseDefinition>> prices,
                                 Tallowen::UtcClock clock, Tallowen::FacebookSession* facebook)
    : prices_(std::move(prices)), clock_(std::move(clock)), facebook_(facebook) {
  // The object stays usable without prices. CostForPurchase then gives nothing, so UnlockPurchase
  // refuses whatever is not owned yet. The member is tested, since the parameter has been moved
  // from.
  if (!prices_) Engine::Log::Error("Could not load levels");
}

std::int64_t CurrencyManager::Now() const {
  return StoredDate::LocalTicks(clock_());
}

// Balances and flags -----------------------------------------------------------------------------

std::int64_t CurrencyManager::Balance(std::string_view key) {
  if (std::optional<std::int64_t> balance = StorageManager::LocalWholeNumber(key)) return *balance;
  // Absent, or not a whole number: the default is written first.
  StorageManager::SetLocalValue(key, std::int64_t{0});
  return 0;
}

void CurrencyManager::WriteBalance(std::string_view key, std::int64_t amount) {
  // A balance set outright (the first run, the backend's values) is held to the range as well.
  amount = std::clamp<std::int64_t>(amount, 0, kMaxBalance);
  StorageManager::SetLocalValue(key, amount);
  // Posted after the value is stored, so a listener that reads the balance gets the new one.
  // Jokers have a notification of their own, while coins and chips share one.
  NotificationManager::PostNotification(
      nullptr, key == kJokerKey ? PowerupBalanceUpdatedNotification : BalanceUpdatedNotification);
}

std::int64_t CurrencyManager::CurrentBalance() {
  return Balance(kCoinKey);
}

std::int64_t CurrencyManager::CurrentChipsBalance() {
  return Balance(kChipsKey);
}

std::int64_t CurrencyManager::CurrentJokerBalance() {
  return Balance(kJokerKey);
}

bool CurrencyManager::IsCurrencyUnlocked() {
  return ReadOrWriteFalse(kCoinsUnlockedKey);
}

void CurrencyManager::SetCurrencyUnlocked(bool unlocked) {
  StorageManager::SetLocalValue(kCoinsUnlockedKey, unlocked);
  NotificationManager::PostNotification(nullptr, CurrencyUnlockedNotification);
}

bool CurrencyManager::IsChipsCurrencyUnlocked() {
  return ReadOrWriteFalse(kChipsUnlockedKey);
}

void CurrencyManager::SetChipsCurrencyUnlocked(bool unlocked) {
  StorageManager::SetLocalValue(kChipsUnlockedKey, unlocked);
  NotificationManager::PostNotification(nullptr, CurrencyUnlockedNotification);
}

// While coins are locked this returns before reading the jokers' own flag, which keeps its stored
// value and counts again once coins are unlocked.
bool CurrencyManager::IsJokerUnlocked() {
  if (!IsCurrencyUnlocked()) return false;
  return ReadOrWriteFalse(kJokersUnlockedKey);
}

void CurrencyManager::SetJokerUnlocked(bool unlocked) {
  StorageManager::SetLocalValue(kJokersUnlockedKey, unlocked);
}

// Due from level 2 on. It also holds while coins are locked, because IsJokerUnlocked is false
// then.
bool CurrencyManager::ShouldPresentJokerTutorial() {
  return !IsJokerUnlocked() && PlayerManager::GetCurrentLevel() > 1;
}

bool CurrencyManager::CanAddCurrency(std::int64_t amount) {
  return Fits(CurrentBalance(), amount);
}

bool CurrencyManager::CanAddChips(std::int64_t amount) {
  return Fits(CurrentChipsBalance(), amount);
}

bool CurrencyManager::CanAddJokers(std::int64_t amount) {
  return Fits(CurrentJokerBalance(), amount);
}

bool CurrencyManager::HasSufficientFunds(std::int64_t amount) {
  return CurrentBalance() >= amount;
}

bool CurrencyManager::HasSufficientChips(std::int64_t amount) {
  return CurrentChipsBalance() >= amount;
}

// Returns the balance read back after clamping, which can differ from the amount asked for: -5
// gives 0. Nothing is sent to the backend, which is why the merge can use it for values that came
// from there.
std::int64_t CurrencyManager::SetCurrency(std::int64_t amount) {
  WriteBalance(kCoinKey, amount);
  return CurrentBalance();
}

std::int64_t CurrencyManager::SetChips(std::int64_t amount) {
  WriteBalance(kChipsKey, amount);
  return CurrentChipsBalance();
}

std::int64_t CurrencyManager::SetJokerBalance(std::int64_t amount) {
  WriteBalance(kJokerKey, amount);
  return CurrentJokerBalance();
}

// Compares the amount with the room left instead of adding first, so a huge amount cannot overflow
// the sum. With a balance of 100, -100 fits and -101 does not; with 2,147,483,600, the largest
// amount that fits is 47.
bool CurrencyManager::Fits(std::int64_t balance, std::int64_t amount) {
  // The backend keeps balances as 32-bit numbers.
  return amount >= -balance && amount <= kMaxBalance - balance;
}

// The one path by which a balance changes by an amount. The backend receives the signed
// difference, not the new balance. A refusal returns the old balance and no error, so a caller
// that must know the outcome has to test first with a CanAdd or HasSufficient method.
std::int64_t CurrencyManager::Add(std::string_view key, std::string_view code, std::int64_t amount,
                                  bool publishNow) {
  const std::int64_t before = Balance(key);
  if (!Fits(before, amount)) {
    Engine::Log::Error("CurrencyManager: {} {:+} leaves the balance's range; nothing changes", key,
                       amount);
    return before;
  }
  std::int64_t balance = before + amount;
  WriteBalance(key, balance);
  PlayFabManager::PublishCurrencyUpdate(code, Delta(amount), publishNow);
  return balance;
}

std::int64_t CurrencyManager::AddCurrency(std::int64_t amount, bool publishNow) {
  return Add(kCoinKey, PlayFabManager::kCoins, amount, publishNow);
}

std::int64_t CurrencyManager::AddChips(std::int64_t amount, bool publishNow) {
  return Add(kChipsKey, PlayFabManager::kChips, amount, publishNow);
}

std::int64_t CurrencyManager::AddJokers(std::int64_t amount, bool publishNow) {
  return Add(kJokerKey, PlayFabManager::kJokers, amount, publishNow);
}

std::int64_t CurrencyManager::SpendCurrency(std::int64_t amount, bool publishNow) {
  // A negative amount is refused because negating it below would turn the spend into a gain. Zero
  // passes, so an item that costs nothing can be bought.
  if (amount < 0 || CurrentBalance() < amount) return CurrentBalance();
  return Add(kCoinKey, PlayFabManager::kCoins, -amount, publishNow);
}

std::int64_t CurrencyManager::SpendChips(std::int64_t amount, bool publishNow) {
  if (amount < 0 || CurrentChipsBalance() < amount) return CurrentChipsBalance();
  return Add(kChipsKey, PlayFabManager::kChips, -amount, publishNow);
}

std::int64_t CurrencyManager::SpendJokers(std::int64_t amount) {
  // Like the other balances, the jokers must cover what is spent.
  if (amount <= 0 || CurrentJokerBalance() < amount) return CurrentJokerBalance();
  return Add(kJokerKey, PlayFabManager::kJokers, -amount, true);
}

// A negative level gives 0. Levels from 4 up share the last row: level 7 is cut to 4 and stakes
// 5000.
int CurrencyManager::ChipsBetForLevel(int level) {
  if (level < 0) return 0;
  return kBetLevels[static_cast<std::size_t>(std::min<int>(level, kBetLevels.size() - 1))].stake;
}

int CurrencyManager::ChipsWinningsForLevel(int level) {
  if (level < 0) return 0;
  return kBetLevels[static_cast<std::size_t>(std::min<int>(level, kBetLevels.size() - 1))].winnings;
}

// An id that the catalogue does not know counts as 0 coins.
int CurrencyManager::CoinQuantityForIAP(std::string_view id) {
  const Tallowen::InAppPurchase* entry = Tallowen::StoreCatalogue::GetIAP(id);
  if (entry == nullptr) return 0;
  Engine::Log::Info("Iap: {}, {}", id, entry->ToString());
  return entry->RewardTotal("coins");
}

int CurrencyManager::ChipsQuantityForIAP(std::string_view id) {
  const Tallowen::InAppPurchase* entry = Tallowen::StoreCatalogue::GetIAP(id);
  return entry == nullptr ? 0 : entry->RewardTotal("chips");
}

// Unlocks
// ------------------------------------------------------------------------------------------

namespace {

// The presence of the name is what counts, whatever value is stored with it. Without an unlocks
// map nothing is unlocked.
bool Unlocked(std::string_view name) {
  Tallowen::ValueMap* unlocks = StorageManager::UnlocksObject();
  return unlocks != nullptr && unlocks->find(name) != unlocks->end();
}

}  // namespace

// Changes only the map in memory terms of this class: callers follow it with UnlocksUpdated or
// AppStateUpdated, and publish the unlock themselves where the backend lacks it.
void CurrencyManager::SetUnlocked(std::string_view name) {
  if (Tallowen::ValueMap* unlocks = StorageManager::UnlocksObject()) {
    unlocks->insert_or_assign(std::string(name), true);
  }
}

bool CurrencyManager::IsPurchaseUnlocked(UnlockType type) {
  return Unlocked(Enums::Name(type));
}

std::optional<int> CurrencyManager::CostForPurchase(UnlockType type) {
  CurrencyManager* manager = Shared();
  // None is refused before its value is used as an index into the table.
  if (manager == nullptr || !manager->prices_ || type == UnlockType::None) return std::nullopt;
  auto index = static_cast<std::size_t>(type);
  if (index >= manager->prices_->size()) return std::nullopt;
  const int cost = (*manager->prices_)[index].cost;
  // Turns the mark of an unreadable row into no price at all. A price of 0 is still a valid one.
  if (cost == kNotOffered) return std::nullopt;
  return cost;
}

bool CurrencyManager::UnlockPurchase(UnlockType type, bool publishNow) {
  if (Shared() == nullptr) return false;
  // Owned already: nothing more to pay.
  if (IsPurchaseUnlocked(type)) return true;
  std::optional<int> cost = CostForPurchase(type);
  // The funds are checked here because SpendCurrency reports a shortfall only by returning an
  // unchanged balance, and the unlock below would go ahead regardless.
  if (!cost || CurrentBalance() < *cost) return false;
  // The payment is handed over with publishNow false, and the caller's choice travels with the
  // item's unlock below, so the payment is recorded before the item.
  SpendCurrency(*cost, false);
  AnalyticsManager::LogSpentCredits(Enums::Name(type), *cost,
                                    type == UnlockType::Expert ? "Difficulty" : "Game Type");
  AnalyticsManager::LogContentUnlocked(type);
  SetUnlocked(Enums::Name(type));
  PlayFabManager::PublishItemUnlock(type, publishNow);
  StorageManager::UnlocksUpdated();
  NotificationManager::PostNotification(nullptr, GameModeUnlockedNotification);
  // The initial offer is closed once three-player mode has been bought with coins while it runs,
  // and the pause before the next offer starts now.
  if (type == UnlockType::ThreePlayers && IsSpecialOfferAvailable() &&
      Text(kCurrentOfferKey) == kInitialOffer) {
    ScheduleNextOffer();
  }
  return true;
}

// A theme may be stored under its bare id or under the id followed by "Theme", and either one
// counts as owned.
bool CurrencyManager::IsThemeUnlocked(std::string_view themeId) {
  return Unlocked(themeId) || Unlocked(std::string(themeId) + "Theme");
}

bool CurrencyManager::UnlockTheme(std::string_view themeId, bool publishNow) {
  if (Shared() == nullptr) return false;
  const Tallowen::ThemeConfiguration* theme = ThemeManager::GetConfigurationForTheme(themeId);
  if (theme == nullptr) return false;
  // Owned already: nothing more to pay.
  if (IsThemeUnlocked(themeId)) return true;
  // Decides which balance is checked and which one pays. Both steps must use the same choice, or
  // the check would not cover the spend.
  bool coins = theme->PricedInCoins();
  if ((coins ? CurrentBalance() : CurrentChipsBalance()) < theme->cost) return false;
  if (coins) {
    SpendCurrency(theme->cost, false);
  } else {
    SpendChips(theme->cost, false);
  }
  SetUnlocked(themeId);
  PlayFabManager::PublishThemeUnlock(theme->playFabId, publishNow);
  StorageManager::UnlocksUpdated();
  AnalyticsManager::LogThemeUnlocked(themeId);
  return true;
}

// Merges
// -------------------------------------------------------------------------------------------

void CurrencyManager::CurrencySynchronized(
    std::map<std::string, std::int32_t, std::less<>>& currencies) {
  if (Shared() == nullptr) return;
  // Runs once per device. On later merges the backend's values replace the local ones even when
  // they are lower.
  if (!StorageManager::LocalFlag(kSynchronizedFlag)) {
    // The first merge on this device keeps the higher balances and sends the surplus.
    StorageManager::SetLocalFlag(kSynchronizedFlag, true);
    PlayFabManager::ClearCurrencyCache();
    struct Code {
      std::string_view code;
      std::string_view key;
    };
    for (Code entry :
         {Code{PlayFabManager::kChips, kChipsKey}, Code{PlayFabManager::kCoins, kCoinKey},
          Code{PlayFabManager::kJokers, kJokerKey}}) {
      std::int64_t local = Balance(entry.key);
      auto found = currencies.find(entry.code);
      if (found != currencies.end()) {
        // With 700 here and 500 online, the difference of 200 is sent and the map entry becomes
        // 700, so the steps below store 700 and do not pull the balance back to 500. When the
        // online value is higher, nothing is sent and it is taken as it is.
        std::int64_t diff = local - found->second;
        if (diff > 0) {
          found->second = Delta(local);
          PlayFabManager::PublishCurrencyUpdate(entry.code, Delta(diff), false);
        }
      } else if (local > 0) {
        // The backend has no entry, so the whole local balance is sent. The map gets no entry
        // either, and the steps below leave this balance alone.
        PlayFabManager::PublishCurrencyUpdate(entry.code, Delta(local), false);
      }
    }
  }
  // Coins come before jokers because IsJokerUnlocked is false until coins are unlocked.
  if (auto coins = currencies.find(PlayFabManager::kCoins); coins != currencies.end()) {
    SetCurrency(coins->second);
    SetCurrencyUnlocked(true);
  }
  // Unlike coins, chips are taken only above 0: an online 0 leaves the local chips and their
  // unlock flag as they are.
  if (auto chips = currencies.find(PlayFabManager::kChips);
      chips != currencies.end() && chips->second > 0) {
    SetChips(chips->second);
    SetChipsCurrencyUnlocked(true);
  }
  if (auto jokers = currencies.find(PlayFabManager::kJokers); jokers != currencies.end()) {
    SetJokerBalance(jokers->second);
    if (jokers->second > 0 && !IsJokerUnlocked()) SetJokerUnlocked(true);
  }
}

// Joins both sides: an item found only online is unlocked here, and one held only here is
// published. Played games are then used as further proof of an unlock.
void CurrencyManager::UnlocksSynchronized(const std::vector<std::string>& onlineItems) {
  CurrencyManager* manager = Shared();
  if (manager == nullptr) return;
  Tallowen::ValueMap& unlocks = *StorageManager::UnlocksObject();
  auto online = [&](std::string_view item) {
    return std::find(onlineItems.begin(), onlineItems.end(), item) != onlineItems.end();
  };
  if (PlayerManager::GetAccountType() == PlayerManager::AccountType::Facebook &&
      manager->facebook_ != nullptr) {
    if (auto user = manager->facebook_->CurrentUserField("id")) {
      std::string stored = Text(kCurrentUserKey);
      // A different Facebook user than last time starts from an empty map, otherwise the previous
      // user's unlocks would be published to this account below. With no user stored yet, the
      // unlocks made so far are kept.
      if (!stored.empty() && stored != *user) unlocks.clear();
      StorageManager::SetLocalValue(kCurrentUserKey, *user);
    }
  }
  bool changed = false;
  for (UnlockType type : kModeUnlocks) {
    std::string name(Enums::Name(type));
    bool held = Unlocked(name);
    if (online(name + ".Id") && !held) {
      SetUnlocked(name);
      changed = true;
    } else if (held && !online(name + ".Id")) {
      PlayFabManager::PublishItemUnlock(type, false);
      changed = true;
    }
  }
  if (ThemeManager* themes = ThemeManager::Shared()) {
    for (const auto& theme : themes->Themes()) {
      // A theme without an id or a backend id cannot be matched on both sides.
      if (theme.id.empty() || theme.playFabId.empty()) continue;
      bool held = IsThemeUnlocked(theme.id);
      // Tests the bare id, not IsThemeUnlocked, so a theme held only under its "Theme" name also
      // gets an entry under its id.
      if (online(theme.playFabId) && !Unlocked(theme.id)) {
        SetUnlocked(theme.id);
        changed = true;
      } else if (held && !online(theme.playFabId)) {
        PlayFabManager::PublishThemeUnlock(theme.playFabId, false);
        changed = true;
      }
    }
  }
  for (UnlockType type : {UnlockType::ThreePlayers, UnlockType::Partnership, UnlockType::Persian,
                          UnlockType::DealerGambit, UnlockType::Speed}) {
    // Relies on UnlockType and GameMode giving these five modes the same numbers.
    auto mode = static_cast<Tallowen::GameMode>(type);
    // A game recorded at Expert in any of these modes shows that Expert was available, so it is
    // restored. The ownership test keeps a later mode in the loop from publishing it again.
    if (Tallowen::StatisticsAccessLayer::GetStatistic(mode, Tallowen::StatisticType::GameCount,
                                                      Tallowen::Difficulty::Expert) > 0 &&
        !IsPurchaseUnlocked(UnlockType::Expert)) {
      SetUnlocked(Enums::Name(UnlockType::Expert));
      PlayFabManager::PublishItemUnlock(UnlockType::Expert, false);
      changed = true;
    }
    if (GetGamePlayedCount(mode) > 0 && !IsPurchaseUnlocked(type)) {
      SetUnlocked(Enums::Name(type));
      PlayFabManager::PublishItemUnlock(type, false);
      changed = true;
    }
  }
  // The publishing calls above pass false, so the pending events are sent together here, and the
  // state is saved and announced once for the whole merge.
  if (changed) {
    PlayFabManager::PublishPendingEvents();
    StorageManager::AppStateUpdated();
    NotificationManager::PostNotification(nullptr, GameModeUnlockedNotification);
  }
}

// Adds the game counts of difficulty values 0 to 3; a difficulty with a higher value would not be
// counted.
int CurrencyManager::GetGamePlayedCount(Tallowen::GameMode mode) {
  int games = 0;
  for (int difficulty = 0; difficulty <= 3; ++difficulty) {
    games += Tallowen::StatisticsAccessLayer::GetStatistic(
        mode, Tallowen::StatisticType::GameCount, static_cast<Tallowen::Difficulty>(difficulty));
  }
  return games;
}

// The special offer and the daily bonus
// ------------------------------------------------------------

bool CurrencyManager::ShouldDisplaySpecialOffer() {
  // Asking is not a plain read: it can clear an ended offer, store the first start time, or choose
  // and log an offer. Until StartSpecialOfferCountDown sets the flag, a repeated call may return
  // true and log the offer again.
  CurrencyManager* manager = Shared();
  if (manager == nullptr) return false;
  std::int64_t now = manager->Now();
  if (StorageManager::LocalFlag(kOfferEndedFlag)) {
    StorageManager::SetLocalFlag(kOfferEndedFlag, false);
    StorageManager::SetLocalFlag(kOfferFlag, false);
    StoreTicks(kOfferStartKey, now + kOfferPause);
    return false;
  }
  if (!IsCurrencyUnlocked() || StorageManager::LocalFlag(kOfferFlag)) return false;
  // The first call after coins are unlocked only sets the start time two days ahead, so no offer
  // appears right away.
  if (!StorageManager::LocalValue(kOfferStartKey)) {
    StoreTicks(kOfferStartKey, now + kFirstOfferDelay);
    return false;
  }
  if (now < StoredTicks(kOfferStartKey)) return false;
  std::string_view offer;
  switch (PlayerManager::GetPlayerCategory()) {
    case PlayerManager::Category::Large:
      offer = kLargeOffer;
      break;
    case PlayerManager::Category::Small:
      offer = kSmallOffer;
      break;
    case PlayerManager::Category::Initial: {
      int count = GetSpecialOfferCount();
      // Every third offer is the small one: counts 2, 5 and 8 give it, while 0, 1, 3 and 4 give
      // the initial one.
      offer = count > 0 && count % 3 == 2 ? kSmallOffer : kInitialOffer;
      break;
    }
    default:
      return false;
  }
  AnalyticsManager::LogSpecialOfferPresented(offer);
  // Must be stored before the countdown starts, since StartSpecialOfferCountDown looks up the
  // rewards through this key.
  StorageManager::SetLocalValue(kCurrentOfferKey, std::string(offer));
  return true;
}

void CurrencyManager::StartSpecialOfferCountDown() {
  CurrencyManager* manager = Shared();
  // A second call during a running offer changes nothing, so the end time is not pushed back and
  // the offer is not counted twice.
  if (manager == nullptr || StorageManager::LocalFlag(kOfferFlag)) return;
  StorageManager::SetLocalFlag(kOfferFlag, true);
  StoreTicks(kOfferEndKey, manager->Now() + kOfferLength);
  NotificationManager::PostNotification(nullptr, SpecialOfferStartedNotification);
  if (const Tallowen::InAppPurchase* entry =
          Tallowen::StoreCatalogue::GetIAP(Text(kCurrentOfferKey))) {
    for (const auto& reward : entry->rewards) {
      if (reward.type != "mode") continue;
      if (!reward.id.empty()) {
        // The catalogue names the mode itself. With several mode rewards, the last one stands.
        StorageManager::SetLocalValue(kOfferModeKey, reward.id);
      } else if (GetSpecialOfferUnlock() == UnlockType::ThreePlayers &&
                 !IsPurchaseUnlocked(UnlockType::Expert)) {
        StorageManager::SetLocalValue(kOfferModeKey, "Expert");
      } else {
        StorageManager::SetLocalValue(kOfferModeKey, "ThreePlayers");
      }
    }
  }
  StorageManager::SetLocalValue(kOfferCountKey, std::to_string(GetSpecialOfferCount() + 1));
}

// Also closes an offer whose time is up, so the first call after the deadline schedules the next
// one.
bool CurrencyManager::IsSpecialOfferAvailable() {
  CurrencyManager* manager = Shared();
  if (manager == nullptr || !StorageManager::LocalFlag(kOfferFlag) ||
      StorageManager::LocalFlag(kOfferEndedFlag)) {
    return false;
  }
  if (manager->Now() < StoredTicks(kOfferEndKey)) return true;
  std::string offer = Text(kCurrentOfferKey);
  // Clears the offer's flag, so later calls return early and the expiry is logged just once.
  ScheduleNextOffer();
  if (Tallowen::StoreCatalogue::GetIAP(offer) != nullptr)
    AnalyticsManager::LogSpecialOfferExpired(offer);
  return false;
}

// Null when no offer runs, and also when the catalogue does not know the stored id.
const Tallowen::InAppPurchase* CurrencyManager::GetCurrentSpecialOffer() {
  if (!IsSpecialOfferAvailable()) return nullptr;
  return Tallowen::StoreCatalogue::GetIAP(Text(kCurrentOfferKey));
}

UnlockType CurrencyManager::GetSpecialOfferUnlock() {
  std::string stored = Text(kOfferModeKey);
  UnlockType type = UnlockType::ThreePlayers;
  // A name that is no unlock (a damaged catalogue) stands for the default one.
  if (!stored.empty() && !Enums::TryParse(stored, UnlockType::ThreePlayers, type)) {
    Engine::Log::Warning("CurrencyManager: the offer's mode {} is no unlock", stored);
  }
  return type;
}

int CurrencyManager::GetSpecialOfferCount() {
  std::string stored = Text(kOfferCountKey);
  int count = 0;
  // Empty or unreadable text leaves the count at 0.
  std::from_chars(stored.data(), stored.data() + stored.size(), count);
  return count;
}

void CurrencyManager::SpecialOfferPurchased() {
  CurrencyManager* manager = Shared();
  if (manager == nullptr) return;
  std::string offer = Text(kCurrentOfferKey);
  std::int64_t left = StoredTicks(kOfferEndKey) - manager->Now();
  int minutesLeft = left > 0 ? static_cast<int>(left / (60 * StoredDate::kTicksPerSecond) % 60) : 0;
  if (StorageManager::LocalFlag(kOfferFlag) && Tallowen::StoreCatalogue::GetIAP(offer) != nullptr) {
    AnalyticsManager::LogSpecialOfferPurchased(offer, minutesLeft);
  }
  // Comes last because it clears the flag that the log above depends on.
  ScheduleNextOffer();
}

// Leaves the offer's id, mode and count stored, since the next offer's mode and size are chosen
// from them.
void CurrencyManager::ScheduleNextOffer() {
  CurrencyManager* manager = Shared();
  if (manager == nullptr) return;
  StorageManager::SetLocalFlag(kOfferEndedFlag, false);
  StorageManager::SetLocalFlag(kOfferFlag, false);
  StoreTicks(kOfferStartKey, manager->Now() + kOfferPause);
}

// Only reads: unlike IsSpecialOfferAvailable, it does not close an offer whose time has run out.
std::string CurrencyManager::TimeLeftForSpecialOffer() {
  CurrencyManager* manager = Shared();
  if (manager == nullptr || !StorageManager::LocalFlag(kOfferFlag) ||
      StorageManager::LocalFlag(kOfferEndedFlag)) {
    return "00:00:00";
  }
  return StoredDate::TimeLeftText(manager->Now(), StoredTicks(kOfferEndKey));
}

bool CurrencyManager::ShouldDisplayDailyBonus() {
  CurrencyManager* manager = Shared();
  if (manager == nullptr) return false;
  std::int64_t now = manager->Now();
  // The countdown applies only once chips are unlocked and the slot introduction flag is set.
  // Before that the bonus is always due.
  if (IsChipsCurrencyUnlocked() && StorageManager::LocalFlag(kSlotIntroductionFlag)) {
    if (!StorageManager::LocalValue(kNextDailyBonusKey)) return true;
    return now >= StoredTicks(kNextDailyBonusKey);
  }
  // Replaces any stored time with the present one, so when the countdown begins to apply the bonus
  // is due at once, unless StartDailyBonusCountDown has run in between.
  StoreTicks(kNextDailyBonusKey, now);
  return true;
}

// Counts from the moment of the call: started at 20:00, the next bonus is due at 18:00 the
// following day.
void CurrencyManager::StartDailyBonusCountDown() {
  CurrencyManager* manager = Shared();
  if (manager == nullptr) return;
  StoreTicks(kNextDailyBonusKey, manager->Now() + kDailyBonusPause);
}

std::string CurrencyManager::TimeLeftForDailyBonus() {
  CurrencyManager* manager = Shared();
  if (manager == nullptr || !IsChipsCurrencyUnlocked()) return "00:00:00";
  return StoredDate::TimeLeftText(manager->Now(), StoredTicks(kNextDailyBonusKey));
}

void CurrencyManager::RecordPurchase(const Tallowen::InAppPurchase& entry) {
  // Any recorded purchase closes a running offer, not just a purchase of the offer itself.
  // SpecialOfferPurchased has to run before this for its sale to be logged, as it checks the flag
  // cleared here.
  if (IsSpecialOfferAvailable()) ScheduleNextOffer();
  PlayerManager::LogInAppPurchase(entry.defaultCost);
}
