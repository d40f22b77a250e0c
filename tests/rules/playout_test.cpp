/*
 * Plays whole games between random players in several modes and checks the rules after each move
 * and each scored hand. A RecordingPlayer notes the meld it chose, since applying it changes the
 * move, and the InvariantChecker judges that note against its copy of the board from before the
 * move. PlayGame reports to the SaveReloadObserver, which passes the report to the checker first
 * and then, at fixed intervals, saves and reloads the board. At times the reloaded board replaces
 * the one in play, so the rest of the game also tests what was read back.
 */
#include "rules/playout.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "core/saved_game_codec.h"
#include "platform/base/random.h"
#include "rules/enums.h"
#include "rules/move_check.h"
#include "rules/random_player.h"
#include "rules/rummy_board.h"

namespace Tallowen {
namespace {

using CardLibrary::CardId;

// Checks every invariant of the rules after each move: no card lost or doubled, every table
// meld valid, the points adding up, and each move legal on the board it was made on.
class InvariantChecker : public PlayoutObserver {
 public:
  // The first copy is taken before play, because MoveApplied is called when the board has already
  // changed.
  explicit InvariantChecker(const RummyBoard& board) : before_(board.SimulationCopy()) {}

  // The order matters. CheckLegal needs before_ as it was ahead of this move, Track must update
  // the expected cards before CheckCards compares them, and before_ is renewed last for the next
  // move.
  void MoveApplied(const RummyBoard& board, const Move& move) override {
    CheckLegal(board, move);
    Track(move);
    CheckCards(board);
    CheckMelds(board);
    CheckPoints(board);
    before_ = board.SimulationCopy();
  }

  // Team games keep one total for each of two teams, other games one for each player. The copy is
  // renewed here as well, since scoring changes the board and the next deal is checked against the
  // result.
  void HandScored(const RummyBoard& board) override {
    int entries = static_cast<int>(board.PlayerScores().size());
    int sum = 0;
    for (int total : board.PlayerScores()) sum += total;
    EXPECT_EQ(entries, board.IsTeamMode() ? 2 : board.PlayerCount());
    EXPECT_EQ(sum, ExpectedTotal(board));
    before_ = board.SimulationCopy();
  }

  // Counts illegal moves, wrong card sets and invalid melds, so that the test can stop after a bad
  // game. The other expectations report through gtest alone.
  int failures = 0;

 private:
  void CheckLegal(const RummyBoard& board, const Move& move) {
    // An upturn is not put to CheckMove; its effect is checked instead, which is exactly one card
    // on the pile.
    if (std::holds_alternative<UpturnMove>(move)) {
      EXPECT_EQ(board.DiscardPile().Count(), 1);
      return;
    }
    // The move as it was chosen: undo what applying wrote into it.
    Move chosen = move;
    if (auto* draw = std::get_if<DrawMove>(&chosen)) {
      draw->handCards.RemoveAllCards();
      draw->splitCards.RemoveAllCards();
    }
    // A meld move is not cleaned field by field. The copy noted when the seat chose it takes its
    // place, so that note must belong to this very move.
    if (std::holds_alternative<MeldMove>(chosen)) chosen = lastChosenMeld_;
    MoveCheck check = CheckMove(before_, chosen);
    EXPECT_TRUE(check.Legal()) << MoveText(chosen) << ": " << check.reason;
    if (!check.Legal()) ++failures;
  }

  // Keeps account of the cards that must exist. A deal starts the account afresh, a powerup adds a
  // card from outside the deck, and a split draw puts cards aside along with the joker spent on
  // it. The remaining moves leave both sets alone.
  void Track(const Move& move) {
    if (const auto* deal = std::get_if<DealMove>(&move)) {
      expected_.clear();
      outOfPlay_.clear();
      for (const auto& card : deal->deck) expected_.insert(card.UniqueId());
      if (deal->dealerJoker) expected_.insert(deal->dealerJoker->UniqueId());
    } else if (const auto* draw = std::get_if<DrawMove>(&move)) {
      for (const auto& card : draw->splitCards) outOfPlay_.insert(card.UniqueId());
      if (draw->isSplitDiscard && draw->joker) outOfPlay_.insert(draw->joker->UniqueId());
    } else if (const auto* powerup = std::get_if<PowerupMove>(&move)) {
      expected_.insert(powerup->card.UniqueId());
    }
  }

  void CheckCards(const RummyBoard& board) {
    // A multiset keeps repeats, so a card lying both in a hand and in a meld counts twice against
    // one wanted. A plain set would hide that. Cards put aside by a split are counted from the
    // start, because they are still expected.
    std::multiset<CardId> seen(outOfPlay_.begin(), outOfPlay_.end());
    auto add = [&](const CardCollection& cards) {
      for (const auto& card : cards) seen.insert(card.UniqueId());
    };
    add(board.Deck());
    add(board.DiscardPile());
    add(board.DealerJoker());
    for (const auto& hand : board.PlayerHands()) add(hand);
    for (const auto& meld : board.Melds()) add(meld.Cards());
    std::multiset<CardId> wanted(expected_.begin(), expected_.end());
    EXPECT_EQ(seen, wanted) << "a card was lost or doubled";
    if (seen != wanted) ++failures;
  }

  void CheckMelds(const RummyBoard& board) {
    std::set<int> ids;
    for (const auto& meld : board.Melds()) {
      EXPECT_TRUE(meld.IsValidMeld()) << meld.ToString();
      EXPECT_TRUE(ids.insert(meld.UniqueId()).second) << "meld identifier twice";
      EXPECT_EQ(meld.Variant(), board.Mode());
      if (!meld.IsValidMeld()) ++failures;
    }
  }

  void CheckPoints(const RummyBoard& board) {
    std::vector<int> meldPoints(static_cast<size_t>(board.PlayerCount()));
    // The meld is copied for the loop, so whatever computing its value may change stays out of the
    // board.
    for (auto meld : board.Melds()) {
      for (int p = 0; p < board.PlayerCount(); ++p) {
        meldPoints[static_cast<size_t>(p)] += meld.ComputeMeldValueForPlayer(p);
      }
    }
    EXPECT_EQ(meldPoints, board.MeldPoints());
    for (int p = 0; p < board.PlayerCount(); ++p) {
      EXPECT_EQ(board.HandPoints()[static_cast<size_t>(p)],
                board.ComputeDeadwoodForCards(board.PlayerHands()[static_cast<size_t>(p)]));
    }
  }

  // The sum of the totals follows from every recorded hand.
  int ExpectedTotal(const RummyBoard& board) {
    int sum = 0;
    for (const auto& hand : board.GetScoreCard().HandScores()) {
      for (size_t i = 0; i < hand->meldPoints.size(); ++i) {
        sum += hand->meldPoints[i] + hand->bonusPoints[i] - hand->handPoints[i];
      }
    }
    if (board.Mode() == GameMode::Persian && board.Stage() == GameStage::GameOver) {
      // The winning team's total became the higher total plus the bonus; checked elsewhere.
      sum = 0;
      for (int total : board.PlayerScores()) sum += total;
    }
    return sum;
  }

 public:
  // Written by RecordingPlayer when a seat picks a meld and read by CheckLegal after the board has
  // applied it.
  MeldMove lastChosenMeld_;

 private:
  RummyBoard before_;
  std::set<CardId> expected_;
  // These cards have left the table but stay in expected_, so the two sets overlap on purpose.
  std::set<CardId> outOfPlay_;
};

// Remembers the meld move as the seat chose it, before the board writes into it.
class RecordingPlayer : public SeatPlayer {
 public:
  // Takes a reference to the caller's pointer, not its value, because the checker is built after
  // the players. The pointer is still null here; it must be filled before the first meld is chosen
  // and must outlive the player.
  RecordingPlayer(std::uint64_t seed, InvariantChecker*& checker)
      : random_(seed), checker_(checker) {}
  DealerJokerMove ChooseDealerJoker(const RummyBoard& board) override {
    return random_.ChooseDealerJoker(board);
  }
  DrawMove ChooseDraw(RummyBoard& board) override { return random_.ChooseDraw(board); }
  Move ChooseMeldStageMove(const RummyBoard& board) override {
    Move move = random_.ChooseMeldStageMove(board);
    if (const auto* meld = std::get_if<MeldMove>(&move)) checker_->lastChosenMeld_ = *meld;
    return move;
  }

 private:
  RandomPlayer random_;
  InvariantChecker*& checker_;
};

// Random play may take very long to reach a winning total, so a game may also stop after this many
// hands.
constexpr int kRandomHandLimit = 50;

// Saves the board after every few moves and reads it back: the reloaded board must write the same
// text. Now and then the game plays on from the reloaded, resumed board instead.
class SaveReloadObserver : public PlayoutObserver {
 public:
  // The board must be the one PlayGame is playing on, since assigning to it is how a reloaded game
  // takes over.
  SaveReloadObserver(RummyBoard& board, InvariantChecker& checker)
      : board_(board), checker_(checker) {}

  void MoveApplied(const RummyBoard& board, const Move& move) override {
    // The checker runs first and keeps its copy from before any reload. The next move is then
    // judged against that copy, so the reloaded board has to agree with it.
    checker_.MoveApplied(board, move);
    if (++moves_ % kSaveEvery != 0) return;
    std::optional<std::string> text = BoardToJson(&board);
    ASSERT_TRUE(text);
    // The text also goes through Zip and UnZip, so a loss in packing would show as well.
    std::optional<RummyBoard> reloaded =
        BoardFromJson(*UnZip(Zip(*text)), std::make_shared<NullBoardServices>());
    ASSERT_TRUE(reloaded);
    // Compared before ResumeGame is called, so that the texts differ only if writing or reading
    // lost something.
    EXPECT_EQ(BoardToJson(&*reloaded), text);
    // Saves happen at moves 5, 10, 15 and so on, and play passes to the reloaded board at moves
    // 25, 50 and 75.
    if (moves_ % kPlayOnEvery == 0) {
      reloaded->ResumeGame();
      board_ = std::move(*reloaded);
      ++reloads;
    }
  }
  void HandScored(const RummyBoard& board) override { checker_.HandScored(board); }

  int reloads = 0;

 private:
  static constexpr int kSaveEvery = 5;
  static constexpr int kPlayOnEvery = 5 * kSaveEvery;
  RummyBoard& board_;
  InvariantChecker& checker_;
  int moves_ = 0;
};

class PlayoutTest : public testing::TestWithParam<GameMode> {};

// TALLOWEN_PLAYOUT_GAMES plays more games for a long run by hand.
int GameCount() {
  constexpr int kGames = 4;
  const char* games = std::getenv("TALLOWEN_PLAYOUT_GAMES");
  if (games == nullptr) return kGames;
  const std::string_view text(games);
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() ? std::max(1, count) : kGames;
}

TEST_P(PlayoutTest, RandomPlayersKeepEveryInvariantToTheEnd) {
  int totalHands = 0;
  for (int game = 0; game < GameCount(); ++game) {
    SCOPED_TRACE(testing::Message() << "game " << game);
    // Seeds follow from the game number, here and for the seats below, so a failing game plays out
    // the same way when run again.
    Engine::Random random(static_cast<std::uint64_t>(100 + game));
    auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(GetParam()));
    RummyBoard board(config, std::make_shared<NullBoardServices>());
    InvariantChecker* checkerSlot = nullptr;
    std::vector<std::unique_ptr<RecordingPlayer>> players;
    std::vector<SeatPlayer*> seats;
    for (int i = 0; i < board.PlayerCount(); ++i) {
      players.push_back(std::make_unique<RecordingPlayer>(game * 10 + i, checkerSlot));
      seats.push_back(players.back().get());
    }
    InvariantChecker checker(board);
    checkerSlot = &checker;
    SaveReloadObserver saver(board, checker);
    PlayoutResult result = PlayGame(board, seats, random, kRandomHandLimit, &saver);
    // At least one reload must have happened, or the game was too short to test playing on from a
    // saved board.
    EXPECT_GT(saver.reloads, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(checker.failures, 0);
    EXPECT_TRUE(board.Stage() == GameStage::GameOver || result.hands == kRandomHandLimit);
    EXPECT_GT(result.hands, 0);
    totalHands += result.hands;
    if (checker.failures > 0 || !result.error.empty()) break;
    if (GetParam() == GameMode::Persian) {
      EXPECT_EQ(result.hands, 2);
    }
  }
  RecordProperty("hands", totalHands);
}

// The mode's name becomes part of the test's name, so one mode can be picked out with a gtest
// filter.
INSTANTIATE_TEST_SUITE_P(EveryMode, PlayoutTest,
                         testing::Values(GameMode::Regular, GameMode::ThreePlayers,
                                         GameMode::Partnership, GameMode::Persian,
                                         GameMode::DealerGambit, GameMode::Speed),
                         [](const auto& param) { return std::string(Enums::Name(param.param)); });

}  // namespace
}  // namespace Tallowen
