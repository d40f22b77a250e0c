/*
 * Checks the text in the score card's cells and the moment the card reports that it is done. A
 * test fills a BoardSpec, MakeBoard turns it into a board record and from that a RummyBoard, and
 * Open loads the board into a new card under the canvas and runs one frame. Rows are then read
 * back by node name through Row. The fixture's card and done outlast a single Open, so a test that
 * opens twice destroys the first card, and resets done if it counts again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/board_services.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "table/dialogs/score_card_scene.h"
#include "table_fixture.h"
#include "widgets/table_rows.h"

namespace TableTesting {
namespace {

using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::GameType;
using Tallowen::HandScore;
using Tallowen::PlayerId;
using Tallowen::RummyBoard;

// A hand's meld points, hand points and bonus for each entry.
HandScore Hand(std::vector<int> meld, std::vector<int> inHand, std::vector<int> bonus = {}) {
  // The entry count is read before meld is moved from; after the move the list could report a size
  // of 0.
  HandScore score(static_cast<int>(meld.size()));
  score.meldPoints = std::move(meld);
  score.handPoints = std::move(inHand);
  // An omitted bonus keeps what the constructor set up, instead of replacing it with a list that
  // has no entries.
  if (!bonus.empty()) score.bonusPoints = std::move(bonus);
  return score;
}

struct BoardSpec {
  GameMode mode = GameMode::Regular;
  GameType type = GameType::Single;
  std::vector<HandScore> hands;
  GameStage stage = GameStage::Deal;
  PlayerId winner = PlayerId::None;
  bool forfeit = false;
};

// Builds the board from a record rather than from played moves, so a test can set the stage, the
// winner and the scores directly. The configuration's player count must not exceed the four names.
RummyBoard MakeBoard(const BoardSpec& spec) {
  Tallowen::BoardRecord record;
  record.config = Tallowen::RummyConfiguration::Plain(spec.mode, spec.type);
  const int seats = record.config.playerCount;
  const char* names[] = {"Me", "West", "North", "East"};
  for (int i = 0; i < seats; ++i) {
    record.players.push_back({Tallowen::SeatAt(i), Tallowen::PlayerType::Computer, names[i]});
  }
  // These two modes score by team: the card gets two entries however many seats there are, so a
  // HandScore for them brings two numbers. In the other modes it brings one for each seat.
  const bool teams = spec.mode == GameMode::Partnership || spec.mode == GameMode::Persian;
  record.scoreCard = Tallowen::ScoreCard(teams ? 2 : seats);
  for (const HandScore& hand : spec.hands)
    record.scoreCard.RecordHandScore(hand, PlayerId::One, false);
  if (spec.winner != PlayerId::None) record.scoreCard.SetWinner(spec.winner);
  record.scoreCard.SetForfeit(spec.forfeit);
  record.stage = spec.stage;
  return RummyBoard::FromRecord(record, std::make_shared<Tallowen::RummyConfiguration>(),
                                std::make_shared<Tallowen::NullBoardServices>(), nullptr);
}

class ScoreCardTest : public TableTest {
 protected:
  ScoreCardScene* card = nullptr;
  int done = 0;

  // The board is a local that ends with this call, so the card has to take what it shows from it
  // before Open returns. The tests read the rows after that.
  ScoreCardScene& Open(const BoardSpec& spec) {
    RummyBoard board = MakeBoard(spec);
    card = &ScoreCardScene::Create(canvas, spec.mode);
    card->DialogDone.Bind([this] { ++done; });
    card->LoadGameProgress(board);
    driver.Frame();
    return *card;
  }
  // Row i's cells, from "Row1" on, or the header or the total.
  std::vector<std::string> Row(const std::string& name) {
    Node* row = driver.FindByName(name);
    EXPECT_NE(row, nullptr) << name;
    std::vector<std::string> cells;
    if (!row) return cells;
    // Reading stops at the first index without a cell, so the length of the result is the number
    // of columns. That is how comparing whole rows also proves that a two-seat card has no third
    // seat column.
    for (std::size_t i = 0;; ++i) {
      Engine::Text* cell = Widgets::RowCell(*row, i);
      if (!cell) break;
      cells.push_back(cell->GetText());
    }
    return cells;
  }
  using Cells = std::vector<std::string>;
};

TEST_F(ScoreCardTest, ShowsTheLastHandsThatFitAndTheTotals) {
  BoardSpec spec;
  // A cell is meld points minus hand points. Hand 8 has h = 7: 17 - 5 = 12 for Me and 20 - 14 = 6
  // for West. Hand 14 has h = 13: 23 - 5 = 18 and 20 - 26 = -6.
  for (int h = 0; h < 14; ++h) spec.hands.push_back(Hand({10 + h, 20}, {5, 2 * h}));
  Open(spec);
  EXPECT_EQ(Row("Header"), (Cells{"Hand", "Me", "West"}));
  // Seven rows: hands 8 to 14.
  EXPECT_EQ(Row("Row1"), (Cells{"8", "12", "6"}));
  EXPECT_EQ(Row("Row7"), (Cells{"14", "18", "-6"}));
  // The totals cover all 14 hands, including the seven that have no row: 161 for Me and 98 for
  // West.
  int me = 0, west = 0;
  for (int h = 0; h < 14; ++h) {
    me += 10 + h - 5;
    west += 20 - 2 * h;
  }
  EXPECT_EQ(Row("Total"), (Cells{"Total", std::to_string(me), std::to_string(west)}));
}

TEST_F(ScoreCardTest, ThreeSeatsFillAThirdColumnAndTwoSeatsHaveNone) {
  BoardSpec three;
  three.mode = GameMode::ThreePlayers;
  three.hands = {Hand({30, 0, 12}, {0, 14, 3})};
  Open(three);
  EXPECT_EQ(Row("Header"), (Cells{"Hand", "Me", "West", "North"}));
  EXPECT_EQ(Row("Row1"), (Cells{"1", "30", "-14", "9"}));
  // A row without a hand still has its cells, one per column, with empty text.
  EXPECT_EQ(Row("Row2"), (Cells{"", "", "", ""}));
  EXPECT_EQ(Row("Total"), (Cells{"Total", "30", "-14", "9"}));
  // Both cards use the same row names, so the first must be gone, with a frame run, before Row can
  // be trusted to find the second card's nodes.
  card->GetNode().Destroy();
  driver.Frame();

  BoardSpec two;
  two.hands = {Hand({30, 10}, {0, 14})};
  Open(two);
  EXPECT_EQ(Row("Row1"), (Cells{"1", "30", "-4"}));
}

// The Persian card: a bonus row after a hand that a team went out of, and the winners' 50 one row
// apart at the end, unless the game was forfeited and nobody got it.
struct PersianCase {
  const char* name;
  bool forfeit;
  PlayerId winner;
  // Expected cells from Row1 down. Rows below the last one listed are not checked.
  std::vector<std::vector<std::string>> rows;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PersianCase.
void PrintTo(const PersianCase& c, std::ostream* out) {
  *out << c.name << ": seat " << Tallowen::Enums::Name(c.winner) << " won"
       << (c.forfeit ? " by a forfeit" : "");
}

class PersianCardTest : public ScoreCardTest, public ::testing::WithParamInterface<PersianCase> {};

TEST_P(PersianCardTest, BonusRows) {
  const PersianCase& c = GetParam();
  BoardSpec spec;
  spec.mode = GameMode::Persian;
  // Hand 1 gives 60 - 0 = 60 and 20 - 35 = -15, hand 2 gives 15 - 22 = -7 and 80 - 0 = 80. The
  // bonus stays out of these cells and gets its own row, where a 0 shows as empty text.
  spec.hands = {Hand({60, 20}, {0, 35}, {25, 0}), Hand({15, 80}, {22, 0}, {0, 25})};
  spec.stage = GameStage::GameOver;
  spec.winner = c.winner;
  spec.forfeit = c.forfeit;
  Open(spec);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(Row("Row" + std::to_string(i + 1)), c.rows[i]) << "row " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Persian, PersianCardTest,
                         ::testing::Values(PersianCase{"TheyWon",
                                                       false,
                                                       PlayerId::Two,
                                                       {{"1", "60", "-15"},
                                                        {"bonus", "25", ""},
                                                        {"2", "-7", "80"},
                                                        {"bonus", "", "25"},
                                                        {"", "", ""},
                                                        {"bonus", "", "50"},
                                                        {"", "", ""}}},
                                           PersianCase{"WeWon",
                                                       false,
                                                       PlayerId::One,
                                                       {{"1", "60", "-15"},
                                                        {"bonus", "25", ""},
                                                        {"2", "-7", "80"},
                                                        {"bonus", "", "25"},
                                                        {"", "", ""},
                                                        {"bonus", "50", ""}}},
                                           PersianCase{"Forfeited",
                                                       true,
                                                       PlayerId::Two,
                                                       {{"1", "60", "-15"},
                                                        {"bonus", "25", ""},
                                                        {"2", "-7", "80"},
                                                        {"bonus", "", "25"},
                                                        {"", "", ""},
                                                        {"", "", ""}}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScoreCardTest, AnOnlineCardContinuesByItselfAndAnOfflineOneWaits) {
  BoardSpec offline;
  offline.hands = {Hand({30, 10}, {0, 14})};
  Open(offline);
  driver.Advance(ScoreCardScene::kAutomaticContinueSeconds + 2);
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(driver.Tap(*driver.FindByName("Continue")));
  driver.Advance(1);
  EXPECT_EQ(done, 1);
  card->GetNode().Destroy();
  driver.Frame();

  // A copy that differs only in its type, so the hand played cannot account for the different
  // behaviour.
  BoardSpec online = offline;
  online.type = GameType::Online;
  done = 0;
  Open(online);
  EXPECT_TRUE(card->AutomaticContinueActive());
  // One second short of the limit nothing may have happened; two more seconds pass it by one.
  driver.Advance(ScoreCardScene::kAutomaticContinueSeconds - 1);
  EXPECT_EQ(done, 0);
  driver.Advance(2);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace TableTesting
