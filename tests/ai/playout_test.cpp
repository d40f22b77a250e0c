// Seeded games between computer seats in every mode at every difficulty, checking the rules'
// invariants after every move.
#include "rules/playout.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <set>
#include <string_view>
#include <system_error>

#include "ai/computer_seat.h"
#include "ai/counting_board_services.h"
#include "platform/base/random.h"
#include "rules/enums.h"
#include "rules/move_check.h"

namespace Tallowen {
namespace {

using CardLibrary::CardId;

// A computer seat whose every move must pass the rules' legality check before it is applied.
class CheckedSeat : public SeatPlayer {
 public:
  CheckedSeat(RummyBoard& board, Difficulty difficulty, std::uint32_t seed)
      : seat_(board, difficulty, seed) {}

  DealerJokerMove ChooseDealerJoker(const RummyBoard& board) override {
    return Checked(board, seat_.ChooseDealerJoker(board));
  }
  DrawMove ChooseDraw(RummyBoard& board) override {
    return Checked(board, seat_.ChooseDraw(board));
  }
  Move ChooseMeldStageMove(const RummyBoard& board) override {
    return Checked(board, seat_.ChooseMeldStageMove(board));
  }

  int illegal = 0;

 private:
  // Tests the move against the board as it stands before the move, then passes it on unchanged. An
  // illegal move is still returned, so the caller gets its move and the test reads the count
  // afterwards. T keeps the concrete move type that each override has to return.
  template <class T>
  T Checked(const RummyBoard& board, T move) {
    MoveCheck check = CheckMove(board, Move(move));
    EXPECT_TRUE(check.Legal()) << MoveText(Move(move)) << ": " << check.reason;
    if (!check.Legal()) ++illegal;
    return move;
  }

  ComputerSeat seat_;
};

// After each move: no card lost or doubled, every table meld valid, the points adding up.
class Invariants : public PlayoutObserver {
 public:
  void MoveApplied(const RummyBoard& board, const Move& move) override {
    // A deal starts the bookkeeping afresh: its deck, plus the dealer's joker if there is one,
    // gives the ids that must all be found after each later move.
    if (const auto* deal = std::get_if<DealMove>(&move)) {
      expected_.clear();
      outOfPlay_.clear();
      for (const auto& card : deal->deck) expected_.insert(card.UniqueId());
      if (deal->dealerJoker) expected_.insert(deal->dealerJoker->UniqueId());
    } else if (const auto* draw = std::get_if<DrawMove>(&move)) {
      // Cards split off by a draw are remembered here, as the places searched below no longer hold
      // them and the comparison would report them lost.
      for (const auto& card : draw->splitCards) outOfPlay_.insert(card.UniqueId());
      if (draw->isSplitDiscard && draw->joker) outOfPlay_.insert(draw->joker->UniqueId());
    }
    // A multiset keeps duplicates: a card in both a hand and the pile gives two entries against
    // one expected, which a set would hide.
    std::multiset<CardId> seen(outOfPlay_.begin(), outOfPlay_.end());
    auto add = [&](const CardCollection& cards) {
      for (const auto& card : cards) seen.insert(card.UniqueId());
    };
    add(board.Deck());
    add(board.DiscardPile());
    add(board.DealerJoker());
    for (const auto& hand : board.PlayerHands()) add(hand);
    for (const auto& meld : board.Melds()) add(meld.Cards());
    if (seen != std::multiset<CardId>(expected_.begin(), expected_.end())) {
      ADD_FAILURE() << "a card was lost or doubled after " << MoveText(move);
      ++failures;
    }
    // The points are summed afresh, asking each table meld for each player's share, and must equal
    // the board's own figures.
    std::vector<int> meldPoints(static_cast<size_t>(board.PlayerCount()));
    for (auto meld : board.Melds()) {
      if (!meld.IsValidMeld()) {
        ADD_FAILURE() << "invalid table meld " << meld.ToString();
        ++failures;
      }
      for (int p = 0; p < board.PlayerCount(); ++p) {
        meldPoints[static_cast<size_t>(p)] += meld.ComputeMeldValueForPlayer(p);
      }
    }
    EXPECT_EQ(meldPoints, board.MeldPoints());
    for (int p = 0; p < board.PlayerCount(); ++p) {
      // A mismatch here or in the meld points is reported through gtest alone and does not raise
      // the failures count.
      EXPECT_EQ(board.HandPoints()[static_cast<size_t>(p)],
                board.ComputeDeadwoodForCards(board.PlayerHands()[static_cast<size_t>(p)]));
    }
  }

  void HandScored(const RummyBoard& board) override {
    // Compares sums over the whole table, not player by player. A hand with 40 in melds, a bonus
    // of 25 and 15 left in hand adds 40 + 25 - 15 = 50 to the expected sum.
    int sum = 0;
    for (int total : board.PlayerScores()) sum += total;
    int expected = 0;
    for (const auto& hand : board.GetScoreCard().HandScores()) {
      for (size_t i = 0; i < hand->meldPoints.size(); ++i) {
        expected += hand->meldPoints[i] + hand->bonusPoints[i] - hand->handPoints[i];
      }
    }
    // The Persian game's end adds the winners' bonus to the totals alone.
    if (board.Mode() != GameMode::Persian || board.Stage() != GameStage::GameOver) {
      EXPECT_EQ(sum, expected);
    }
  }

  int failures = 0;

 private:
  std::set<CardId> expected_;
  std::set<CardId> outOfPlay_;
};

struct Table {
  GameMode mode;
  Difficulty difficulty;
};

void PrintTo(const Table& table, std::ostream* out) {
  *out << Enums::Name(table.mode) << " at " << Enums::Name(table.difficulty);
}

class ComputerPlayout : public testing::TestWithParam<Table> {};

// TALLOWEN_PLAYOUT_GAMES plays more games for a long run by hand.
int GameCount() {
  constexpr int kGames = 4;
  const char* games = std::getenv("TALLOWEN_PLAYOUT_GAMES");
  if (games == nullptr) return kGames;
  const std::string_view text(games);
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // The whole text must be a number: 12 gives 12, while 12x, an empty text or a value too large
  // for int gives the default of 4. Zero and negative numbers become 1, so at least one game is
  // played.
  return error == std::errc() && end == text.data() + text.size() ? std::max(1, count) : kGames;
}

TEST_P(ComputerPlayout, EveryMoveIsLegalAndTheGameEnds) {
  // Far more hands than any game of computer seats needs.
  constexpr int kHandLimit = 400;
  auto [mode, difficulty] = GetParam();
  int hands = 0;
  for (int game = 0; game < GameCount(); ++game) {
    SCOPED_TRACE(testing::Message() << "game " << game);
    // The seed comes from the difficulty and the game number alone, so a failing game can be
    // replayed, and every mode runs on the same seeds.
    auto seed = static_cast<std::uint32_t>(1000 * static_cast<int>(difficulty) + game);
    Engine::Random random(seed);
    auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(mode));
    RummyBoard board(config, std::make_shared<CountingBoardServices>());
    // Seat One plays at the difficulty under test, the others one step weaker or Easy.
    std::vector<std::unique_ptr<CheckedSeat>> players;
    // These pointers only borrow: players owns the seats and must outlive PlayGame. Each seat sits
    // on the heap, so its address holds while the vector grows.
    std::vector<SeatPlayer*> seats;
    for (int i = 0; i < board.PlayerCount(); ++i) {
      Difficulty strength =
          i == 0 ? difficulty
                 : static_cast<Difficulty>(std::max(0, static_cast<int>(difficulty) - 1));
      // The factor 8 leaves room for eight seats before the seeds of two games meet: seed 3 gives
      // 24 and 25 to its first two seats, and seed 4 starts at 32.
      players.push_back(
          std::make_unique<CheckedSeat>(board, strength, seed * 8 + static_cast<std::uint32_t>(i)));
      seats.push_back(players.back().get());
    }
    Invariants invariants;
    PlayoutResult result = PlayGame(board, seats, random, kHandLimit, &invariants);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(board.Stage(), GameStage::GameOver) << "after " << result.hands << " hands";
    EXPECT_EQ(invariants.failures, 0);
    for (const auto& player : players) EXPECT_EQ(player->illegal, 0);
    hands += result.hands;
    // Ends the run at the first bad game, whose number is in the trace.
    if (HasFailure()) break;
  }
  RecordProperty("hands", hands);
}

// Six modes by four difficulties give 24 tables, each run as a test of its own.
std::vector<Table> EveryTable() {
  std::vector<Table> tables;
  for (auto mode : {GameMode::Regular, GameMode::ThreePlayers, GameMode::Partnership,
                    GameMode::Persian, GameMode::DealerGambit, GameMode::Speed}) {
    for (auto difficulty :
         {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::Expert}) {
      tables.push_back({mode, difficulty});
    }
  }
  return tables;
}

// gtest builds the test names from this suffix, so it must be unique for each table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryModeAndDifficulty, ComputerPlayout, testing::ValuesIn(EveryTable()),
                         [](const auto& param) {
                           return std::string(Enums::Name(param.param.mode)) +
                                  std::string(Enums::Name(param.param.difficulty));
                         });

}  // namespace
}  // namespace Tallowen
