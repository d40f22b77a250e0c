/*
 * Checks how many leaderboard entries show before and after the player's own.
 */
#include "menus/leaderboard_menu_card.h"

#include <gtest/gtest.h>

namespace {

using Window = LeaderboardMenuCard::Window;

TEST(LeaderboardMenuCardTest, AtMostFiveEntriesShowAroundThePlayers) {
  struct Case {
    int count;
    int player;
    Window window;
  };
  // Of 12 entries, index 1 has one entry before it, so three follow: 1 + 3 + the player = 5.
  for (const Case& c :
       {Case{12, 0, {0, 4}}, Case{12, 11, {4, 0}}, Case{12, 6, {2, 2}}, Case{12, 1, {1, 3}},
        Case{12, 10, {3, 1}}, Case{3, 1, {1, 1}}, Case{5, 4, {4, 0}}, Case{1, 0, {0, 0}}}) {
    EXPECT_EQ(LeaderboardMenuCard::ScoreWindow(c.count, c.player), c.window)
        << c.count << " entries, the player at " << c.player;
  }
}

}  // namespace
