// The account dialog as a player uses it: taps and typing through the real application, with a
// small backend session standing where the backend client connects.
#include "account/player_profile_alert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "analytics/analytics_manager.h"
#include "economy/currency_manager.h"
#include "platform/services/http_backend_client.h"
#include "support/account_screens.h"
#include "support/app_driver.h"

namespace Testing {
namespace {

// The services of the sign-ins that the analytics file holds, in order.
std::vector<std::string> SignUps(const AppDriver& driver) {
  std::vector<std::string> services;
  std::ifstream file(driver.DataFolder() / "analytics.jsonl");
  // The prefix stops right before the service name, so each result is the rest of its line, with
  // the closing quote and braces: Facebook"}} and not Facebook. Callers compare with that form.
  // Other events are skipped, and a missing file gives an empty list.
  const std::string prefix = R"({"event":"User_Signup","parameters":{"service":")";
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(prefix)) services.push_back(line.substr(prefix.size()));
  }
  return services;
}

// Records the dialog's calls and answers as the script says, through the backend client's events.
class ScriptedSession : public Tallowen::BackendSession {
 public:
  bool IsLoggedIn() const override { return signedIn; }
  void UpdateInventory() override {}
  void UpdateStatistics() override {}
  void QueueInventoryUpdate() override {}
  void LoginWithFacebook() override {
    // The refusal is raised inside the call, before the caller gets control back. Without one
    // nothing happens at all, and signedIn is left as it was.
    if (refusal) PlayFabManager::PlayFabManagerLoginError()->Raise(*refusal);
  }
  void LoginWithApple(const std::string&) override {}
  void LoginEmailAccount(const std::string& email, const std::string& password, bool) override {
    // Counted before any branch, so refused attempts count too. A count of zero therefore proves
    // that the dialog never called.
    ++logins;
    // A transport takes precedence over refusal, and nothing below runs for it.
    if (transport) {
      // The real transport decides whether the password may leave.
      transport->LoginEmail(email, password, [](const auto& outcome) {
        // Only an error is passed on. A successful outcome would leave the dialog waiting, as no
        // synchronisation is raised for it.
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          PlayFabManager::PlayFabManagerLoginError()->Raise(error->message);
        }
      });
      return;
    }
    if (refusal) {
      PlayFabManager::PlayFabManagerLoginError()->Raise(*refusal);
      return;
    }
    // The session and the account are updated before the event is raised, so that listeners find
    // both in their final state.
    signedIn = true;
    PlayerManager::UpdateEmailAccount(email, password);
    PlayFabManager::PlayFabManagerSynchronized()->Raise();
  }
  void RegisterEmailAccount(const std::string& name, const std::string& email,
                            const std::string& password) override {
    ++registrations;
    signedIn = true;
    PlayerManager::UpdatePlayerName(name);
    PlayerManager::UpdateEmailAccount(email, password);
    PlayFabManager::PlayFabManagerSynchronized()->Raise();
  }
  void Logout() override { signedIn = false; }
  void SendEmailRecovery(const std::string&) override {
    PlayFabManager::PlayFabManagerRecoverySent()->Raise();
  }
  // Counts the requests only. The name itself is kept by PlayerManager, where the tests read it.
  void UpdatePlayerName() override { ++displayNames; }
  void DeletePlayerAccount(std::function<void(const std::string&)> done) override {
    // An empty text means the account was deleted. The answer is given before this call returns,
    // so the tests need not wait for it.
    done(deletionRefusal.value_or(""));
  }

  bool signedIn = false;
  std::optional<std::string> refusal;
  // Separate from refusal, so that a login can succeed and the deletion after it fail.
  std::optional<std::string> deletionRefusal;
  // Left null except where a test wants the real client to decide about a password.
  std::unique_ptr<Engine::HttpBackendClient> transport;
  int logins = 0;
  int registrations = 0;
  int displayNames = 0;
};

// Longer than the backend's display name: the player name keeps every character.
constexpr const char* kLongName = "Anna Arkadyevna Karenina Oblonskaya";

class PlayerProfileAlertTest : public testing::Test {
 protected:
  void SetUp() override {
    // If the dialog does not open, the assertion ends SetUp, and the test body is skipped as well.
    ASSERT_TRUE(OpenAccountDialog(driver_));
    PlayFabManager::Shared()->Connect(&session_);
  }
  void TearDown() override {
    // session_ is declared after driver_ and so is destroyed while the application still exists.
    // Disconnecting here keeps the manager from holding a pointer to it. The manager may already
    // be gone, hence the test for null.
    if (PlayFabManager* manager = PlayFabManager::Shared()) manager->Connect(nullptr);
  }

  PlayerProfileAlert& Dialog() {
    // Requires the dialog to be open, as the result of Find is used directly.
    return *driver_.Find("PlayerProfileAlert")->GetComponent<PlayerProfileAlert>();
  }
  bool LogIn(std::string_view email, std::string_view password) {
    // Stops at the first step that fails and returns false. It has to start on the page with
    // EmailButton. True means only that every tap and text went through, not that the login
    // succeeded.
    return driver_.Tap("EmailButton") && TypeInto(driver_, "LoginEmailField", email) &&
           TypeInto(driver_, "LoginPasswordField", password) && driver_.Tap("LoginButton");
  }
  Engine::InputField& Field(std::string_view name) {
    return *driver_.Find(name)->GetComponent<Engine::InputField>();
  }
  void Press(Engine::Key key) {
    // The key is acted on in a frame, so one is run before the test looks at the result.
    driver_.Press(key);
    driver_.Frame();
  }
  // Passes when the names in shown are on screen and the rest of all are not. A name given only in
  // shown is not checked, so all must contain it. An empty shown means that none may be visible.
  bool ShowsOnly(std::initializer_list<const char*> shown, std::initializer_list<const char*> all) {
    for (const char* name : all) {
      // The string_view makes std::find compare text; two const char pointers would be compared by
      // address.
      const bool expected =
          std::find(shown.begin(), shown.end(), std::string_view(name)) != shown.end();
      if ((driver_.Find(name) != nullptr) != expected) {
        // Records the name of the wrong element here, since the caller's failure could say only
        // that the check returned false.
        ADD_FAILURE() << name << (expected ? " is hidden" : " shows");
        return false;
      }
    }
    return true;
  }

  static AppDriver::Options WithApplication() {
    AppDriver::Options options;
    // Makes the driver run the application itself, which the dialog needs.
    options.application = true;
    return options;
  }

  AppDriver driver_{WithApplication()};
  ScriptedSession session_;
};

TEST(EmailPatternTest, AcceptsWhatThePatternAcceptsInLinearTime) {
  struct Case {
    const char* address;
    bool passes;
  };
  const Case cases[] = {
      {"a@bc.de", true},
      {"anna.karenina@example.com", true},
      {"ab@10.0.255.1", true},
      {"a@b.de", false},
      {"anna@example.travel", false},
      {"1@example.com", false},
      {"anna@example", false},
      {"", false},
      {" ", false},
      {"anna @example.com", false},
      // Word characters are letters and digits of any script, and the underscore.
      {"jos\u00e9@example.fr", true},
      {"\u0430\u043d\u043d\u0430.\u043a\u0430\u0440\u0435\u043d\u0438\u043d\u0430@example.ru",
       true},
      {"\u674e_\u0661\u0662@ex\u00e4mple.cn", true},
      {"\u00e9@example.com", false},
      {"jo\u00b2@example.com", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerProfileAlert::IsEmailAddress(c.address), c.passes) << c.address;
  }
  // A long run of word characters and points that never matches would take a backtracking
  // matcher longer than the age of the universe.
  const std::string hostile = std::string(5000, 'a') + "." + std::string(5000, 'a') + "!";
  EXPECT_FALSE(PlayerProfileAlert::IsEmailAddress(hostile));
}

TEST(PasswordLengthTest, CountsSixToTwentyTextUnits) {
  // Both limits belong to the range: 6 and 20 pass, 5 and 21 fail. The last case shows the unit of
  // counting, since its 3 characters alone would be too few.
  EXPECT_FALSE(PlayerProfileAlert::IsPasswordLength("12345"));
  EXPECT_TRUE(PlayerProfileAlert::IsPasswordLength("123456"));
  EXPECT_TRUE(PlayerProfileAlert::IsPasswordLength(std::string(20, 'x')));
  EXPECT_FALSE(PlayerProfileAlert::IsPasswordLength(std::string(21, 'x')));
  // Three characters outside the basic plane are six units.
  EXPECT_TRUE(
      PlayerProfileAlert::IsPasswordLength("\xF0\x9F\x82\xA1\xF0\x9F\x82\xA2\xF0\x9F\x82\xA3"));
}

TEST_F(PlayerProfileAlertTest, AnEmailLoginWaitsForTheSynchronisationThenShowsTheAccount) {
  ASSERT_TRUE(LogIn("anna@example.com", "secret1"));
  EXPECT_EQ(session_.logins, 1);
  // No waiting is needed: the session raises the synchronisation during the tap on LoginButton, so
  // the page has already changed.
  EXPECT_TRUE(driver_.Find("AccountPage"));
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Email);
  EXPECT_TRUE(driver_.Shows("Signed in with e-mail"));
}

TEST_F(PlayerProfileAlertTest, TheLoginPageRefusesWhatCannotBeAnAccountAndSendsNothing) {
  ASSERT_TRUE(driver_.Tap("EmailButton"));
  // This deduces to an initializer_list of const char pointers, the type that ShowsOnly takes.
  const auto errors = {"LoginEmailError", "LoginPasswordError"};
  ASSERT_TRUE(TypeInto(driver_, "LoginEmailField", "anna@example") && driver_.Tap("LoginButton"));
  // The password field is still empty as well, but the address is tested first and only its error
  // shows.
  EXPECT_TRUE(ShowsOnly({"LoginEmailError"}, errors));
  ASSERT_TRUE(TypeInto(driver_, "LoginEmailField", "anna@example.com"));
  EXPECT_TRUE(ShowsOnly({}, errors));  // editing hides the errors
  ASSERT_TRUE(TypeInto(driver_, "LoginPasswordField", "12345") && driver_.Tap("LoginButton"));
  EXPECT_TRUE(ShowsOnly({"LoginPasswordError"}, errors));
  ASSERT_TRUE(TypeInto(driver_, "LoginPasswordField", std::string(21, 'x')) &&
              driver_.Tap("LoginButton"));
  EXPECT_TRUE(ShowsOnly({"LoginPasswordError"}, errors));
  // None of the three attempts above, one with a bad address and two with bad passwords, reached
  // the session.
  EXPECT_EQ(session_.logins, 0);
  // Enter in a field logs in too.
  ASSERT_TRUE(TypeInto(driver_, "LoginPasswordField", std::string(20, 'x')));
  Press(Engine::Key::Return);
  EXPECT_EQ(session_.logins, 1);
}

TEST_F(PlayerProfileAlertTest, TabAndReturnWorkWithNoFieldBeingEdited) {
  ASSERT_TRUE(driver_.Tap("EmailButton"));
  // The references stay in use through the login below, so the page must not be rebuilt before
  // then.
  Engine::InputField& email = Field("LoginEmailField");
  Engine::InputField& password = Field("LoginPasswordField");
  // Tab goes to the e-mail field from nowhere, and on from there.
  email.Deactivate();
  Press(Engine::Key::Tab);
  EXPECT_TRUE(email.IsFocused());
  Press(Engine::Key::Tab);
  EXPECT_TRUE(password.IsFocused());
  // Return logs in only once both fields hold something.
  ASSERT_TRUE(TypeInto(driver_, "LoginEmailField", "anna@example.com"));
  // Typing leaves the field being edited. Deactivating it makes the key reach the page and not the
  // field, which is what this test is about.
  email.Deactivate();
  Press(Engine::Key::KeypadEnter);
  // The address is filled in but the password is empty, so Enter does nothing and the login page
  // stays.
  EXPECT_EQ(session_.logins, 0);
  EXPECT_TRUE(driver_.Find("LoginPage"));
  ASSERT_TRUE(TypeInto(driver_, "LoginPasswordField", "secret1"));
  password.Deactivate();
  Press(Engine::Key::Return);
  EXPECT_EQ(session_.logins, 1);
  EXPECT_TRUE(driver_.Find("AccountPage"));

  // On the create page Tab goes to the name field, and Return registers.
  ASSERT_TRUE(driver_.Tap("SignOutButton") && driver_.Tap("SignOutConfirmButton") &&
              driver_.Tap("EmailButton") && driver_.Tap("CreateAccountButton"));
  // Looked up only now, because the create page has just been opened.
  Engine::InputField& name = Field("CreateNameField");
  Field("CreateEmailField").Deactivate();
  Press(Engine::Key::Tab);
  EXPECT_TRUE(name.IsFocused());
  name.Deactivate();
  // Every field is empty here. Unlike on the login page, Return still runs the checks, and the
  // first of them, the name, stops the registration before the session is called.
  Press(Engine::Key::Return);
  EXPECT_TRUE(driver_.Find("CreateNameError"));
  EXPECT_EQ(session_.registrations, 0);
}

TEST_F(PlayerProfileAlertTest, RegistrationTestsTheNameFirstThenTheRestInTurn) {
  ASSERT_TRUE(driver_.Tap("EmailButton") && driver_.Tap("CreateAccountButton"));
  const auto errors = {"CreateNameError", "CreateNameBadWordError", "CreateEmailError",
                       "CreatePasswordError", "CreatePasswordConfirmError"};
  struct Step {
    const char* field;
    const char* text;
    const char* error;  // nullptr: registered
  };
  // The fields keep what earlier steps typed, so each step repairs one fault and uncovers the
  // next. The order of this table is thus the order of the checks: once kLongName passes as a
  // name, the empty address is reported, then the empty password, then the confirmation.
  const Step steps[] = {
      {"CreateEmailField", "", "CreateNameError"},  // an empty name first, though all is empty
      {"CreateNameField", "Shithead", "CreateNameBadWordError"},
      {"CreateNameField", kLongName, "CreateEmailError"},
      {"CreateEmailField", "anna@example.com", "CreatePasswordError"},
      {"CreatePasswordField", "secret1", "CreatePasswordConfirmError"},
      {"CreatePasswordConfirmField", "secret2", "CreatePasswordConfirmError"},
      {"CreatePasswordConfirmField", "secret1", nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    ASSERT_TRUE(TypeInto(driver_, step.field, step.text) && driver_.Tap("RegisterButton"));
    if (step.error != nullptr) {
      // Exactly one of the five errors may show, so the error of the step before must have gone.
      EXPECT_TRUE(ShowsOnly({step.error}, errors));
      EXPECT_EQ(session_.registrations, 0);
    }
  }
  EXPECT_EQ(session_.registrations, 1);
  EXPECT_TRUE(driver_.Find("AccountPage"));
  // All 35 characters are kept, although the field went through the dialog's own checks.
  EXPECT_EQ(PlayerManager::GetPlayerName(), kLongName);
}

TEST_F(PlayerProfileAlertTest, ABackendErrorIsShownWithItsText) {
  session_.refusal = "This address or password is not right.";
  ASSERT_TRUE(LogIn("anna@example.com", "secret1"));
  EXPECT_TRUE(driver_.Find("ErrorMessage"));
  // The refusal is raised while the login call is still running, so the processing message must
  // not be left covering the error.
  EXPECT_FALSE(driver_.Find("ProcessingMessage"));
  EXPECT_TRUE(driver_.Shows("Error: This address or password is not right."));
}

TEST_F(PlayerProfileAlertTest, AnErrorAfterARecoveryConfirmationShowsItsText) {
  ASSERT_TRUE(driver_.Tap("EmailButton") &&
              TypeInto(driver_, "LoginEmailField", "anna@example.com") &&
              driver_.Tap("ResetPasswordButton"));
  EXPECT_TRUE(driver_.Find("PasswordResetMessage"));
  // The confirmation is on show without an error text, so the error that follows has to bring that
  // text back as well as replace the message.
  EXPECT_FALSE(driver_.Find("ErrorDescription"));
  // Raised directly and not through the session, as an answer would be that arrives after the
  // confirmation.
  PlayFabManager::PlayFabManagerLoginError()->Raise("This server cannot send mail.");
  driver_.Frame();
  EXPECT_FALSE(driver_.Find("PasswordResetMessage"));
  EXPECT_TRUE(driver_.Shows("Error: This server cannot send mail."));
}

TEST_F(PlayerProfileAlertTest, APasswordGoesOverPlainHttpOnlyToThisComputer) {
  session_.transport = Engine::HttpBackendClient::Create("http://192.0.2.10:8080");
  // Creating a client for a plain http address succeeds. It is the login that gets refused, once
  // there is a password to send.
  ASSERT_TRUE(session_.transport);
  ASSERT_TRUE(LogIn("anna@example.com", "secret1"));
  ASSERT_TRUE(WaitFor(driver_, [this] {
    // The client belongs to the session of this test, so the application's frames do not poll it
    // and the test has to.
    session_.transport->Poll();
    return driver_.Find("ErrorMessage") != nullptr;
  }));
  bool explained = false;
  for (const std::string& text : driver_.TextsShown()) {
    // Looks for the prefix and for a mention of https, not for the whole sentence, so the wording
    // may change.
    if (text.starts_with("Error: ") && text.find("https://") != std::string::npos) explained = true;
  }
  EXPECT_TRUE(explained);
  // The account was not updated, so the refused password has not been taken over either.
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Guest);
}

TEST_F(PlayerProfileAlertTest, ASocialSignInThatTheBackendRefusesSaysWhy) {
  // The backend refuses as soon as the social client has signed in, before the dialog hears.
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  // The reward is offered, so an unchanged balance at the end shows that a refused sign-in pays
  // nothing. With no reward on offer the check would prove little.
  Dialog().UpdateCurrency(true);
  // LoginWithFacebook raises this as soon as the application calls it.
  session_.refusal = "Use its https:// address.";
  ASSERT_TRUE(driver_.Tap("SocialButton"));
  ASSERT_TRUE(WaitFor(driver_, [this] { return driver_.Find("SocialSignInSheet") != nullptr; }));
  ASSERT_TRUE(TypeInto(driver_, "NameField", "Ada Lovelace") && driver_.Tap("SignInButton"));
  ASSERT_TRUE(WaitFor(driver_, [this] { return driver_.Find("ErrorMessage") != nullptr; }));
  EXPECT_TRUE(driver_.Shows("Error: Use its https:// address."));
  EXPECT_FALSE(driver_.Find("AccountPage"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins);

  // A refusal that comes after the account page is on show replaces it.
  ASSERT_TRUE(CloseAccountDialog(driver_) && driver_.Tap("PlayerInfo"));
  // Gives the reopened dialog time to appear. It opens on the account page because the social
  // client is still signed in: the backend's refusal did not sign it out.
  driver_.Advance(0.6);
  ASSERT_TRUE(driver_.Find("AccountPage"));
  // No new login takes place here, so the error is raised directly.
  PlayFabManager::PlayFabManagerLoginError()->Raise("The server could not be reached.");
  driver_.Frame();
  EXPECT_TRUE(driver_.Shows("Error: The server could not be reached."));
  EXPECT_FALSE(driver_.Find("AccountPage"));
}

TEST_F(PlayerProfileAlertTest, DeletingSignsOutOnlyWhenTheAccountIsGone) {
  ASSERT_TRUE(LogIn("anna@example.com", "secret1"));
  // Goes as far as confirming the password. With the right one a last question follows, which the
  // test answers separately, so true does not mean that anything was deleted.
  auto deleteWith = [this](std::string_view password) {
    return driver_.Tap("DeleteAccountButton") &&
           TypeInto(driver_, "CheckPasswordField", password) &&
           driver_.Tap("CheckPasswordConfirmButton");
  };
  // A wrong password keeps the panel open with its error.
  ASSERT_TRUE(deleteWith("secret2"));
  EXPECT_TRUE(driver_.Find("ErrorPassword"));
  EXPECT_TRUE(driver_.Find("CheckEnterPassword"));
  // Closes the password panel, so that the next attempt can start from DeleteAccountButton again.
  ASSERT_TRUE(driver_.Tap("CheckPasswordCancelButton"));

  session_.deletionRefusal = "The server could not be reached.";
  ASSERT_TRUE(deleteWith("secret1") && driver_.Tap("CheckLastChanceConfirmButton"));
  EXPECT_TRUE(driver_.Shows("Error: The server could not be reached."));
  // A refused deletion must leave the player signed in, or the account would live on where the
  // player no longer sees it.
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Email);

  // Reopening the dialog leaves the error behind and leads back to the account page.
  ASSERT_TRUE(CloseAccountDialog(driver_));
  ASSERT_TRUE(driver_.Tap("PlayerInfo"));
  driver_.Advance(0.6);
  session_.deletionRefusal.reset();
  ASSERT_TRUE(deleteWith("secret1") && driver_.Tap("CheckLastChanceConfirmButton"));
  EXPECT_TRUE(driver_.Find("SaveProgressPage"));
  // Only now, with the deletion confirmed by an empty answer, has the player become a guest.
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Guest);
}

TEST_F(PlayerProfileAlertTest, RenamingToTheSameNameCallsNoOne) {
  ASSERT_TRUE(LogIn("anna@example.com", "secret1"));
  const std::string name = PlayerManager::GetPlayerName();
  // Nothing is typed between the two taps, so the confirmed name equals the current one. Editing
  // ends, but no request is made.
  ASSERT_TRUE(driver_.Tap("EditNameButton") && driver_.Tap("ConfirmNameButton"));
  EXPECT_TRUE(driver_.Find("NameDisplay"));
  EXPECT_EQ(session_.displayNames, 0);

  ASSERT_TRUE(driver_.Tap("EditNameButton") && TypeInto(driver_, "AccountNameField", "b1tch") &&
              driver_.Tap("ConfirmNameButton"));
  // The digit in place of a letter does not get the word past the filter. Editing stays open after
  // the refusal, which is why the next step types without tapping EditNameButton.
  EXPECT_TRUE(driver_.Find("EditNameBadWordError"));
  EXPECT_EQ(PlayerManager::GetPlayerName(), name);

  ASSERT_TRUE(TypeInto(driver_, "AccountNameField", "Anna K") && driver_.Tap("ConfirmNameButton"));
  EXPECT_EQ(PlayerManager::GetPlayerName(), "Anna K");
  // Still the first request: neither the unchanged name nor the refused one was sent.
  EXPECT_EQ(session_.displayNames, 1);
  EXPECT_TRUE(driver_.Shows("Anna K"));

  ASSERT_TRUE(driver_.Tap("EditNameButton") && TypeInto(driver_, "AccountNameField", kLongName) &&
              driver_.Tap("ConfirmNameButton"));
  EXPECT_EQ(PlayerManager::GetPlayerName(), kLongName);
}

TEST_F(PlayerProfileAlertTest, ACancelledSocialSignInLeavesAGuestWithoutCoins) {
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  // The reward is on offer, so the balance check below shows that cancelling is what kept it from
  // being paid.
  Dialog().UpdateCurrency(true);
  ASSERT_TRUE(driver_.Tap("SocialButton"));
  ASSERT_TRUE(WaitFor(driver_, [this] { return driver_.Find("SocialSignInSheet") != nullptr; }));
  ASSERT_TRUE(driver_.Tap("CancelButton"));
  ASSERT_TRUE(WaitFor(driver_, [this] { return driver_.Find("SaveProgressPage") != nullptr; }));
  // Cancelling is the player's own choice, so it leads back to the first page without an error.
  EXPECT_FALSE(driver_.Find("ErrorMessage"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins);
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Guest);
}

TEST_F(PlayerProfileAlertTest, ASocialSignInPaysTheRewardOnlyWhereTheDialogOffersIt) {
  AnalyticsManager::InitializeAnalytics();  // the first launch only records itself
  AnalyticsManager::InitializeAnalytics();
  // Both passes go through the same sign-in and differ only in whether the dialog offers the
  // reward.
  for (bool reward : {false, true}) {
    SCOPED_TRACE(reward);
    // Read anew in each pass, so that coins paid in one do not disturb the comparison in the next.
    const std::int64_t coins = CurrencyManager::CurrentBalance();
    Dialog().UpdateCurrency(reward);
    ASSERT_TRUE(SignInThroughStandIn(driver_, "Ada Lovelace"));
    // Exactly 5 coins with the offer and none without it.
    EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + (reward ? 5 : 0));
    EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Facebook);
    EXPECT_TRUE(driver_.Shows("Ada"));
    // Signing out returns to the save-progress page, and the next sign-in asks again.
    ASSERT_TRUE(driver_.Tap("SignOutButton") && driver_.Tap("SignOutConfirmButton"));
    EXPECT_TRUE(driver_.Find("SaveProgressPage"));
    EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Guest);
  }
  // One event for each pass: the sign-up is logged whether or not a reward was paid.
  EXPECT_EQ(SignUps(driver_), (std::vector<std::string>{R"(Facebook"}})", R"(Facebook"}})"}));
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

// Against the game's own accounts inside it: registering, signing out, and logging in again.
TEST(PlayerProfileAlertAccountsTest, RegistersSignsOutAndLogsInAgainByTaps) {
  // No scripted session is connected here, so registration and login go through whatever the
  // application itself uses.
  AppDriver::Options options;
  options.application = true;
  AppDriver driver(options);
  AnalyticsManager::InitializeAnalytics();  // the first launch only records itself
  AnalyticsManager::InitializeAnalytics();
  ASSERT_TRUE(OpenAccountDialog(driver));
  ASSERT_TRUE(driver.Tap("EmailButton") && driver.Tap("CreateAccountButton"));
  ASSERT_TRUE(TypeInto(driver, "CreateNameField", "Anna K") &&
              TypeInto(driver, "CreateEmailField", "anna@example.com") &&
              TypeInto(driver, "CreatePasswordField", "secret1") &&
              TypeInto(driver, "CreatePasswordConfirmField", "secret1") &&
              driver.Tap("RegisterButton"));
  // The accounts answer in their own time, so the test waits for the page with a limit of 30 in
  // place of the default.
  ASSERT_TRUE(WaitFor(
      driver, [&] { return driver.Find("AccountPage") != nullptr; }, 30));
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Email);
  EXPECT_TRUE(driver.Shows("Anna K"));

  ASSERT_TRUE(driver.Tap("SignOutButton") && driver.Tap("SignOutConfirmButton"));
  ASSERT_TRUE(driver.Find("SaveProgressPage"));
  // "wrong12" has 7 characters and so passes the dialog's length check. The refusal must then come
  // from the accounts and not from the page.
  ASSERT_TRUE(driver.Tap("EmailButton") &&
              TypeInto(driver, "LoginEmailField", "anna@example.com") &&
              TypeInto(driver, "LoginPasswordField", "wrong12") && driver.Tap("LoginButton"));
  ASSERT_TRUE(WaitFor(
      driver, [&] { return driver.Find("ErrorDescription") != nullptr; }, 30));
  // The failed login must not bring the account back, even though its address is registered.
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Guest);

  // Closing and reopening takes the dialog from the error back to the page with EmailButton.
  ASSERT_TRUE(CloseAccountDialog(driver) && driver.Tap("PlayerInfo"));
  driver.Advance(0.6);
  ASSERT_TRUE(driver.Tap("EmailButton") &&
              TypeInto(driver, "LoginEmailField", "anna@example.com") &&
              TypeInto(driver, "LoginPasswordField", "secret1") && driver.Tap("LoginButton"));
  ASSERT_TRUE(WaitFor(
      driver, [&] { return driver.Find("AccountPage") != nullptr; }, 30));
  EXPECT_EQ(PlayerManager::GetAccountType(), PlayerManager::AccountType::Email);
  // The name is taken from PlayerManager and printed on failure, so a mismatch shows what the
  // dialog should have displayed.
  EXPECT_TRUE(driver.Shows(PlayerManager::GetPlayerName())) << PlayerManager::GetPlayerName();
  // The registration and the login that succeeded, each once; the refused one not.
  EXPECT_EQ(SignUps(driver), (std::vector<std::string>{R"(Email"}})", R"(Email"}})"}));
}

}  // namespace
}  // namespace Testing
