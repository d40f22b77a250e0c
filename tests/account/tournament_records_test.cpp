/*
 * Feeds literal prize texts, JSON results and JSON prize tables to the parsers and compares the
 * fields that come out, then formats the time left until a reset. A bad prize falls back to
 * default values, while a result without its rank or prize is refused whole. The tests share no
 * state: they parse literals or fill a record by hand.
 */
#include "account/tournament_records.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/services/backend_client.h"

namespace Tallowen {
namespace {

using namespace std::chrono;

TEST(TournamentRecordsTest, PrizeAndResultTexts) {
  struct Case {
    const char* text;
    PrizeType type;
    std::int32_t quantity;
  };
  // Type and quantity are read separately: "JK:3" keeps its 3 under an unknown code, and "CO:lots"
  // keeps Coins with 0. Too few or too many colons lose both.
  for (const Case& c :
       {Case{"CO:5000", PrizeType::Coins, 5000}, Case{"CH:200", PrizeType::Chips, 200},
        Case{"XP:100", PrizeType::Experience, 100}, Case{"CO5000", PrizeType::None, 0},
        Case{"CO:5:0", PrizeType::None, 0}, Case{"JK:3", PrizeType::None, 3},
        Case{"CO:lots", PrizeType::Coins, 0}, Case{"", PrizeType::None, 0}}) {
    TournamentPrize prize = TournamentPrize::FromText(c.text);
    EXPECT_EQ(prize.type, c.type) << c.text;
    EXPECT_EQ(prize.quantity, c.quantity) << c.text;
  }

  // The malformed last entry, "CO5000", must neither fail the result nor add to the 5000 coins.
  auto result = TournamentResult::FromText(
      R"({"rank": "3", "prize": "CO:5000,CH:200,XP:100,CO5000", "rewarded": "false"})");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->rank, 3);
  EXPECT_FALSE(result->rewarded);
  EXPECT_EQ(result->Coins(), 5000);
  EXPECT_EQ(result->Chips(), 200);
  // Without "rewarded" the prize counts as given; only "true" itself says so otherwise.
  EXPECT_TRUE(TournamentResult::FromText(R"({"rank": "3", "prize": "CO:1"})")->rewarded);
  EXPECT_FALSE(
      TournamentResult::FromText(R"({"rank": "3", "prize": "", "rewarded": "yes"})")->rewarded);
  for (const char* bad : {"[1]", "not json", R"({"prize": "CO:1"})", R"({"rank": "1"})"}) {
    EXPECT_FALSE(TournamentResult::FromText(bad)) << bad;
  }
}

TEST(TournamentRecordsTest, PrizeRowsAndTheCountdown) {
  // Six elements give five rows, because the bare 7 is not an object and is dropped.
  auto rows = TournamentPrizeRow::ListFromText(
      R"([{"min": 1, "max": 1, "coins": 10000}, {"min": 2, "max": 3}, {"min": 4, "max": 10},
          {"min": 11, "max": 22}, {"min": 101, "max": 112}, 7])");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 5u);
  EXPECT_EQ((*rows)[0].coins, 10000);
  EXPECT_EQ((*rows)[0].chips, 0);
  EXPECT_EQ((*rows)[0].PositionText(), "1st Place");
  EXPECT_EQ((*rows)[1].PositionText(), "2nd - 3rd");
  EXPECT_EQ((*rows)[2].PositionText(), "4th - 10th");
  EXPECT_EQ((*rows)[3].PositionText(), "11th - 22th");
  EXPECT_FALSE(TournamentPrizeRow::ListFromText("{}"));

  // A fixed time passed in as now keeps the expected texts independent of the real clock.
  const system_clock::time_point now = sys_days{year{2024} / January / 3};
  struct Case {
    seconds left;
    const char* text;
  };
  for (const Case& c :
       {Case{days(2) + hours(3) + minutes(4) + seconds(5), "2d:03:04:05"},
        Case{days(9) + hours(1), "2d:01:00:00"}, Case{hours(5) + seconds(6), "05:00:06"},
        Case{seconds(0), "00:00:00"}, Case{-hours(30), "00:00:00"}}) {
    TournamentDefinition board;
    board.nextReset = now + c.left;
    EXPECT_EQ(board.TimeLeftForReset(now), c.text) << c.left.count();
  }
}

}  // namespace
}  // namespace Tallowen
