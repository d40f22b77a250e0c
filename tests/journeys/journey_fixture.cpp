#include "journeys/journey_fixture.h"

#include <nlohmann/json.hpp>

#include "app/scenes.h"
#include "core/known_cards_records.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "menus/game_type_menu_card.h"
#include "menus/game_type_options.h"
#include "menus/main_menu_script.h"
#include "menus/menu_scenes.h"
#include "menus/mode_names.h"
#include "menus/network_lobby_scene.h"
#include "menus/online_game_variant_options.h"
#include "menus/online_menu_options.h"
#include "platform/scene/button.h"
#include "platform/scene/driver.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "table/scene/game_scene_script.h"
#include "table/table_checker.h"
#include "table/view/table_view.h"

namespace Journeys {
namespace {

template <class Carousel>
Engine::Node* Content(const Carousel* carousel) {
  return carousel ? carousel->Content() : nullptr;
}

}  // namespace

bool JourneyTest::AtMainMenu() {
  return app_.Runtime().SceneName() == MenuScenes::kMainMenu;
}

const Tallowen::RummyBoard* JourneyTest::Board() const {
  GameSceneScript* script = PlayerHands::Script(app_);
  return script ? script->Board() : nullptr;
}

Tallowen::BoardRecords::Json JourneyTest::Record(const Tallowen::RummyBoard& board) {
  Tallowen::KnownCardsRecords counters;
  return Tallowen::BoardRecords::WriteBoard(board, &counters);
}

std::string JourneyTest::Differences(Tallowen::BoardRecords::Json a,
                                     Tallowen::BoardRecords::Json b) {
  std::string names;
  for (auto* record : {&a, &b}) {
    for (auto& meld : (*record)["melds"]["$values"]) {
      if (meld["type"] == static_cast<int>(Tallowen::MeldType::Rank)) meld.erase("seriesSuit");
    }
  }
  for (const auto& [name, value] : a.items()) {
    if (name == "knownCards" || name == "drawMoves") continue;
    if (!b.contains(name) || b[name] != value) names += name + " ";
  }
  return names;
}

bool JourneyTest::ResumeByCard(const std::string& name) {
  if (!TapMenuCard(name, 0)) return false;
  for (int i = 0; i < 600 && !Board(); ++i) app_.Frame();
  return Board() != nullptr;
}

void JourneyTest::StartProgram() {
  app_.LoadScene(Scenes::kFirstScene);
  app_.Advance(1.0);
}

void JourneyTest::RestartProgram() {
  app_.Restart();
  StartProgram();
}

bool JourneyTest::TapAndSettle(std::string_view name, double seconds) {
  if (!app_.Tap(name)) return false;
  app_.Advance(seconds);
  return true;
}

Engine::Node* JourneyTest::ShownCarousel() {
  Engine::Runtime& runtime = app_.Runtime();
  // The lobby's list of modes and the online page lie over the main menu's carousel.
  for (Engine::Node* content : {Content(runtime.FindFirst<OnlineGameVariantOptions>()),
                                Content(runtime.FindFirst<OnlineMenuOptions>()),
                                Content(runtime.FindFirst<GameTypeOptions>())}) {
    if (content && app_.Input().IsShown(*content)) return content;
  }
  return nullptr;
}

bool JourneyTest::TapMenuCard(const std::string& name, double seconds) {
  for (int swipe = 0; swipe < 12; ++swipe) {
    if (TapAndSettle(name, seconds)) return true;
    Engine::Node* content = ShownCarousel();
    if (!content) return false;
    // Right to left through the cards, then back from the start.
    const float dx = swipe < 6 ? -500.0f : 500.0f;
    app_.Input().Drag(*content, {dx, 0});
    app_.Advance(1.0);
  }
  return false;
}

void JourneyTest::UnlockEverything() {
  for (Tallowen::UnlockType unlock :
       {Tallowen::UnlockType::Expert, Tallowen::UnlockType::ThreePlayers,
        Tallowen::UnlockType::Partnership, Tallowen::UnlockType::Persian,
        Tallowen::UnlockType::DealerGambit, Tallowen::UnlockType::Speed}) {
    CurrencyManager::AddCurrency(5000, false);
    ASSERT_TRUE(CurrencyManager::UnlockPurchase(unlock, false));
  }
}

void JourneyTest::MarkIntroductionsSeen() {
  for (const char* flag :
       {MainMenuScript::kMainTutorialFlag, GameTypeMenuCard::kSlotTutorialFlag,
        MainMenuScript::kOnlineTutorialFlag, NetworkLobbyScene::kDisplayedFTUEFlag,
        NetworkLobbyScene::kDisplayedOnlineInfoFlag}) {
    StorageManager::SetLocalFlag(flag, true);
  }
}

bool JourneyTest::CarouselShown() {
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

bool JourneyTest::BackToCarousel() {
  for (int i = 0; i < 10; ++i) {
    if (CarouselShown()) return true;
    // The way back a person takes: the top dialog's close, then the page's own way back (the
    // difficulty picker, the online page, the lobby).
    bool tapped = false;
    for (const char* name : {"Close", "CancelButton", "TutorialBackButton", "BackButton"}) {
      tapped = TapShown(name);
      if (tapped) break;
    }
    // The online page leads back by its single-player card.
    if (!tapped && app_.Runtime().FindFirst<OnlineMenuOptions>() != nullptr) {
      TapAndSettle("SingleMenuCard", 1.0);
    }
    app_.Advance(1.0);
  }
  return CarouselShown();
}

bool JourneyTest::StartGame(Tallowen::GameMode mode, Tallowen::Difficulty difficulty) {
  if (!BackToCarousel()) return false;
  if (!TapMenuCard(std::string(Tallowen::Enums::Name(mode)) + "Card")) return false;
  // A card that offers a saved game resumes it without asking for a difficulty.
  if (PlayerHands::Script(app_)) return true;
  // The table comes after the scene change, and after an ad when one is due.
  if (!TapAndSettle(MenuWords::DifficultyName(difficulty),
                    Testing::AppDriver::kTransitionWithAdSeconds)) {
    return false;
  }
  // A saved game of another mode: the player asked for a new game of this one.
  if (!PlayerHands::Script(app_) &&
      TapAndSettle("NewGameButton", Testing::AppDriver::kTransitionWithAdSeconds)) {
    app_.Advance(0.5);
  }
  return PlayerHands::Script(app_) != nullptr;
}

bool JourneyTest::TapShown(std::string_view name) {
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

bool JourneyTest::TapDialogButton() {
  // A store opened on the way (the joker button with no jokers left) is closed, buying nothing.
  if (app_.Find("SandboxPurchaseSheet") != nullptr && TapShown("CancelButton")) return true;
  if (app_.Find("StoreManager") != nullptr && (TapShown("PurchaseDone") || TapShown("Close"))) {
    return true;
  }
  // "Decline" turns down the video that would double the experience at game over; the offer
  // stands beside Continue, which would only bring it back. The review and follow prompts are
  // put off or declined.
  for (const char* name : {"Decline", "LaterButton", "NoThanksButton", "Continue", "Next", "Play",
                           "Done", "UseJoker", "Wild"}) {
    if (TapShown(name)) return true;
  }
  // The save-progress prompt after the tutorial is declined by closing it, and so are the
  // statistics and the table's side menu when they were left open over the game.
  for (const char* shown : {"PlayerProfileAlert", "StatisticsDialog", "GameMenuScene"}) {
    if (app_.Find(shown) != nullptr && TapShown("Close")) return true;
  }
  return false;
}

void JourneyTest::CheckTable() {
  TableView* view = PlayerHands::View(app_);
  GameSceneScript* script = PlayerHands::Script(app_);
  if (!view || !script || !view->Board() || script->MoveInProgress() || view->IsAnimating()) {
    return;
  }
  ++checks_;
  const bool settled = app_.Runtime().GetTweens().Count() == 0;
  EXPECT_TRUE(TableTesting::TableMatchesBoard(*view, *view->Board(), settled))
      << "after " << hands_.LastTry();
}

bool JourneyTest::PlayUntil(const std::function<bool()>& done, int limit) {
  // A failure of this run ends it; earlier ones do not.
  const ::testing::TestResult& result =
      *::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int failures = result.total_part_count();
  for (int step = 0; step < limit; ++step) {
    if (done()) return true;
    if (result.total_part_count() != failures) return false;
    // After every animation that has ended, the table shows the board.
    if (TableView* view = PlayerHands::View(app_)) {
      if (view != seenView_) {
        seenView_ = view;
        completed_ = view->GameViewMoveCompleted.Subscribe([this] { ++completions_; });
        seenCompletions_ = -1;
      }
      if (completions_ != seenCompletions_) {
        const int before = checks_;
        CheckTable();
        if (checks_ != before) seenCompletions_ = completions_;
      }
    }
    if (hands_.CanMove()) {
      if (BeforeMove()) continue;
      // A dialog that comes over the table in the middle of a move (a lost connection) stops
      // the player's hands, as it would stop a person's.
      if (!hands_.PlayMove() && hands_.CanMove()) {
        ADD_FAILURE() << "the player's hands could not move: " << hands_.LastTry();
        return false;
      }
      continue;
    }
    if (!TapDialogButton()) app_.Advance(0.1);
  }
  if (done()) return true;
  std::string shown;
  for (const std::string& text : app_.TextsShown()) shown += "\"" + text + "\" ";
  ADD_FAILURE() << "stuck in " << app_.Runtime().SceneName() << " showing " << shown;
  return false;
}

}  // namespace Journeys
