/*
 * Checks that the game type and difficulty picked in the menus go through the local store: with no
 * store, reads give Easy and writes do nothing, and with one the difficulty survives a restart.
 */
#include "core/stored_configuration.h"

#include <gtest/gtest.h>

#include "core/local_data.h"

namespace Tallowen {
namespace {

TEST(StoredConfigurationTest, TheMenusChoicesGoToTheStoreAndAStrayDifficultyReadsEasy) {
  EXPECT_EQ(StoredConfiguration::StoredDifficulty(), Difficulty::Easy);  // no storage manager
  StoredConfiguration::StoreGameType(GameType::Online);                  // and nothing to write to

  LocalData data;
  StoredConfiguration::StoreDifficulty(Difficulty::Hard);
  StoredConfiguration::StoreGameType(GameType::Tutorial);
  EXPECT_EQ(StoredConfiguration::StoredDifficulty(), Difficulty::Hard);
  EXPECT_EQ(data.Store().GetInt(kGameTypeKey), static_cast<int>(GameType::Tutorial));
  data.Restart();
  EXPECT_EQ(StoredConfiguration::StoredDifficulty(), Difficulty::Hard);

  // This overwrites the Hard stored above, so the Easy read next comes from rejecting 9, not from
  // an empty store.
  data.Store().SetInt(kDifficultyKey, 9);
  EXPECT_EQ(StoredConfiguration::StoredDifficulty(), Difficulty::Easy);
}

}  // namespace
}  // namespace Tallowen
