#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "account/player_manager.h"
#include "core/board_records.h"
#include "core/known_cards_records.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/menu_scenes.h"
#include "menus/statistics_card.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"
#include "rules/rummy_board.h"
#include "table/scene/game_scene_script.h"

namespace Journeys {
namespace {

using Tallowen::GameStage;

class FirstStartTest : public JourneyTest {
 protected:
  // What the statistics dialog shows for games played at a difficulty.
  std::string GamesPlayedShown(const char* difficulty) const {
    Engine::Node* dialog = app_.Find("StatisticsDialog");
    Engine::Node* card = dialog ? dialog->FindDescendant(difficulty) : nullptr;
    Engine::Node* value = card ? card->Find("Games/Played/Value") : nullptr;
    auto* text = value ? value->GetComponent<Engine::Text>() : nullptr;
    return text ? text->GetText() : "(not shown)";
  }
};

// A first start played through: the welcome's tutorial game up to level 2, its coins paid once;
// a Medium game quit in mid-hand, resumed at the same position after a new start and finished;
// the statistics then count both games.
TEST_F(FirstStartTest, FromTheWelcomeThroughTheTutorialToAResumedMediumGame) {
  StartProgram();
  ASSERT_TRUE(app_.Find("WelcomeOptions"));
  ASSERT_EQ(PlayerManager::GetCurrentLevel(), 1);
  const auto coins = CurrencyManager::CurrentBalance();

  ASSERT_TRUE(TapAndSettle("TutorialButton", 1.5));
  ASSERT_TRUE(Board() || PlayUntil([this] { return Board() != nullptr; }));
  EXPECT_EQ(Board()->Config().type, Tallowen::GameType::Tutorial);
  ASSERT_TRUE(PlayUntil([this] { return AtGameOver(); }));
  ASSERT_TRUE(PlayUntil([this] { return AtMainMenu(); }));
  EXPECT_EQ(PlayerManager::GetCurrentLevel(), 2);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + PlayerManager::GetCoinsForLevel(2));
  RestartProgram();
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + PlayerManager::GetCoinsForLevel(2));
  EXPECT_FALSE(app_.Find("WelcomeOptions"));

  ASSERT_TRUE(StartGame(Tallowen::GameMode::Regular, Tallowen::Difficulty::Medium));
  const int before = hands_.Moves();
  ASSERT_TRUE(PlayUntil([&] {
    return hands_.Moves() >= before + 5 && hands_.CanMove() && Board()->Stage() == GameStage::Meld;
  }));
  EXPECT_EQ(Board()->Config().type, Tallowen::GameType::Single);
  EXPECT_EQ(Board()->Config().difficulty, Tallowen::Difficulty::Medium);
  const auto quit = Record(*Board());

  RestartProgram();
  // The mode's card now offers the saved game.
  ASSERT_TRUE(TapMenuCard("RegularCard"));
  ASSERT_TRUE(PlayUntil([this] { return hands_.CanMove(); }));
  EXPECT_EQ(Differences(quit, Record(*Board())), "");
  ASSERT_TRUE(PlayUntil([this] { return AtGameOver(); }));
  ASSERT_TRUE(PlayUntil([this] { return AtMainMenu(); }));

  ASSERT_TRUE(TapAndSettle("ShowStatistics"));
  EXPECT_EQ(GamesPlayedShown("Easy"), "1");  // the tutorial game
  EXPECT_EQ(GamesPlayedShown("Medium"), "1");
}

}  // namespace
}  // namespace Journeys
