#include <gtest/gtest.h>

#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/main_menu_script.h"
#include "menus/menu_scenes.h"
#include "platform/scene/image.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "table/scene/game_scene_script.h"

namespace Journeys {
namespace {

using Tallowen::Difficulty;
using Tallowen::GameMode;

struct ModeCase {
  GameMode mode;
  Difficulty difficulty;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << Tallowen::Enums::Name(c.mode) << " at " << Tallowen::Enums::Name(c.difficulty);
}

class WholeGameTest : public JourneyTest, public ::testing::WithParamInterface<ModeCase> {};

// From the main menu's card to the game-over screen by taps and drags alone, the table showing
// the board after every animation.
TEST_P(WholeGameTest, PlaysAWholeGameFromTheMenuToGameOver) {
  StartProgram();
  UnlockEverything();
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  RestartProgram();
  ASSERT_TRUE(StartGame(GetParam().mode, GetParam().difficulty));
  ASSERT_TRUE(PlayerHands::Script(app_)->Board() || PlayUntil([this] {
                return PlayerHands::Script(app_) && PlayerHands::Script(app_)->Board();
              }));
  EXPECT_EQ(PlayerHands::Script(app_)->Board()->Mode(), GetParam().mode);
  EXPECT_TRUE(PlayUntil([this] { return AtGameOver(); }));
  EXPECT_GT(checks_, 5);
  // Every chosen move was made on screen, none by the plain stand-in.
  EXPECT_EQ(hands_.Fallbacks(), 0) << hands_.Made();
}

// A panel that is not the table, over the stock and the pile but clear of the hand, stops the
// player's hands until it goes: they do not aim at what it covers, nor tap through it.
TEST_F(JourneyTest, TheHandsWaitWhileSomethingCoversTheTable) {
  StartProgram();
  UnlockEverything();
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  RestartProgram();
  ASSERT_TRUE(StartGame(GameMode::Speed, Difficulty::Easy));
  ASSERT_TRUE(PlayUntil([this] {
    const auto* script = PlayerHands::Script(app_);
    return hands_.CanMove() && script->Board()->Stage() == Tallowen::GameStage::Draw;
  }));
  const Tallowen::RummyBoard& board = *PlayerHands::Script(app_)->Board();
  const int stock = board.Deck().Count();

  Engine::Node* layer = app_.Runtime().Find("Canvas/Dialogs");
  ASSERT_TRUE(layer);
  Engine::Node& cover = layer->AddChild("Cover");
  cover.Stretch(0, 420, 0, 0);
  cover.AddComponent<Engine::Image>();
  app_.Frame();
  EXPECT_FALSE(hands_.CanMove());
  EXPECT_FALSE(hands_.PlayMove());
  app_.Advance(1.0);
  EXPECT_EQ(board.Deck().Count(), stock);
  EXPECT_EQ(board.Stage(), Tallowen::GameStage::Draw);

  cover.Destroy();
  app_.Frame();
  ASSERT_TRUE(hands_.CanMove());
  EXPECT_TRUE(hands_.PlayMove());
  EXPECT_TRUE(PlayUntil([&board] { return board.Stage() != Tallowen::GameStage::Draw; }));
}

// After a trip to the lobby and back, the table's side menu quits the program.
TEST_F(JourneyTest, TheTablesSideMenuQuitsAfterATripThroughTheLobby) {
  StartProgram();
  UnlockEverything();
  MarkIntroductionsSeen();
  CurrencyManager::SetCurrencyUnlocked(true);
  CurrencyManager::SetChips(1000);
  RestartProgram();
  ASSERT_TRUE(BackToCarousel());
  ASSERT_TRUE(TapMenuCard("GameTypeMenuCard"));
  ASSERT_TRUE(TapMenuCard("Bet0", Testing::AppDriver::kTransitionWithAdSeconds));
  ASSERT_EQ(app_.Runtime().SceneName(), MenuScenes::kOnlineLobby);
  ASSERT_TRUE(StartGame(GameMode::Regular, Difficulty::Easy));
  ASSERT_TRUE(TapAndSettle("MenuButton"));
  ASSERT_TRUE(TapShown("ExitButton"));
  app_.Frame();
  EXPECT_EQ(app_.Runtime().SceneName(), MenuScenes::kQuitting);
  EXPECT_TRUE(app_.Runtime().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeGameTest,
                         ::testing::Values(ModeCase{GameMode::Regular, Difficulty::Easy},
                                           ModeCase{GameMode::ThreePlayers, Difficulty::Medium},
                                           ModeCase{GameMode::Partnership, Difficulty::Hard},
                                           ModeCase{GameMode::Persian, Difficulty::Medium},
                                           ModeCase{GameMode::DealerGambit, Difficulty::Easy},
                                           ModeCase{GameMode::Speed, Difficulty::Expert}),
                         [](const ::testing::TestParamInfo<ModeCase>& param) {
                           return std::string(Tallowen::Enums::Name(param.param.mode));
                         });

}  // namespace
}  // namespace Journeys
