/*
 * Holds the player's sign-in state, account type, name, picture and level, and changes them on
 * sign-in, sign-out and new experience. The constructor connects the shared profile to its
 * notifications; Initialize then restores the stored account and starts its login. Account type,
 * name and e-mail address go to the preference store, the auto-login marks and the money spent to
 * StorageManager's local values, and the password to the credential store. Sign-in and credential
 * answers arrive later, so their callbacks look up the shared profile again instead of keeping a
 * pointer to it. Changes are announced through playerInfoUpdated_.
 */
#include "account/player_manager.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "account/playfab_manager.h"
#include "analytics/analytics_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "core/system_info.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/preference_store.h"

using Tallowen::StatisticsAccessLayer;

namespace {

constexpr double kVipSpending = 30.0;
constexpr int kLowestGuestNumber = 10000;
constexpr int kHighestGuestNumber = 20000;
constexpr float kLeastCompletion = 0.01F;

Engine::PreferenceStore* Store() {
  return StorageManager::Store();
}

// A decimal real in the invariant form; nothing when the text is not one.
std::optional<double> ParseReal(std::string_view text) {
  // from_chars takes neither leading blanks nor a plus sign, so both are removed first: " +4.99"
  // gives 4.99. Trailing text such as "4.99 USD" is refused, and so are "inf" and "nan", which
  // from_chars itself would accept.
  double value = 0;
  auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  if (text.starts_with('+')) text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The "{}" format writes the shortest text that reads back as the same double, so totals pass
// through storage and ParseReal unchanged.
std::string RealText(double value) {
  return fmt::format("{}", value);
}

}  // namespace

PlayerManager::PlayerManager(Engine::CredentialStore& credentials, Engine::Random& random,
                             Tallowen::ProfileEconomy& economy, Tallowen::FacebookSession* facebook)
    : credentials_(credentials), random_(random), economy_(economy), facebook_(facebook) {
  // The handlers mix this object's fields with static operations that act on the shared profile,
  // so only the shared one may listen.
  if (IsShared()) {
    NotificationManager::AddObserver(observer_, kFacebookStateNotification,
                                     [this](const Notification&) { OnFacebookStateUpdated(); });
    if (auto* updated = StatisticsAccessLayer::PlayerExperienceUpdated()) {
      experienceSubscription_ = updated->Subscribe([this] {
        UpdateExperience();
        // Needs the level that UpdateExperience has just computed: level 1 leaves the currency
        // locked, level 2 unlocks it.
        if (!economy_.IsCurrencyUnlocked() && level_ > 1) economy_.UnlockCurrency();
        playerInfoUpdated_.Raise();
      });
    }
  }
  switch (SystemInfoManager::Platform()) {
    case SystemInfoManager::PlatformType::Google:
      AnalyticsManager::LogGoogleUser();
      break;
    case SystemInfoManager::PlatformType::Amazon:
      AnalyticsManager::LogAmazonUser();
      break;
    case SystemInfoManager::PlatformType::Samsung:
      AnalyticsManager::LogSamsungUser();
      break;
    default:
      break;
  }
}

PlayerManager::State PlayerManager::GetCurrentState() {
  PlayerManager* player = Shared();
  // Without a profile the answer is Started, not None.
  return player == nullptr ? State::Started : player->currentState_;
}

PlayerManager::AccountType PlayerManager::GetAccountType() {
  PlayerManager* player = Shared();
  return player == nullptr ? AccountType::None : player->type_;
}

std::string PlayerManager::GetPlayerName() {
  PlayerManager* player = Shared();
  return player == nullptr ? std::string() : player->playerName_;
}

std::string PlayerManager::GetPlayerImage() {
  PlayerManager* player = Shared();
  if (player == nullptr) return {};
  // The Facebook client's picture comes first, then image_ once the state is SignedIn or Guest. In
  // the other states the loading cameo stands in.
  if (player->type_ == AccountType::Facebook && player->facebook_ != nullptr &&
      player->facebook_->HasProfilePicture()) {
    return player->facebook_->ProfilePicture();
  }
  if (player->currentState_ == State::SignedIn || player->currentState_ == State::Guest) {
    return player->image_;
  }
  return std::string(kLoadingCameo);
}

int PlayerManager::GetCurrentLevel() {
  PlayerManager* player = Shared();
  return player == nullptr ? 0 : player->level_;
}

int PlayerManager::GetExperience() {
  PlayerManager* player = Shared();
  return player == nullptr ? 0 : player->experience_;
}

float PlayerManager::GetLevelCompletionPercent() {
  PlayerManager* player = Shared();
  return player == nullptr ? 0 : player->percentLevelCompletion_;
}

int PlayerManager::GetCoinsForLevel(int level) {
  Tallowen::LevelTable* table = Tallowen::LevelTable::Shared();
  return table == nullptr ? 0 : table->CoinsForLevel(level);
}

int PlayerManager::ExperienceForLevel(int level) {
  Tallowen::LevelTable* table = Tallowen::LevelTable::Shared();
  // The same line that an empty table gives, so level 3 starts at 6000 with no table or no rows.
  return table == nullptr ? level * Tallowen::LevelTable::kExperiencePerLevel
                          : table->ExperienceForLevel(level);
}

void PlayerManager::UpdateExperience() {
  experience_ = StatisticsAccessLayer::GetExperience();
  Tallowen::LevelTable* table = Tallowen::LevelTable::Shared();
  level_ = table == nullptr ? experience_ / Tallowen::LevelTable::kExperiencePerLevel
                            : table->LevelForExperience(experience_);
  double low = ExperienceForLevel(level_);
  double high = ExperienceForLevel(level_ + 1);
  // The share of the way from this level's threshold to the next: between 2000 and 4000,
  // experience 2500 gives 0.25. Equal thresholds would divide by zero, so they count as 0. The
  // doubles keep the division from truncating.
  double completion = high > low ? (experience_ - low) / (high - low) : 0.0;
  // Never below kLeastCompletion: a player exactly on the threshold gets 0.01, not 0.
  percentLevelCompletion_ = std::max(kLeastCompletion, static_cast<float>(completion));
}

void PlayerManager::Initialize(const std::function<void()>& callback) {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  // Restores only from State::None. A second call, or one after a sign-in has already set the
  // state, goes straight to the callback.
  if (player->currentState_ == State::None) {
    player->currentState_ = State::Started;
    player->type_ = AccountType::None;
    // A missing or out-of-range number leaves the type at None, so the cast sees declared values
    // only. The upper bound relies on Apple being the highest enumerator.
    if (auto stored = Store()->GetInt(kAccountTypeKey);
        stored && *stored >= 0 && *stored <= static_cast<int>(AccountType::Apple)) {
      player->type_ = static_cast<AccountType>(*stored);
    }
    player->UpdateExperience();
    switch (player->type_) {
      case AccountType::None:
        break;
      case AccountType::Guest:
        player->currentState_ = State::Guest;
        break;
      case AccountType::Facebook:
        // Loading lasts until the Facebook client reports a user, which reaches
        // OnFacebookStateUpdated.
        player->currentState_ = player->facebook_ != nullptr && player->facebook_->IsSignedIn()
                                    ? State::SignedIn
                                    : State::Loading;
        break;
      case AccountType::Email: {
        std::string email = Store()->GetString(kPlayerEmailKey).value_or("");
        // Must not be SignedIn yet: LoginWithEmail returns at once in that state, and the stored
        // login would never be sent.
        player->currentState_ = State::Loading;
        // The password comes from the credential store in a later frame.
        player->credentials_.Get(std::string(kPasswordKey),
                                 [email](const std::optional<std::string>& secret) {
                                   if (PlayerManager* current = Shared()) {
                                     // Kept for CheckEmailPassword. With no stored secret it stays
                                     // empty and that check fails, while the login goes out with
                                     // an empty password.
                                     current->password_ = secret;
                                     LoginWithEmail(email, secret.value_or(""));
                                   }
                                 });
        break;
      }
      case AccountType::Apple:
        // Calls PlayFab directly, with no state check in between, so the state below can be
        // SignedIn before the token arrives. Without a token no login is sent.
        player->credentials_.Get(std::string(kTokenKey), [](std::optional<std::string> token) {
          if (token && Shared() != nullptr) PlayFabManager::LoginWithApple(*token);
        });
        player->currentState_ = State::SignedIn;
        break;
      case AccountType::GameCenter:
        player->currentState_ = State::SignedIn;
        break;
    }
    if (player->type_ != AccountType::None) {
      if (auto name = Store()->GetString(kPlayerNameKey)) player->playerName_ = *name;
      // A Facebook account keeps image_ untouched, since its picture comes from the client, or
      // from the loading cameo while Loading.
      if (player->type_ != AccountType::Facebook) player->image_ = kDefaultCameo;
    }
  }
  // Runs on repeated calls too, and for an e-mail account before the password has arrived. Without
  // a profile it does not run.
  if (callback) callback();
}

void PlayerManager::CreateGuestProfile() {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  double draw = player->random_.Range(static_cast<double>(kLowestGuestNumber),
                                      static_cast<double>(kHighestGuestNumber));
  // The cast drops the fraction: a draw of 12345.67 names the player Guest12345.
  UpdatePlayerName(fmt::format("Guest{}", static_cast<int>(draw)));
  UpdateAccountType(AccountType::Guest);
  player->currentState_ = State::Guest;
  // UpdatePlayerName has already raised the event, but before the type and state changed; this
  // raise lets listeners see those.
  player->playerInfoUpdated_.Raise();
}

void PlayerManager::SetAccountType(AccountType type) {
  type_ = type;
  // Stored as the enumerator's number, which Initialize casts back, so the existing enumerators
  // must keep their values.
  Store()->SetInt(kAccountTypeKey, static_cast<std::int64_t>(type));
}

void PlayerManager::UpdateAccountType(AccountType type) {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  player->type_ = type;
  if (type == AccountType::Facebook) {
    // Becoming a Facebook account ends the run of counted attempts. A failed sign-in does not come
    // through here, so its count stays.
    StorageManager::SetLocalValue(kAutoLoginAttemptsKey, std::int64_t{0});
    // With a user signed in, image_ is left alone; otherwise the loading cameo is set until a
    // picture can be shown.
    if (player->facebook_ != nullptr && player->facebook_->IsSignedIn()) {
      player->SetAccountType(type);
      return;
    }
    player->image_ = kLoadingCameo;
  } else {
    player->image_ = kDefaultCameo;
  }
  player->SetAccountType(type);
}

void PlayerManager::UpdatePlayerName(const std::string& name) {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  player->playerName_ = name;
  Store()->SetString(kPlayerNameKey, name);
  player->playerInfoUpdated_.Raise();
}

void PlayerManager::OnFacebookStateUpdated() {
  if (facebook_ != nullptr && facebook_->IsSignedIn()) {
    currentState_ = State::SignedIn;
    StorageManager::SetLocalValue(kAutoLoginKey, true);
    // This is PlayFab's login, not this class's own, which would return at once now that the state
    // is SignedIn.
    PlayFabManager::LoginWithFacebook();
    UpdatePlayerName(facebook_->CurrentUserField("first_name").value_or(""));
    UpdateAccountType(AccountType::Facebook);
    playerInfoUpdated_.Raise();
  } else {
    // Only the auto-login wish is cleared. The account type stays, and while it is Facebook,
    // CheckFacebookAutoLogin still tries.
    StorageManager::SetLocalValue(kAutoLoginKey, false);
  }
}

void PlayerManager::LoginWithFacebook(std::function<void(const std::string&)> handler) {
  PlayerManager* player = Shared();
  if (player == nullptr || player->currentState_ == State::SignedIn) return;
  if (player->facebook_ == nullptr) {
    // The caller waits for an answer: without a client it is a failure, never silence.
    player->currentState_ = State::Offline;
    if (handler) handler(std::string(kFacebookUnavailable));
    return;
  }
  player->facebook_->SignIn("email", [handler = std::move(handler)](std::string error) {
    // The answer may come after the profile is gone; then nothing is changed and the handler is
    // not called.
    PlayerManager* current = Shared();
    if (current == nullptr) return;
    // Success is a signed-in user, not merely the absence of an error.
    if (error.empty() && !current->facebook_->IsSignedIn()) {
      error = kFacebookNotSignedIn;
    }
    if (error.empty()) {
      UpdateAccountType(AccountType::Facebook);
      // Signed in but still without a picture counts as Loading, so GetPlayerImage shows the
      // loading cameo.
      current->currentState_ =
          current->facebook_->HasProfilePicture() ? State::SignedIn : State::Loading;
    } else if (error == "Cancelled") {
      // Cancelling makes the player a guest and stores that type. Any other error sets Offline and
      // keeps the type, so a Facebook account is tried again by the next CheckFacebookAutoLogin.
      UpdateAccountType(AccountType::Guest);
      current->currentState_ = State::Guest;
    } else {
      current->currentState_ = State::Offline;
    }
    if (handler) handler(error);
  });
}

void PlayerManager::LoginWithGameCenter(const std::function<void(const std::string&)>&) {}

void PlayerManager::LoginWithAppleSignIn(const std::function<void(const std::string&)>&) {}

void PlayerManager::LoginWithEmail(const std::string& email, const std::string& password) {
  PlayerManager* player = Shared();
  if (player == nullptr || player->currentState_ == State::SignedIn) return;
  // Set before PlayFab answers, so a second call meanwhile returns at the check above.
  player->currentState_ = State::SignedIn;
  UpdateAccountType(AccountType::Email);
  PlayFabManager::LoginEmailAccount(email, password, false);
}

void PlayerManager::RegisterEmailAccount(const std::string& playerName, const std::string& email,
                                         const std::string& password) {
  PlayerManager* player = Shared();
  if (player == nullptr || player->currentState_ == State::SignedIn) return;
  // Changes nothing in the profile: the address, password and account type are recorded by
  // UpdateEmailAccount.
  PlayFabManager::RegisterEmailAccount(playerName, email, password);
}

void PlayerManager::UpdateEmailAccount(const std::string& email, const std::string& password) {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  player->currentState_ = State::SignedIn;
  UpdateAccountType(AccountType::Email);
  // Initialize reads the address back from here and the password from the credential store, and
  // needs both to log in at the next start.
  Store()->SetString(kPlayerEmailKey, email);
  // The password goes to the credential store only.
  player->password_ = password;
  // A failed write is only logged; password_ still serves CheckEmailPassword for the rest of this
  // run.
  player->credentials_.Set(std::string(kPasswordKey), password, [](bool stored) {
    if (!stored) Engine::Log::Warning("PlayerManager: the password could not be kept");
  });
  player->playerInfoUpdated_.Raise();
}

bool PlayerManager::CheckEmailPassword(const std::string& password) {
  PlayerManager* player = Shared();
  // False as well while password_ is empty, which lasts until the credential store answers or
  // UpdateEmailAccount sets it.
  return player != nullptr && player->currentState_ == State::SignedIn &&
         player->type_ == AccountType::Email && player->password_ && *player->password_ == password;
}

void PlayerManager::Logout() {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  // Has to come first: it tests type_, which UpdateAccountType below overwrites with Guest.
  if (player->type_ == AccountType::Facebook) LogoutOfFacebook();
  PlayFabManager::Logout();
  player->credentials_.Erase(std::string(kTokenKey));
  player->currentState_ = State::Guest;
  UpdateAccountType(AccountType::Guest);
  player->playerInfoUpdated_.Raise();
}

void PlayerManager::LogoutOfFacebook() {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  if (player->facebook_ != nullptr) player->facebook_->SignOut();
  StorageManager::SetLocalValue(kAutoLoginKey, false);
  StorageManager::SetLocalValue(kAutoLoginAttemptsKey, std::int64_t{0});
  player->currentState_ = State::Guest;
  UpdateAccountType(AccountType::Guest);
  player->playerInfoUpdated_.Raise();
}

// Takes the same steps as LogoutOfFacebook, except that the Facebook client is not signed out.
void PlayerManager::CancelAutoLogin() {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  StorageManager::SetLocalValue(kAutoLoginKey, false);
  StorageManager::SetLocalValue(kAutoLoginAttemptsKey, std::int64_t{0});
  player->currentState_ = State::Guest;
  UpdateAccountType(AccountType::Guest);
  player->playerInfoUpdated_.Raise();
}

void PlayerManager::CheckFacebookAutoLogin() {
  PlayerManager* player = Shared();
  if (player == nullptr) return;
  Engine::Log::Info("Checking Facebook Auto Login.");
  std::int64_t attempts = StorageManager::LocalWholeNumber(kAutoLoginAttemptsKey).value_or(0);
  bool wanted = StorageManager::LocalBoolean(kAutoLoginKey).value_or(false);
  // Either reason is enough: the stored wish, or an account that is already of the Facebook type.
  if (!wanted && player->type_ != AccountType::Facebook) return;
  // Counts 0, 1 and 2 each allow a try and are stored as 1, 2 and 3. At 3 the player becomes a
  // guest and the count returns to 0.
  if (attempts > 2) {
    CancelAutoLogin();
    return;
  }
  Engine::Log::Info("Loging in to facebook!");
  // Counted before the sign-in starts, so a try that never answers still uses one up. Success sets
  // the count back to 0.
  StorageManager::SetLocalValue(kAutoLoginAttemptsKey, attempts + 1);
  LoginWithFacebook([](const std::string& error) {
    if (error.empty()) StorageManager::SetLocalValue(kAutoLoginAttemptsKey, std::int64_t{0});
  });
}

void PlayerManager::LogInAppPurchase(std::string_view defaultCost) {
  if (Shared() == nullptr) return;
  std::optional<double> price = ParseReal(defaultCost);
  // A price that cannot be read adds nothing and leaves the stored total as it was.
  if (!price) return;
  std::optional<std::string> stored = StorageManager::LocalText(kCurrencyPurchasedKey);
  // A missing or unreadable total counts as 0. With "2.5" stored, a price of "5" writes "7.5".
  double spent = stored ? ParseReal(*stored).value_or(0) : 0;
  StorageManager::SetLocalValue(kCurrencyPurchasedKey, RealText(spent + *price));
}

double PlayerManager::GetCurrencyPurchased() {
  PlayerManager* player = Shared();
  if (player == nullptr) return 0;
  // Once a total is stored it is the answer, and an unreadable one gives 0. The sum over the
  // purchase keys below is therefore made once.
  if (StorageManager::LocalValue(kCurrencyPurchasedKey)) {
    std::optional<std::string> stored = StorageManager::LocalText(kCurrencyPurchasedKey);
    return stored ? ParseReal(*stored).value_or(0) : 0;
  }
  double total = 0;
  for (std::string_view key : {"AnalyticsManager.Purchase.1", "AnalyticsManager.Purchase.2",
                               "AnalyticsManager.Purchase.3"}) {
    std::optional<std::string> product = StorageManager::LocalText(key);
    if (!product) continue;
    // A product no longer in the catalogue adds nothing.
    if (auto cost = player->economy_.DefaultCostOf(*product)) {
      total += ParseReal(*cost).value_or(0);
    }
  }
  // Stored even when it is 0, so that later calls take the branch above.
  StorageManager::SetLocalValue(kCurrencyPurchasedKey, RealText(total));
  return total;
}

void PlayerManager::AddCoins(int amount) {
  if (PlayerManager* player = Shared()) player->economy_.AddCoins(amount);
}

PlayerManager::Category PlayerManager::GetPlayerCategory() {
  PlayerManager* player = Shared();
  if (player == nullptr) return Category::None;
  // May also write: the first call stores the total it works out.
  double spent = GetCurrencyPurchased();
  int games = 0;
  // Adds the game counts of modes 0 to 5 at difficulties 0 to 3, 24 statistics in all. The bounds
  // are plain numbers, so a mode or difficulty beyond them would not be counted.
  for (int mode = 0; mode <= 5; ++mode) {
    for (int difficulty = 0; difficulty <= 3; ++difficulty) {
      games += StatisticsAccessLayer::GetStatistic(static_cast<Tallowen::GameMode>(mode),
                                                   Tallowen::StatisticType::GameCount,
                                                   static_cast<Tallowen::Difficulty>(difficulty));
    }
  }
  // The first match wins, so money spent outranks unlocks, and unlocks outrank games played.
  // Spending 30 gives VIP and 29.99 gives Large; with nothing spent, the three-player or expert
  // unlock gives Small.
  if (spent >= kVipSpending) return Category::VIP;
  if (spent > 0) return Category::Large;
  if (player->economy_.IsPurchaseUnlocked(Tallowen::UnlockType::ThreePlayers) ||
      player->economy_.IsPurchaseUnlocked(Tallowen::UnlockType::Expert)) {
    return Category::Small;
  }
  // Two games and the joker unlock are both needed; one game leaves the player a Newbie.
  if (games > 1 && player->economy_.IsJokerUnlocked()) return Category::Initial;
  return Category::Newbie;
}

Engine::Event<>* PlayerManager::PlayerInfoUpdated() {
  PlayerManager* player = Shared();
  // Points into the profile itself, so it is valid only as long as the profile lives, and is null
  // without one.
  return player == nullptr ? nullptr : &player->playerInfoUpdated_;
}
