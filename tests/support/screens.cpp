#include "support/screens.h"

#include "app/scenes.h"
#include "support/table_sheet.h"
#include "support/widget_sheet.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/view/table_view.h"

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

bool OpenTable(AppDriver& driver, std::string_view sheet) {
  RegisterTableSheets(driver.Runtime());
  driver.LoadScene(std::string(sheet));
  driver.Advance(2);  // the cards settle and the player's turn is marked
  return driver.Runtime().FindFirst<TableView>() != nullptr;
}

// Taps a card of the player's hand where no neighbour covers it.
bool TapHandCard(AppDriver& driver, std::string_view face) {
  TableView* view = driver.Runtime().FindFirst<TableView>();
  CardFanController* hand = view ? view->HandFan(view->Board()->CurrentPlayer()) : nullptr;
  if (!hand) return false;
  for (CardController* card : hand->Cards()) {
    if (card->Card().ToShortString() != face) continue;
    const float inset = 60 * driver.Runtime().DisplayScale();
    driver.Input().TapAt(card->GetNode().ScreenCenter() + Engine::Vec2{-inset, 0});
    driver.Advance(1);
    return true;
  }
  return false;
}

bool StageCards(AppDriver& driver, std::initializer_list<std::string_view> faces) {
  if (!OpenTable(driver, TableSheet::kMeld)) return false;
  for (std::string_view face : faces) {
    if (!TapHandCard(driver, face)) return false;
  }
  return true;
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
      // The table view, from the table sheets.
      {"table-draw", [](AppDriver& driver) { return OpenTable(driver, TableSheet::kDraw); }},
      {"table-melding",
       [](AppDriver& driver) {
         return StageCards(driver, {"3H", "4H", "5H"});
       }},
      {"table-layoff-pick",
       [](AppDriver& driver) {
         return StageCards(driver, {"KS"}) && driver.Tap("Meld") &&
                driver.Runtime().FindFirst<TableView>()->Mode() == GameView::GameViewMode::Layoff;
       }},
      {"table-joker-pick",
       [](AppDriver& driver) {
         return StageCards(driver, {"3H", "4H", "0J"}) && driver.Tap("Meld") &&
                driver.Runtime().FindFirst<TableView>()->Mode() == GameView::GameViewMode::Joker;
       }},
      {"table-three-seats",
       [](AppDriver& driver) { return OpenTable(driver, TableSheet::kThree); }},
      {"table-four-seats", [](AppDriver& driver) { return OpenTable(driver, TableSheet::kFour); }},
      {"table-dealer", [](AppDriver& driver) { return OpenTable(driver, TableSheet::kDealer); }},
      {"table-crowded", [](AppDriver& driver) { return OpenTable(driver, TableSheet::kCrowded); }},
  };
}

}  // namespace Testing
