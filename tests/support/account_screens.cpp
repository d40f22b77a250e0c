/*
 * Drives the account dialog through scripted taps and typing, so that a caller can put the program
 * into a named dialog state. The helpers build on one another: one opens the dialog as a guest,
 * others go on from there to the login, create or account page, and the list at the end adds the
 * last steps for its states. Steps are joined with `&&`, so the first one that fails ends the path
 * and the result is false. Answers that arrive later are awaited with `WaitFor`; changes due
 * within a tap's own frame are looked up directly.
 */
#include "support/account_screens.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "app/scenes.h"
#include "platform/scene/input_field.h"
#include "support/table_dialog_sheet.h"

namespace Testing {

// Turns the time limit into steps of 0.05 s: the default 5 s gives 100 steps, 0.12 s gives 2.4 and
// so 3. The small subtraction keeps a quotient that rounding left a hair above a whole number from
// costing an extra step. With zero seconds the loop is skipped and `done` is asked once.
bool WaitFor(AppDriver& driver, const std::function<bool()>& done, double seconds) {
  const auto steps = static_cast<int>(std::ceil(seconds / 0.05 - 1e-6));
  for (int step = 0; step < steps; ++step) {
    // Asked before sleeping, so a condition that already holds costs neither real nor game time.
    if (done()) return true;
    // Enough real time that a loaded machine's workers (password hashing, the in-game server)
    // answer within the game time that the dialogs allow them.
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    driver.Advance(0.05);
  }
  // The last advance may have met the condition, so it is asked once more after the loop.
  return done();
}

// The final lookup holds only for a guest: with an account present the same taps lead to
// AccountPage, as `EmailAccountPage` shows, and this returns false.
bool OpenAccountDialog(AppDriver& driver) {
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  if (!driver.Tap("PlayerInfo")) return false;
  driver.Advance(0.6);  // the entrance
  return driver.Find("SaveProgressPage") != nullptr;
}

// The tap comes first, because typing names no field and goes to whatever has the input. An empty
// `text` just clears the field, which account-rename-empty relies on. True means that the field
// was reached, not that it accepted the text.
bool TypeInto(AppDriver& driver, std::string_view field, std::string_view text) {
  Engine::Node* node = driver.Find(field);
  if (node == nullptr || !driver.Tap(field)) return false;
  if (auto* input = node->GetComponent<Engine::InputField>()) input->SetText("");
  driver.Type(text);
  driver.Frame();
  return true;
}

// Both the sheet and the account page may take more than a frame to appear, so each is awaited.
// The lambdas capture by reference, which holds because `WaitFor` calls them only before it
// returns.
bool SignInThroughStandIn(AppDriver& driver, std::string_view name) {
  if (!driver.Tap("SocialButton")) return false;
  if (!WaitFor(driver, [&] { return driver.Find("SocialSignInSheet") != nullptr; })) return false;
  if (!TypeInto(driver, "NameField", name) || !driver.Tap("SignInButton")) return false;
  return WaitFor(driver, [&] { return driver.Find("AccountPage") != nullptr; });
}

bool CloseAccountDialog(AppDriver& driver) {
  Engine::Node* alert = driver.Find("PlayerProfileAlert");
  // Found from the dialog: the dialog it lies over may have a close button too.
  Engine::Node* close = alert != nullptr ? alert->Find("Dialog/Frame/Close") : nullptr;
  // Tapped as a node through the engine's driver, since `AppDriver::Tap` takes a name or path and
  // would search for it again. This tap is followed by no frame of its own; the advance below runs
  // them.
  if (close == nullptr || !driver.Input().Tap(*close)) return false;
  driver.Advance(0.6);
  // `Find` also returns null for a hidden node, so a dialog that is hidden rather than removed
  // counts as closed.
  return driver.Find("PlayerProfileAlert") == nullptr;
}

namespace {

// The page is looked up straight after the tap, so it has to appear within the one frame that
// `Tap` runs.
bool LoginPage(AppDriver& driver) {
  return OpenAccountDialog(driver) && driver.Tap("EmailButton") && driver.Find("LoginPage");
}

bool CreatePage(AppDriver& driver) {
  return LoginPage(driver) && driver.Tap("CreateAccountButton") && driver.Find("CreateAccountPage");
}

bool AccountPage(AppDriver& driver) {
  return OpenAccountDialog(driver) && SignInThroughStandIn(driver, "Ada Lovelace");
}

// An e-mail account on this device, as a sign-in on the server leaves it.
bool EmailAccountPage(AppDriver& driver) {
  // Repeats the steps of `OpenAccountDialog` instead of calling it, because that one succeeds only
  // on the guest's SaveProgressPage.
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  // The account is set after the scene has loaded and before the dialog opens, so the dialog comes
  // up on AccountPage.
  PlayerManager::UpdatePlayerName("Anna K");
  PlayerManager::UpdateEmailAccount("anna@example.com", "secret1");
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  if (!driver.Tap("PlayerInfo")) return false;
  driver.Advance(0.6);
  return driver.Find("AccountPage") != nullptr;
}

// This device's account has no session on the server, which therefore refuses the deletion.
bool DeletionRefused(AppDriver& driver) {
  // The typed password must equal the one that `EmailAccountPage` stores; another one stops at
  // ErrorPassword, as account-delete-password-error shows, and the last-chance step is never
  // reached.
  return EmailAccountPage(driver) && driver.Tap("DeleteAccountButton") &&
         TypeInto(driver, "CheckPasswordField", "secret1") &&
         driver.Tap("CheckPasswordConfirmButton") && driver.Tap("CheckLastChanceConfirmButton") &&
         WaitFor(driver, [&] { return driver.Find("ErrorDescription") != nullptr; });
}

bool ResetRefused(AppDriver& driver) {
  return LoginPage(driver) && TypeInto(driver, "LoginEmailField", "anna@example.com") &&
         driver.Tap("ResetPasswordButton") &&
         WaitFor(driver, [&] { return driver.Find("ErrorDescription") != nullptr; });
}

}  // namespace

// Pairs each state's name with a function that brings a driver there and tells whether it arrived.
// Building the list touches no driver. Each function loads its own scene, so none relies on
// another having run before it.
std::vector<ScreenEntry> AccountScreens() {
  return {
      {"account-save-progress", OpenAccountDialog},
      {"account-save-progress-reward",
       [](AppDriver& driver) {
         // The sheet is registered here on the current runtime, because a restart makes a new
         // runtime without it. `App()` needs a driver made with `Options::application`.
         RegisterTableDialogSheet(driver.Runtime(), driver.App().BoardServices());
         driver.LoadScene(kTableDialogSheet);
         if (!driver.Tap("OpenAccountReward")) return false;
         driver.Advance(0.6);
         return driver.Find("CurrencyPanel") != nullptr;
       }},
      {"account-social-sheet",
       [](AppDriver& driver) {
         return OpenAccountDialog(driver) && driver.Tap("SocialButton") &&
                WaitFor(driver, [&] { return driver.Find("SocialSignInSheet") != nullptr; }) &&
                TypeInto(driver, "NameField", "Ada Lovelace");
       }},
      {"account-login", LoginPage},
      {"account-login-error",
       [](AppDriver& driver) {
         // The address has no dot after the @, which is enough for the e-mail error; the password
         // stays untouched.
         return LoginPage(driver) && TypeInto(driver, "LoginEmailField", "anna@example") &&
                driver.Tap("LoginButton") && driver.Find("LoginEmailError");
       }},
      {"account-login-password-error",
       [](AppDriver& driver) {
         // The address is well formed, so the complaint falls on the password: five characters are
         // refused here, while the seven of "secret1" pass in account-processing.
         return LoginPage(driver) && TypeInto(driver, "LoginEmailField", "anna@example.com") &&
                TypeInto(driver, "LoginPasswordField", "12345") && driver.Tap("LoginButton") &&
                driver.Find("LoginPasswordError");
       }},
      {"account-create", CreatePage},
      {"account-create-bad-name",
       [](AppDriver& driver) {
         return CreatePage(driver) && TypeInto(driver, "CreateNameField", "Shithead") &&
                driver.Tap("RegisterButton") && driver.Find("CreateNameBadWordError");
       }},
      {"account-create-password-differs",
       [](AppDriver& driver) {
         // Every field is acceptable by itself; only the last character of the two passwords
         // differs.
         return CreatePage(driver) && TypeInto(driver, "CreateNameField", "Anna K") &&
                TypeInto(driver, "CreateEmailField", "anna@example.com") &&
                TypeInto(driver, "CreatePasswordField", "secret1") &&
                TypeInto(driver, "CreatePasswordConfirmField", "secret2") &&
                driver.Tap("RegisterButton") && driver.Find("CreatePasswordConfirmError");
       }},
      {"account-create-empty",
       [](AppDriver& driver) {
         // With nothing typed, only the name's error is looked for.
         return CreatePage(driver) && driver.Tap("RegisterButton") &&
                driver.Find("CreateNameError");
       }},
      {"account-create-bad-email",
       [](AppDriver& driver) {
         return CreatePage(driver) && TypeInto(driver, "CreateNameField", "Anna K") &&
                TypeInto(driver, "CreateEmailField", "anna@") && driver.Tap("RegisterButton") &&
                driver.Find("CreateEmailError");
       }},
      {"account-create-short-password",
       [](AppDriver& driver) {
         return CreatePage(driver) && TypeInto(driver, "CreateNameField", "Anna K") &&
                TypeInto(driver, "CreateEmailField", "anna@example.com") &&
                TypeInto(driver, "CreatePasswordField", "abc") && driver.Tap("RegisterButton") &&
                driver.Find("CreatePasswordError");
       }},
      {"account-processing",
       [](AppDriver& driver) {
         // Looked up right after the tap's single frame, without `WaitFor`, to catch the message
         // before more game time brings an answer.
         return LoginPage(driver) && TypeInto(driver, "LoginEmailField", "anna@example.com") &&
                TypeInto(driver, "LoginPasswordField", "secret1") && driver.Tap("LoginButton") &&
                driver.Find("ProcessingMessage");
       }},
      // The game's own accounts send no mail, and say so.
      {"account-reset-refused", ResetRefused},
      // The recovery e-mail's confirmation, as a server that sends mail reports it.
      {"account-password-reset",
       [](AppDriver& driver) {
         // The refusal is played through first, then the event is raised by hand, and one frame
         // lets the dialog show the message. A null event makes the entry fail.
         Engine::Event<>* sent = PlayFabManager::PlayFabManagerRecoverySent();
         if (!ResetRefused(driver) || sent == nullptr) return false;
         sent->Raise();
         driver.Frame();
         return driver.Find("PasswordResetMessage") != nullptr;
       }},
      {"account-page", AccountPage},
      {"account-rename",
       [](AppDriver& driver) {
         return AccountPage(driver) && driver.Tap("EditNameButton") && driver.Find("NameEdit");
       }},
      {"account-rename-bad-word",
       [](AppDriver& driver) {
         // The digit replaces a letter, so this state also needs the word check to see through
         // such spelling.
         return AccountPage(driver) && driver.Tap("EditNameButton") &&
                TypeInto(driver, "AccountNameField", "b1tch") && driver.Tap("ConfirmNameButton") &&
                driver.Find("EditNameBadWordError");
       }},
      {"account-rename-empty",
       [](AppDriver& driver) {
         return AccountPage(driver) && driver.Tap("EditNameButton") &&
                TypeInto(driver, "AccountNameField", "") && driver.Tap("ConfirmNameButton") &&
                driver.Find("EditNameError");
       }},
      {"account-sign-out",
       [](AppDriver& driver) {
         return AccountPage(driver) && driver.Tap("SignOutButton") && driver.Find("SignOutCheck");
       }},
      {"account-delete",
       [](AppDriver& driver) {
         // An account signed in through the social sheet is asked to confirm without a password;
         // the e-mail account gets CheckEnterPassword instead.
         return AccountPage(driver) && driver.Tap("DeleteAccountButton") &&
                driver.Find("CheckNoPassword");
       }},
      {"account-delete-last-chance",
       [](AppDriver& driver) {
         // Stops before the last confirmation, so the account is not deleted.
         return AccountPage(driver) && driver.Tap("DeleteAccountButton") &&
                driver.Tap("CheckNoPasswordConfirmButton") && driver.Find("CheckLastChance");
       }},
      {"account-delete-refused", DeletionRefused},
      {"account-email-page", EmailAccountPage},
      {"account-delete-password",
       [](AppDriver& driver) {
         return EmailAccountPage(driver) && driver.Tap("DeleteAccountButton") &&
                driver.Find("CheckEnterPassword");
       }},
      // A server on another computer reached over plain HTTP gets no password, and the dialog
      // says why.
      {"account-plain-http",
       [](AppDriver& driver) {
         // Comes before the page is opened, because `UseServer` restarts the program and drops the
         // loaded scene. The driver keeps this server for later restarts too.
         driver.UseServer("http://192.0.2.10:8080");
         return LoginPage(driver) && TypeInto(driver, "LoginEmailField", "anna@example.com") &&
                TypeInto(driver, "LoginPasswordField", "secret1") && driver.Tap("LoginButton") &&
                WaitFor(driver, [&] { return driver.Find("ErrorDescription") != nullptr; });
       }},
      {"account-plain-http-social",
       [](AppDriver& driver) {
         driver.UseServer("http://192.0.2.10:8080");
         // Spells out the steps of `SignInThroughStandIn`, which would wait for AccountPage,
         // whereas this sign-in has to end in an error.
         return OpenAccountDialog(driver) && driver.Tap("SocialButton") &&
                WaitFor(driver, [&] { return driver.Find("SocialSignInSheet") != nullptr; }) &&
                TypeInto(driver, "NameField", "Ada Lovelace") && driver.Tap("SignInButton") &&
                WaitFor(driver, [&] { return driver.Find("ErrorDescription") != nullptr; });
       }},
      {"account-delete-password-error",
       [](AppDriver& driver) {
         return EmailAccountPage(driver) && driver.Tap("DeleteAccountButton") &&
                TypeInto(driver, "CheckPasswordField", "wrong1") &&
                driver.Tap("CheckPasswordConfirmButton") && driver.Find("ErrorPassword");
       }},
  };
}

}  // namespace Testing
