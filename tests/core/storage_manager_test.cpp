/*
 * Tests StorageManager on a real preference store in a temporary folder. Values are set through
 * the static calls, and LocalData::Restart then forces them through the stored form, so a later
 * read shows what was really kept. Some tests write damaged text straight into the store or plant
 * values of the wrong kind, to check that one bad entry does not take the others with it.
 */
#include "core/storage_manager.h"

#include <gtest/gtest.h>

#include "core/local_data.h"
#include "core/saved_game_codec.h"
#include "platform/base/random.h"
#include "platform/storage/log_capture.h"
#include "rules/rummy_board.h"

namespace Tallowen {
namespace {

// The fixed seed makes the deal repeatable. Past the upturn card the board is in the middle of a
// hand, which gives the saved game something to restore.
RummyBoard DealtBoard(GameMode mode) {
  auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(mode));
  RummyBoard board(config, std::make_shared<NullBoardServices>());
  Engine::Random random(3);
  board.StartNewHand(random);
  board.DiscardUpturnCard();
  return board;
}

TEST(StorageManager, ValuesKeepTheirKindsAcrossARestart) {
  LocalData data;
  // Whole numbers are widened: a 16-bit 7 compares equal to a 64-bit 7 even before the restart,
  // while the text "7" stays a text.
  StorageManager::SetLocalValue("small", std::int16_t{7});
  StorageManager::SetLocalValue("text", "7");
  StorageManager::SetLocalValue("flag", true);
  StorageManager::SetLocalFlag("Shown", true);
  StorageManager::StatisticsObject()->insert_or_assign("StatisticType.Experience", "40");
  StorageManager::PlayfabObject()->insert_or_assign("Statistics",
                                                    WholeNumberMap{{"Experience", 5}});
  StorageManager::PlayfabObject()->insert_or_assign("Unlocks", TextList{"Expert.Id"});
  // The edits above go through map pointers and bypass SetLocalValue, so the manager is told of
  // them here, before the restart.
  StorageManager::AppStateUpdated();
  EXPECT_EQ(StorageManager::LocalValue("small"), Value(std::int64_t{7}));

  data.Restart();
  EXPECT_EQ(StorageManager::LocalValue("small"), Value(std::int64_t{7}));
  EXPECT_EQ(StorageManager::LocalValue("text"), Value("7"));
  EXPECT_EQ(StorageManager::LocalValue("flag"), Value(true));
  EXPECT_TRUE(StorageManager::LocalFlag("Shown"));
  EXPECT_FALSE(StorageManager::LocalFlag("NeverSet"));
  EXPECT_EQ(StorageManager::PlayfabObject()->at("Statistics"),
            Value(WholeNumberMap{{"Experience", 5}}));
  EXPECT_EQ(StorageManager::PlayfabObject()->at("Unlocks"), Value(TextList{"Expert.Id"}));
  EXPECT_EQ(StorageManager::StatisticsObject()->at("StatisticType.Experience"), Value("40"));
}

TEST(StorageManager, RemovingTheLastValueStoresAnEmptyText) {
  LocalData data;
  StorageManager::SetLocalValue("only", 1);
  // Setting nullopt is how a value is removed.
  StorageManager::SetLocalValue("only", std::nullopt);
  EXPECT_EQ(data.Store().GetString(StorageManager::kSettingsKey), "");
  data.Restart();
  EXPECT_FALSE(StorageManager::LocalValue("only"));
}

TEST(StorageManager, AFlagThatIsNotABooleanReadsFalse) {
  LocalData data;
  // All flags share one map under an ordinary key, which lets the test plant a wrong kind inside
  // the map and then in place of it.
  StorageManager::SetLocalValue(StorageManager::kFlagsKey, ValueMap{{"Odd", "yes"}});
  EXPECT_FALSE(StorageManager::LocalFlag("Odd"));
  StorageManager::SetLocalValue(StorageManager::kFlagsKey, "not a map");
  EXPECT_FALSE(StorageManager::LocalFlag("Odd"));
  // Setting a flag must replace the text with a new map, or the flag would be lost.
  StorageManager::SetLocalFlag("Odd", true);
  EXPECT_TRUE(StorageManager::LocalFlag("Odd"));
}

TEST(StorageManager, TheSavedGameSurvivesARestartAndGameOverClearsIt) {
  LocalData data;
  RummyBoard board = DealtBoard(GameMode::Persian);
  StorageManager::SaveGame(board);
  data.Restart();
  std::optional<RummyBoard> saved =
      StorageManager::SavedGame(std::make_shared<NullBoardServices>());
  ASSERT_TRUE(saved);
  // Boards are compared through their JSON, which covers what the saved form carries.
  EXPECT_EQ(BoardToJson(&*saved), BoardToJson(&board));
  EXPECT_EQ(StorageManager::SavedGameConfiguration()->variant, GameMode::Persian);

  board.ForfeitForPlayer(PlayerId::One, false);
  ASSERT_EQ(board.Stage(), GameStage::GameOver);
  // Saving a finished board stores no game and also clears the one saved earlier.
  StorageManager::SaveGame(board);
  data.Restart();
  EXPECT_FALSE(StorageManager::SavedGame(nullptr));
  EXPECT_EQ(data.Store().GetString(StorageManager::kSavedGameKey), "");
}

TEST(StorageManager, DamagedDataIsLoggedAndTheRestStays) {
  LocalData data;
  StorageManager::SetLocalValue("coinBalance", 900);
  StorageManager::SaveGame(DealtBoard(GameMode::Regular));
  // JSON cut off after its first member. It is written behind the manager's back, so it takes a
  // restart to be read. Settings and the saved game have keys of their own and survive.
  data.Store().SetString(StorageManager::LOCAL_APP_STATE_KEY, "{\"$type\":\"ValueMap\",");
  data.Restart();
  EXPECT_EQ(StorageManager::LocalValue("coinBalance"), Value(900));
  EXPECT_TRUE(StorageManager::SavedGame(nullptr));
  // The damaged state comes back as an empty map, not as a null pointer.
  EXPECT_TRUE(StorageManager::UnlocksObject()->empty());

  data.Store().SetString(StorageManager::kSavedGameKey, "bm90IGEgYm9hcmQ=");
  // Capturing starts before the restart, so a complaint made while loading counts as well as one
  // made by the read.
  Engine::LogCapture log;
  data.Restart();
  EXPECT_FALSE(StorageManager::SavedGame(nullptr));
  EXPECT_EQ(StorageManager::LocalValue("coinBalance"), Value(900));
  EXPECT_GE(log.Count("saved game"), 1);
}

TEST(StorageManager, AValueOfAnotherKindIsLoggedOnceAndReadsAsAbsent) {
  LocalData data;
  StorageManager::SetLocalValue("coinBalance", "900");
  StorageManager::SetLocalValue("name", 5);
  StorageManager::SetLocalValue("flags", ValueMap{{"Shown", Value("yes")}});
  Engine::LogCapture log;
  EXPECT_EQ(StorageManager::LocalWholeNumber("coinBalance"), std::nullopt);
  // The repeated read gives nothing again but adds no second log line. An absent value is not
  // logged at all.
  EXPECT_EQ(StorageManager::LocalWholeNumber("coinBalance"), std::nullopt);
  EXPECT_EQ(StorageManager::LocalText("name"), std::nullopt);
  EXPECT_EQ(StorageManager::LocalBoolean("absent"), std::nullopt);
  EXPECT_FALSE(StorageManager::LocalFlag("Shown"));
  EXPECT_EQ(log.Count("coinBalance is not a whole number"), 1);
  EXPECT_EQ(log.Count("name is not a text"), 1);
  EXPECT_EQ(log.Count("Shown is not a boolean"), 1);
  EXPECT_EQ(log.Count("absent"), 0);
  // The mismatch leaves the value in place: it can still be read as the text it is.
  EXPECT_EQ(StorageManager::LocalText("coinBalance"), "900");
}

TEST(StorageManager, ALaterManagerStaysInert) {
  LocalData data;
  StorageManager::SetLocalValue("kept", 1);
  // Built while the first manager is alive, so it does not take over, and both static calls around
  // it reach the first.
  StorageManager second(data.Store());
  StorageManager::SetLocalValue("other", 2);
  EXPECT_EQ(StorageManager::LocalValue("kept"), Value(1));
  EXPECT_NE(StorageManager::Shared(), &second);
}

// No LocalData here, so this also depends on managers from earlier tests having given up their
// place when destroyed. The write must do nothing, and the map pointer is null where a running
// manager would give a map.
TEST(StorageManager, WithoutAManagerReadsGiveNothing) {
  EXPECT_FALSE(StorageManager::LocalValue("any"));
  EXPECT_FALSE(StorageManager::LocalFlag("any"));
  StorageManager::SetLocalValue("any", 1);
  EXPECT_EQ(StorageManager::UnlocksObject(), nullptr);
}

}  // namespace
}  // namespace Tallowen
