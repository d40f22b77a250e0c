#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/player_manager.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/input_events.h"
#include "platform/scene/input_field.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

class CensorManager;
class Pop;

// The account dialog. A guest sees the save-progress page, which signs in through the social
// stand-in or goes to the e-mail login and registration; a signed-in player sees the account page:
// the name with renaming, sign-out and account deletion. A processing page shows progress, the
// password-reset confirmation and errors, and follows the backend client's events while the
// dialog is enabled. The presenter creates it, calls UpdateCurrency, and destroys it on AlertDone.
class PlayerProfileAlert final : public Engine::Component {
 public:
  // The e-mail test: an address passes when it is not empty and the whole of it matches. A word
  // character is a letter or digit of any script, or the underscore (RE2's \w is ASCII only). RE2
  // runs it in time linear in the address.
  static constexpr std::string_view kMatchEmailPattern =
      R"(^(([\p{L}\p{Nd}_-]+\.)+[\p{L}\p{Nd}_-]+|([a-zA-Z]{1}|[\p{L}\p{Nd}_-]{2,}))@)"
      R"(((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.)"
      R"(([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|)"
      R"(([a-zA-Z]+[\p{L}\p{Nd}_-]+\.)+[a-zA-Z]{2,4})$)";
  static constexpr int kMinimumPassword = 6;
  static constexpr int kMaximumPassword = 20;
  static constexpr int kConnectionReward = 5;

  enum class Page { SaveProgress, Account, Processing, Login, Create };

  // A full-size child of `parent` named "PlayerProfileAlert", sliding in.
  static PlayerProfileAlert& Create(Engine::Node& parent);

  static bool IsEmailAddress(std::string_view address);
  // Lengths count 16-bit text units.
  static bool IsPasswordLength(std::string_view password);

  Engine::Event<> AlertDone;
  // Where the dialog was opened from; the dialog does not read it.
  std::string registrationSource = "FTUE";

  // Whether a connection made here pays the reward, and shows the panel that announces it.
  void UpdateCurrency(bool display);

  void CloseButtonTapped();
  void BackButtonTapped();
  void PrivacyButtonTapped();
  void TermsOfServiceButtonTapped();
  void FacebookConnectSelected();
  void GameCenterConnectSelected();
  void AppleSignInSelected();
  void EmailConnectSelected();
  void LoginButtonSelected();
  void ResetPasswordSelected();
  void RegisterAccountSelected();
  void CreateAccountSelected();
  void DisconnectSelected();
  void SignOutConfirmed();
  void SignOutCancelled();
  void EditNameSelected();
  void ConfirmNameEditSelected();
  void CancelNameEditSelected();
  void DeleteAccountSelected();
  void DeleteAccountCheckEnterPasswordConfirmed();
  void DeleteAccountCheckEnterPasswordCancelled();
  void DeleteAccountCheckNoPasswordConfirmed();
  void DeleteAccountCheckNoPasswordCancelled();
  void DeleteAccountCheckLastChanceConfirmed();
  void DeleteAccountCheckLastChanceCancelled();
  void OnLoginValueChanged();
  void OnCreateValueChanged();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  struct Template;

  void ShowPage(Page page);
  void OnKey(Engine::Key key);
  void ShowSignedInOrSaveProgress();
  void ShowError(const std::string& message);
  void ConnectionResult(const std::string& error, std::string_view service);
  void Login();
  void Registration();
  void CloseNameEdit();
  bool Verify(const std::string& name) const;

  bool awardCurrency_ = true;
  Page page_ = Page::SaveProgress;
  std::string currentName_;
  bool closing_ = false;
  // A social sign-in under way, and the backend's refusal if it came before the social answer.
  bool connecting_ = false;
  std::optional<std::string> refusedWhileConnecting_;

  Engine::Handle<Pop> pop_;
  Engine::Handle<Engine::Text> title_;
  Engine::Handle<Engine::Node> saveProgressPage_, accountPage_, loginPage_, createAccountPage_,
      processingPage_, backButton_;
  Engine::Handle<Engine::Node> currencyTransform_, gameCenterButton_, appleSignInButton_;
  Engine::Handle<Engine::Text> playerNameLabel_, platformIconImage_, accountKindLabel_;
  Engine::Handle<Engine::Node> signOutCheckTransform_, nameDisplayTransform_, nameEditTransform_;
  Engine::Handle<Engine::InputField> accountNameField_;
  Engine::Handle<Engine::Node> editNameError_, editNameBadWordError_;
  Engine::Handle<Engine::Node> deleteAccountChecksTransform_, checkEnterPasswordTransform_;
  Engine::Handle<Engine::InputField> checkEnterPasswordField_;
  Engine::Handle<Engine::Node> errorPasswordTransform_, checkNoPasswordTransform_,
      checkLastChanceTransform_;
  Engine::Handle<Engine::Node> processingMessage_, passwordResetMessage_, errorMessage_;
  Engine::Handle<Engine::Text> errorDescription_;
  Engine::Handle<Engine::InputField> loginEmailField_, loginPasswordField_;
  Engine::Handle<Engine::Node> loginEmailError_, loginPasswordError_;
  Engine::Handle<Engine::InputField> createNameField_, createEmailField_, createPasswordField_,
      createPasswordConfirmField_;
  Engine::Handle<Engine::Node> createNameError_, createNameBadWordError_, createEmailError_,
      createPasswordError_, createPasswordConfirmError_;

  Engine::Subscription synchronized_, loginError_, recoverySent_, keys_;
};
