// Every screen that opens the account dialog opens it by a tap, and follows a sign-in made there.
#include <gtest/gtest.h>

#include <functional>

#include "account/player_manager.h"
#include "app/scenes.h"
#include "support/account_screens.h"
#include "support/app_driver.h"
#include "support/economy_sheet.h"
#include "support/slot_screens.h"
#include "support/table_dialog_sheet.h"

namespace Testing {
namespace {

AppDriver::Options WithApplication() {
  AppDriver::Options options;
  options.application = true;
  return options;
}

bool MainMenu(AppDriver& driver) {
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  return driver.Find("GameTypeOptions") != nullptr;
}

bool Lobby(AppDriver& driver) {
  // The first online visit passes through the daily bonus first.
  if (!PastDailyBonus(driver) || !driver.Tap("OnlineBetButton")) return false;
  driver.Advance(1.5);
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.6);
  if (!driver.Tap("ContinueButton")) return false;
  driver.Advance(0.6);
  return driver.Runtime().SceneName() == "OnlineLobby";
}

bool GuestOnSheet(AppDriver& driver, bool economy) {
  // The sheets start no profile: the player is made a guest, as a first run does.
  PlayerManager::Initialize();
  PlayerManager::CreateGuestProfile();
  if (economy) {
    RegisterEconomySheet(driver.Runtime());
    driver.LoadScene(kEconomySheet);
    if (!driver.Tap("ShowCoins")) return false;
    driver.Advance(1.2);  // the continue button comes after a second
    return driver.Find("StoreConfirmationAlert") != nullptr;
  }
  RegisterTableDialogSheet(driver.Runtime(), driver.App().BoardServices());
  driver.LoadScene(kTableDialogSheet);
  if (!driver.Tap("OpenGameOver")) return false;
  driver.Advance(2);
  return driver.Find("GameOverScene") != nullptr;
}

struct Presenter {
  const char* name;
  std::function<bool(AppDriver&)> reach;
  const char* opener;
  const char* shownToGuestsOnly;  // the button that a sign-in hides, if any
  const char* shownAfterSignIn;
};

TEST(AccountPresentersTest, EachPresenterOpensTheDialogAndFollowsTheSignIn) {
  const Presenter presenters[] = {
      {"main menu", MainMenu, "PlayerInfo", nullptr, nullptr},
      {"statistics",
       [](AppDriver& d) {
         if (!MainMenu(d) || !d.Tap("ShowStatistics")) return false;
         d.Advance(0.6);
         return d.Find("FacebookButton") != nullptr;
       },
       "FacebookButton", "FacebookButton", "SignOutButton"},
      {"lobby", Lobby, "PlayerInfo", nullptr, nullptr},
      {"reward pop-up", [](AppDriver& d) { return GuestOnSheet(d, true); }, "Connect", "Connect",
       nullptr},
      {"game over", [](AppDriver& d) { return GuestOnSheet(d, false); }, "FacebookButton",
       "FacebookButton", nullptr},
  };
  for (const Presenter& presenter : presenters) {
    SCOPED_TRACE(presenter.name);
    AppDriver driver(WithApplication());
    ASSERT_TRUE(presenter.reach(driver));
    ASSERT_TRUE(driver.Tap(presenter.opener));
    driver.Advance(0.6);
    ASSERT_TRUE(driver.Find("SaveProgressPage"));
    ASSERT_TRUE(SignInThroughStandIn(driver, "Ada Lovelace"));
    ASSERT_TRUE(CloseAccountDialog(driver));
    if (presenter.shownToGuestsOnly != nullptr) {
      EXPECT_FALSE(driver.Find(presenter.shownToGuestsOnly));
    }
    if (presenter.shownAfterSignIn != nullptr) {
      EXPECT_TRUE(driver.Find(presenter.shownAfterSignIn));
    }
  }
}

}  // namespace
}  // namespace Testing
