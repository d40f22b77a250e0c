#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/game_access_layer.h"
#include "core/storage_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/main_menu_script.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "table/view/table_view.h"

namespace Journeys {
namespace {

using Tallowen::GameMode;
using Tallowen::GameStage;

struct QuitCase {
  const char* name;
  GameMode mode;
  // Where the player quits, on the running program.
  std::function<bool(JourneyTest&)> reached;
};

void PrintTo(const QuitCase& c, std::ostream* out) {
  *out << c.name << " in " << Tallowen::Enums::Name(c.mode);
}

bool InStage(const JourneyTest& test, GameStage stage) {
  const Tallowen::RummyBoard* board = test.Board();
  return board && board->Stage() == stage;
}

class QuitAndResumeTest : public JourneyTest, public ::testing::WithParamInterface<QuitCase> {};

// Quitting at a stage and starting again by the menu's card brings the same position back.
TEST_P(QuitAndResumeTest, StartingAgainResumesThePosition) {
  const QuitCase& quit = GetParam();
  StartProgram();
  UnlockEverything();
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  RestartProgram();
  ASSERT_TRUE(StartGame(quit.mode, Tallowen::Difficulty::Medium));
  ASSERT_TRUE(PlayUntil([&] { return quit.reached(*this); }));
  const auto before = Record(*Board());
  const std::string stage = std::string(Tallowen::Enums::Name(Board()->Stage()));

  RestartProgram();
  // What was stored is the position at the quit.
  const std::optional<Tallowen::RummyBoard> saved =
      Tallowen::GameAccessLayer::SavedGame(Tallowen::GameType::Single, nullptr);
  ASSERT_TRUE(saved);
  EXPECT_EQ(Differences(before, Record(*saved)), "") << "quit in " << stage;
  // The table takes it up as it stands: the same hand, unless the next deal was still to come
  // (the controller then deals it at once); automatic steps such as the upturn may follow.
  ASSERT_TRUE(ResumeByCard(std::string(Tallowen::Enums::Name(quit.mode)) + "Card"));
  if (saved->Stage() != GameStage::Deal) {
    const auto resumed = Record(*Board());
    EXPECT_EQ(before["playerHands"], resumed["playerHands"]) << "quit in " << stage;
    EXPECT_EQ(before["melds"], resumed["melds"]) << "quit in " << stage;
  }
  // And the game goes on from there to its end.
  EXPECT_TRUE(PlayUntil([this] { return AtGameOver(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Stages, QuitAndResumeTest,
    ::testing::Values(
        // The board takes the deal at once; the deal's animation runs before the upturn.
        QuitCase{"Deal", GameMode::Regular,
                 [](JourneyTest& test) {
                   return InStage(test, GameStage::UpTurn) && PlayerHands::View(test.app_) &&
                          PlayerHands::View(test.app_)->IsAnimating();
                 }},
        QuitCase{"Draw", GameMode::Regular,
                 [](JourneyTest& test) {
                   return InStage(test, GameStage::Draw) && test.hands_.CanMove() &&
                          test.hands_.Moves() > 4;
                 }},
        QuitCase{"Meld", GameMode::Partnership,
                 [](JourneyTest& test) {
                   return InStage(test, GameStage::Meld) && test.hands_.CanMove() &&
                          test.hands_.Moves() > 4;
                 }},
        QuitCase{"MeldDiscard", GameMode::ThreePlayers,
                 [](JourneyTest& test) {
                   return InStage(test, GameStage::MeldDiscard) && test.hands_.CanMove();
                 }},
        QuitCase{"DealerSelect", GameMode::DealerGambit,
                 [](JourneyTest& test) { return InStage(test, GameStage::DealerSelect); }},
        QuitCase{"HandOver", GameMode::Regular,
                 [](JourneyTest& test) { return InStage(test, GameStage::HandOver); }},
        QuitCase{"ScoreCard", GameMode::Persian,
                 [](JourneyTest& test) { return test.app_.Find("ScoreCardScene") != nullptr; }}),
    [](const ::testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Journeys
