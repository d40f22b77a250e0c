#include "support/screens.h"

#include "app/scenes.h"
#include "core/game_access_layer.h"
#include "economy/currency_manager.h"
#include "platform/base/random.h"
#include "rules/rummy_board.h"
#include "support/widget_sheet.h"

namespace Testing {
namespace {

bool OpenWidgetSheet(AppDriver& driver) {
  RegisterWidgetSheet(driver.Runtime());
  driver.LoadScene(kWidgetSheet);
  return driver.Find("ShowDialog") != nullptr;
}

// The sheet with its hover and pressed samples shown as a player makes them: the mouse over one,
// a finger held on another, each through the hit testing.
bool ShowButtonStates(AppDriver& driver) {
  if (!OpenWidgetSheet(driver)) return false;
  constexpr std::int64_t kFinger = 1, kOtherFinger = 2, kThirdFinger = 3;
  return driver.HoverOver("PrimaryHover") && driver.HoldDown("PrimaryPressed", kFinger) &&
         driver.HoldDown("SecondaryPressed", kOtherFinger) &&
         driver.HoverOver("SecondaryHover", kThirdFinger);
}

bool FillScoreCard(AppDriver& driver) {
  if (!OpenWidgetSheet(driver) || !driver.Tap("ShowDialog")) return false;
  if (!driver.Tap("PasswordField")) return false;
  driver.Type("secret");
  if (!driver.Tap("NameField")) return false;
  driver.Type("Guest14821");
  return driver.Shows("Score card") && driver.Shows("Guest14821");
}

// The menus, from a fresh start.
bool Welcome(AppDriver& driver) {
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  return driver.Find("WelcomeOptions") != nullptr;
}

bool MainMenu(AppDriver& driver) {
  if (!Welcome(driver) || !driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  return driver.Find("GameTypeOptions") != nullptr;
}

bool DifficultyPicker(AppDriver& driver) {
  if (!MainMenu(driver) || !driver.Tap("RegularCard")) return false;
  driver.Advance(0.5);
  return driver.Find("DifficultyOptions") != nullptr;
}

bool SideMenu(AppDriver& driver) {
  return MainMenu(driver) && driver.Tap("MenuButton") && driver.Find("GameMenuScene");
}

// A game left in mid-hand, then a new game asked for: the alert shows the saved game.
bool GameInProgress(AppDriver& driver) {
  if (!Welcome(driver)) return false;
  CurrencyManager::AddCurrency(5000, false);
  CurrencyManager::UnlockPurchase(Tallowen::UnlockType::ThreePlayers, false);
  auto config = std::make_shared<Tallowen::RummyConfiguration>(
      Tallowen::RummyConfiguration::Plain(Tallowen::GameMode::Regular, Tallowen::GameType::Single));
  Tallowen::RummyBoard board(config, driver.App().BoardServices());
  Engine::Random random(4);
  board.StartNewHand(random);
  board.DiscardUpturnCard();
  Tallowen::GameAccessLayer::SaveGame(board);
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  // The Regular card resumes the saved game; a new game of another mode asks first.
  if (!driver.Tap("ThreePlayersCard")) return false;
  driver.Advance(0.5);
  return driver.Tap("Medium") && driver.Find("GameInProgressAlert");
}

bool Statistics(AppDriver& driver) {
  return MainMenu(driver) && driver.Tap("ShowStatistics") && driver.Find("StatisticsDialog");
}

// The help on one of its tabs, from the side menu.
ScreenEntry Instructions(std::string name, std::string tab) {
  return {std::move(name), [tab](AppDriver& driver) {
            if (!SideMenu(driver)) return false;
            driver.Advance(0.5);
            if (!driver.Tap("InstructionsButton")) return false;
            driver.Advance(0.5);
            return driver.Tap(tab) && driver.Find("InstructionsDialog");
          }};
}

}  // namespace

std::vector<ScreenEntry> AllScreens() {
  return {
      {"opening",
       [](AppDriver& driver) {
         driver.LoadScene(Scenes::kBackdrop);
         return driver.Runtime().SceneName() == Scenes::kBackdrop;
       }},
      {"widgets", ShowButtonStates},
      {"widgets-dialog", FillScoreCard},
      {"widgets-menu-cards",
       [](AppDriver& driver) {
         return OpenWidgetSheet(driver) && driver.Tap("Menu") && driver.Find("MenuCards");
       }},
      {"widgets-dark-dialog",
       [](AppDriver& driver) {
         return OpenWidgetSheet(driver) && driver.Tap("ShowDarkDialog") &&
                driver.Shows("Leave the game?");
       }},
      // The menus.
      {"menus-welcome", Welcome},
      {"menus-main", MainMenu},
      {"menus-difficulty", DifficultyPicker},
      {"menus-side-menu", SideMenu},
      {"menus-game-in-progress", GameInProgress},
      {"menus-statistics", Statistics},
      Instructions("menus-help-aim", "OverviewTab"),
      Instructions("menus-help-turn", "GamePlayTab"),
      Instructions("menus-help-scoring", "ScoringTab"),
      Instructions("menus-help-modes", "GameTypesTab"),
      Instructions("menus-help-online", "OnlineTab"),
      Instructions("menus-help-credits", "CreditsTab"),
  };
}

}  // namespace Testing
