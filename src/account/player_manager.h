#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "account/facebook_session.h"
#include "account/level_table.h"
#include "core/notification_manager.h"
#include "core/shared_instance.h"
#include "platform/base/event.h"
#include "rules/game_enums.h"

namespace Engine {
class CredentialStore;
class Random;
}  // namespace Engine

namespace Tallowen {

// What the profile reads of the economy, which lives above it. The application connects it.
class ProfileEconomy {
 public:
  virtual ~ProfileEconomy() = default;
  virtual bool IsCurrencyUnlocked() const = 0;
  virtual void UnlockCurrency() = 0;
  virtual bool IsPurchaseUnlocked(UnlockType type) const = 0;
  virtual bool IsJokerUnlocked() const = 0;
  // The default price text of the catalogue entry with this product identifier.
  virtual std::optional<std::string> DefaultCostOf(std::string_view productId) const = 0;
  // Adds coins and publishes them at once (the reward for connecting an account).
  virtual void AddCoins(int /*amount*/) {}
};

}  // namespace Tallowen

// The player profile: the sign-in state and account type, the player's name and picture, the
// experience and level. The e-mail password and the Apple token live in the credential store
// only and are never logged. The static operations reach the profile and answer a neutral value
// without it.
class PlayerManager : public Tallowen::SharedInstance<PlayerManager> {
 public:
  enum class State : std::int32_t {
    None = 0,
    Started = 1,
    Loading = 2,
    Offline = 3,
    SignedIn = 4,
    Guest = 5
  };
  enum class AccountType : std::int32_t {
    None = 0,
    Guest = 1,
    Facebook = 2,
    GameCenter = 3,
    Email = 4,
    Apple = 5
  };
  enum class Category : std::int32_t {
    None = 0,
    Newbie = 1,
    Initial = 2,
    Small = 3,
    Large = 4,
    VIP = 5
  };

  static constexpr std::string_view kAccountTypeKey = "Player.AccountType";
  static constexpr std::string_view kPlayerNameKey = "Player.PlayerName";
  static constexpr std::string_view kPlayerEmailKey = "Player.PlayerEmail";
  static constexpr std::string_view kPasswordKey = "Player.PlayerPassword";
  static constexpr std::string_view kTokenKey = "Player.PlayerToken";
  static constexpr std::string_view kAutoLoginKey = "AutoLoginToFacebook";
  static constexpr std::string_view kAutoLoginAttemptsKey = "AutoLoginAttempts";
  static constexpr std::string_view kCurrencyPurchasedKey = "PlayerManager.CurrencyPurchased";
  static constexpr std::string_view kDefaultCameo = "Player/DefaultCameo";
  static constexpr std::string_view kLoadingCameo = "Player/LoadingCameo";
  // The error of a Facebook sign-in that cannot start or that ended without a user.
  static constexpr std::string_view kFacebookUnavailable = "Social sign-in is not available.";
  static constexpr std::string_view kFacebookNotSignedIn = "Social sign-in did not complete.";
  static constexpr std::string_view kFacebookStateNotification = "FacebookUserStateUpdated";

  PlayerManager(Engine::CredentialStore& credentials, Engine::Random& random,
                Tallowen::ProfileEconomy& economy, Tallowen::FacebookSession* facebook = nullptr);

  static State GetCurrentState();
  static AccountType GetAccountType();
  static std::string GetPlayerName();
  // The resource path of the picture to show; empty without a profile.
  static std::string GetPlayerImage();
  static int GetCurrentLevel();
  static int GetExperience();
  static float GetLevelCompletionPercent();
  static Category GetPlayerCategory();
  static int GetCoinsForLevel(int level);
  static int ExperienceForLevel(int level);

  static void Initialize(const std::function<void()>& callback = {});
  static void CreateGuestProfile();
  static void LoginWithFacebook(std::function<void(const std::string&)> handler);
  // Platform hooks that this system does not serve: the handler is never called.
  static void LoginWithGameCenter(const std::function<void(const std::string&)>& handler);
  static void LoginWithAppleSignIn(const std::function<void(const std::string&)>& handler);
  static void LoginWithEmail(const std::string& email, const std::string& password);
  static void RegisterEmailAccount(const std::string& playerName, const std::string& email,
                                   const std::string& password);
  static void UpdateEmailAccount(const std::string& email, const std::string& password);
  static void UpdatePlayerName(const std::string& name);
  static void UpdateAccountType(AccountType type);
  static bool CheckEmailPassword(const std::string& password);
  static void Logout();
  static void LogoutOfFacebook();
  static void CancelAutoLogin();
  // The automatic Facebook sign-in, after the Facebook client's wait.
  static void CheckFacebookAutoLogin();
  // Adds a real-money purchase's default price to the money spent.
  static void LogInAppPurchase(std::string_view defaultCost);
  static double GetCurrencyPurchased();
  // The reward for connecting an account, through the economy.
  static void AddCoins(int amount);

  // Raised after every change that the player header shows.
  static Engine::Event<>* PlayerInfoUpdated();

 private:
  void UpdateExperience();
  void OnFacebookStateUpdated();
  void SetAccountType(AccountType type);

  Engine::CredentialStore& credentials_;
  Engine::Random& random_;
  Tallowen::ProfileEconomy& economy_;
  Tallowen::FacebookSession* facebook_;
  NotificationObserver observer_;
  Engine::Subscription experienceSubscription_;
  Engine::Event<> playerInfoUpdated_;

  State currentState_ = State::None;
  AccountType type_ = AccountType::None;
  std::string playerName_;
  std::string image_;
  int level_ = 0;
  int experience_ = 0;
  float percentLevelCompletion_ = 0;
  // The e-mail password as the credential store last gave it; kept in memory only.
  std::optional<std::string> password_;
};
