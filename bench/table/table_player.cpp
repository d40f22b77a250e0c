#include "table_player.h"

#include <fmt/format.h>

#include "app/scenes.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "menus/game_type_options.h"
#include "menus/main_menu_script.h"
#include "menus/menu_scenes.h"
#include "menus/mode_names.h"
#include "platform/scene/button.h"
#include "platform/scene/driver.h"
#include "platform/scene/runtime.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "table/scene/game_scene_script.h"

namespace Bench {
namespace {

Testing::AppDriver::Options DriverOptions(const TablePlayer::Options& options) {
  Testing::AppDriver::Options driver;
  driver.width = options.width;
  driver.height = options.height;
  driver.seed = options.seed;
  driver.application = true;
  driver.dataFolder = options.dataFolder;
  return driver;
}

// The buttons that move a table's dialogs on, in the order a player would look for them.
// "Decline" turns down the video that would double the experience at game over (Continue would
// only bring the offer back); the review and follow prompts are put off or declined.
constexpr const char* kDialogButtons[] = {"Decline",  "LaterButton", "NoThanksButton",
                                          "Continue", "Next",        "Play",
                                          "Done",     "UseJoker",    "Wild"};
// The ways out of what may lie over the main menu's carousel at its start.
constexpr const char* kMenuDialogButtons[] = {"Close", "CancelButton", "LaterButton",
                                              "NoThanksButton"};

}  // namespace

TablePlayer::TablePlayer(const Options& options)
    : app_(DriverOptions(options)), hands_(app_, static_cast<std::uint32_t>(options.seed) + 16) {}

void TablePlayer::StartProgram() {
  app_.LoadScene(Scenes::kFirstScene);
  app_.Advance(1.0);
}

bool TablePlayer::AtMainMenu() {
  return app_.Runtime().SceneName() == MenuScenes::kMainMenu;
}

bool TablePlayer::PrepareProfile() {
  StartProgram();
  for (Tallowen::UnlockType unlock :
       {Tallowen::UnlockType::Expert, Tallowen::UnlockType::ThreePlayers,
        Tallowen::UnlockType::Partnership, Tallowen::UnlockType::Persian,
        Tallowen::UnlockType::DealerGambit, Tallowen::UnlockType::Speed}) {
    CurrencyManager::AddCurrency(5000, false);
    if (!CurrencyManager::UnlockPurchase(unlock, false)) return false;
  }
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  return Restart();
}

bool TablePlayer::Restart() {
  app_.Restart();
  StartProgram();
  return AtMainMenu();
}

bool TablePlayer::TapShown(std::string_view name) {
  // Dialogs stack: the button a person sees is the one the hit test finds on top.
  for (Engine::Button* button : app_.Runtime().FindAll<Engine::Button>()) {
    Engine::Node& node = button->GetNode();
    if (node.Name() != name || !app_.Input().IsShown(node)) continue;
    Engine::Node* hit = app_.Runtime().HitTest(node.ScreenCenter());
    while (hit && hit != &node) hit = hit->Parent();
    if (!hit) continue;
    app_.Input().Tap(node);
    app_.Frame();
    return true;
  }
  return false;
}

bool TablePlayer::TapMenuCard(const std::string& name) {
  auto* options = app_.Runtime().FindFirst<GameTypeOptions>();
  for (int swipe = 0; swipe < 12; ++swipe) {
    if (app_.Tap(name)) {
      app_.Advance(1.0);
      return true;
    }
    if (!options || !options->Content()) return false;
    // Right to left through the cards, then back from the start.
    const float dx = swipe < 6 ? -500.0f : 500.0f;
    app_.Input().Drag(*options->Content(), {dx, 0});
    app_.Advance(1.0);
  }
  return false;
}

bool TablePlayer::CarouselShown() {
  auto* options = app_.Runtime().FindFirst<GameTypeOptions>();
  if (!AtMainMenu() || !options || !options->Content()) return false;
  if (!app_.Input().IsShown(*options->Content())) return false;
  // Nothing lies over it: a dialog's shade would take the hit.
  Engine::Node* top = app_.Runtime().HitTest(options->GetNode().ScreenCenter());
  for (Engine::Node* hit = top; hit; hit = hit->Parent()) {
    if (hit == &options->GetNode()) return true;
  }
  return top == nullptr;
}

bool TablePlayer::CloseMenuDialogs() {
  for (int i = 0; i < 10 && !CarouselShown(); ++i) {
    for (const char* name : kMenuDialogButtons) {
      if (TapShown(name)) break;
    }
    app_.Advance(1.0);
  }
  return CarouselShown();
}

bool TablePlayer::StartGame(Tallowen::GameMode mode, Tallowen::Difficulty difficulty) {
  if (!CloseMenuDialogs()) return false;
  if (!TapMenuCard(std::string(Tallowen::Enums::Name(mode)) + "Card")) return false;
  // A card that offers a saved game resumes it without asking for a difficulty. Otherwise the
  // table comes after the scene change, and after an ad when one is due.
  if (!Script()) {
    if (!app_.Tap(MenuWords::DifficultyName(difficulty))) return false;
    constexpr double kStep = 0.5;
    const auto steps = static_cast<int>(Testing::AppDriver::kTransitionWithAdSeconds / kStep);
    for (int step = 0; step < steps && !Script(); ++step) app_.Advance(kStep);
  }
  for (int i = 0; i < 600 && Script() && !Board(); ++i) app_.Frame();
  return Board() != nullptr;
}

bool TablePlayer::Step() {
  if (hands_.CanMove()) return hands_.PlayMove();
  for (const char* name : kDialogButtons) {
    if (TapShown(name)) return true;
  }
  app_.Advance(0.1);
  return true;
}

bool TablePlayer::AtGameOver() const {
  return app_.Find("GameOverScene") != nullptr;
}

GameSceneScript* TablePlayer::Script() const {
  return Journeys::PlayerHands::Script(app_);
}

TableView* TablePlayer::View() const {
  return Journeys::PlayerHands::View(app_);
}

const Tallowen::RummyBoard* TablePlayer::Board() const {
  GameSceneScript* script = Script();
  return script ? script->Board() : nullptr;
}

std::string DescribeBoard(const Tallowen::RummyBoard& board) {
  int onTable = 0;
  for (const auto& meld : board.Melds()) onTable += meld.Count();
  return fmt::format("{} {}, seat {} to play, {} in the stock, {} melds of {} cards on the table",
                     Tallowen::Enums::Name(board.Mode()), Tallowen::Enums::Name(board.Stage()),
                     Tallowen::Enums::Name(board.CurrentPlayer()), board.Deck().Count(),
                     board.Melds().size(), onTable);
}

}  // namespace Bench
