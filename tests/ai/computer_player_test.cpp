/*
 * Checks the computer opponent on small hand-built boards: the difficulty it takes, how it scores
 * and picks moves, and how its decisions run step by step. A test builds a board with MakeBoard or
 * MakeCounted and usually a player with PlayerAt. It then asks a single method for a score or
 * move, or lets RunToEnd carry a DrawDecision or MeldStageDecision through to its move. Where a
 * choice has a random part, it is repeated and the set or number of results is checked. Several
 * chosen moves also go through CheckMove, so they must be legal as well as well scored.
 */
#include "ai/computer_player.h"

#include <gtest/gtest.h>

#include <set>

#include "ai/decisions.h"
#include "ai/known_cards.h"
#include "ai/opponent_session.h"
#include "rules/fixtures.h"
#include "rules/move_check.h"
#include "rules/playout.h"

namespace Tallowen {
namespace {

using Testing::Held;
using Testing::MakeBoard;
using Testing::MeldOfHand;
using Testing::OnPile;
using Testing::Position;

// Leaves the split and joker fields at their defaults, which CheckJokerSplit may later fill in.
DrawMove Draw(PlayerId seat, DrawType type, const PlayingCard& card) {
  DrawMove draw;
  draw.player = seat;
  draw.drawType = type;
  draw.card = card;
  return draw;
}

// The position's board with running totals and a card counter.
RummyBoard MakeCounted(const Position& position, std::vector<int> totals = {},
                       std::unique_ptr<KnownCards> known = nullptr) {
  // The totals are written into the board's record and the counter is handed to FromRecord, so the
  // board is built twice: once from the position and once from the edited record.
  RummyBoard board = MakeBoard(position);
  BoardRecord record = board.ToRecord();
  // A short list leaves the remaining seats with their recorded scores; a list longer than
  // PlayerScores() would index past its end.
  for (size_t i = 0; i < totals.size(); ++i) record.scoreCard.PlayerScores()[i] = totals[i];
  if (!known) known = std::make_unique<KnownCards>(board.PlayerCount());
  RummyBoard made = RummyBoard::FromRecord(record, board.SharedConfig(),
                                           std::make_shared<NullBoardServices>(), std::move(known));
  made.RefreshHandPoints();
  return made;
}

// Level 0 keeps the given difficulty, as the first case of DifficultyFollowsTheLevel shows. The
// strength is set before UpdateDifficulty, which chooses from it. The seed is 1 unless a test
// passes another, so random choices repeat from run to run.
ComputerPlayer PlayerAt(RummyBoard& board, Difficulty difficulty, std::uint32_t seed = 1) {
  ComputerPlayer player(board, seed);
  player.SetStrength(ComputerPlayer::Strength{difficulty, 0});
  player.UpdateDifficulty();
  return player;
}

// Steps a decision until it yields a move, and returns that move with the number of steps, the
// last one included. Each step without a move must ask for no wait, so this suits only boards on
// which the player doesn't pause. There is no upper limit: a decision that never yields a move
// would hang the test.
template <class Decision>
std::pair<Move, int> RunToEnd(Decision decision) {
  for (int steps = 1;; ++steps) {
    DecisionStep step = decision.Step();
    if (step.move) return {*step.move, steps};
    EXPECT_EQ(step.waitSeconds, 0);
  }
}

TEST(ComputerPlayer, DifficultyFollowsTheLevel) {
  struct Case {
    int level;
    std::set<Difficulty> allowed;
  };
  // Level 0 falls back on the difficulty in Strength, here Hard. Levels 1, 3, 5 and 7 fix one
  // difficulty, 2, 4 and 6 mix two neighbours, and 12 stays at Expert like 7.
  const Case cases[] = {{0, {Difficulty::Hard}},
                        {1, {Difficulty::Easy}},
                        {2, {Difficulty::Easy, Difficulty::Medium}},
                        {3, {Difficulty::Medium}},
                        {4, {Difficulty::Medium, Difficulty::Hard}},
                        {5, {Difficulty::Hard}},
                        {6, {Difficulty::Hard, Difficulty::Expert}},
                        {7, {Difficulty::Expert}},
                        {12, {Difficulty::Expert}}};
  RummyBoard board = MakeBoard({.hands = {"2C", "3C"}});
  for (const auto& c : cases) {
    ComputerPlayer player(board);
    player.SetStrength(ComputerPlayer::Strength{Difficulty::Hard, c.level});
    std::set<Difficulty> seen;
    // The sets are compared for equality, so a mixed level needs enough tries for both of its
    // difficulties to turn up.
    for (int i = 0; i < 200; ++i) {
      player.UpdateDifficulty();
      seen.insert(player.CurrentDifficulty());
    }
    EXPECT_EQ(seen, c.allowed) << "level " << c.level;
  }
  // Without a fixed strength the configuration decides.
  board.SharedConfig()->difficulty = Difficulty::Medium;
  ComputerPlayer configured(board);
  configured.UpdateDifficulty();
  EXPECT_EQ(configured.CurrentDifficulty(), Difficulty::Medium);
}

TEST(ComputerPlayer, AheadAndBehindNeedMoreThan75Points) {
  Position position{.hands = {"2C", "3C"}};
  auto check = [&](std::vector<int> totals, bool behind, bool ahead) {
    RummyBoard board = MakeCounted(position, totals);
    ComputerPlayer player(board);
    EXPECT_EQ(player.IsPlayerBehind(board), behind) << totals[0] << ":" << totals[1];
    EXPECT_EQ(player.IsPlayerAhead(board), ahead) << totals[0] << ":" << totals[1];
  };
  // The first total is the tested player's: it trails by exactly 75, then by 76, then leads by 76.
  check({0, 75}, false, false);
  check({0, 76}, true, false);
  check({176, 100}, false, true);
  // The others' best counts as 0 when every other total is below it.
  check({-80, -100}, true, false);
}

// The one answer it overrides is a flag the test can flip. Players receive the session by pointer,
// so it is declared before them and outlives them.
class RecordingSession : public OpponentSession {
 public:
  bool IsBotOpponent() const override { return bot; }
  bool bot = true;
};

TEST(ComputerPlayer, OnlyTheSubstituteOnlineOpponentWaitsBeforeDeciding) {
  RecordingSession session;
  for (GameType type : {GameType::Online, GameType::Friendly, GameType::Single}) {
    RummyBoard board =
        MakeBoard({.type = type, .hands = {"2C,9D", "3C"}, .pile = "KS", .stage = GameStage::Draw});
    ComputerPlayer player(board, 1, &session);
    for (int i = 0; i < 20; ++i) {
      // A new decision on each pass, because only the first step is of interest. The wait may
      // differ between passes, so it is checked against a range.
      DecisionStep first = DrawDecision(player, board).Step();
      if (type == GameType::Single) {
        EXPECT_EQ(first.waitSeconds, 0);
      } else {
        EXPECT_GE(first.waitSeconds, 0.2);
        EXPECT_LE(first.waitSeconds, 5.0);
      }
    }
  }
  session.bot = false;
  RummyBoard board = MakeBoard({.type = GameType::Online, .hands = {"2C", "3C"}});
  ComputerPlayer player(board, 1, &session);
  // With a session that reports no bot, even an online game asks for no wait.
  EXPECT_EQ(MeldStageDecision(player, board).Step().waitSeconds, 0);
}

TEST(DrawDecision, ScoresOneDrawAFrame) {
  RummyBoard board =
      MakeCounted({.hands = {"5H,6H,2C", "KC,KD,KS"}, .pile = "9D", .stage = GameStage::Draw});
  ComputerPlayer player = PlayerAt(board, Difficulty::Hard);
  auto draws = board.ComputePossibleDrawMoves();
  ASSERT_EQ(draws.size(), 2u);
  // The first draw is the deck; its 10 beats the 0 of the top discard, which is why the decision
  // below ends on Deck.
  EXPECT_EQ(player.ScoreDrawMove(draws[0]), 10);
  EXPECT_EQ(player.ScoreDrawMove(draws[1]), 0) << "9D joins nothing";
  auto [move, steps] = RunToEnd(DrawDecision(player, board));
  // Two possible draws are scored in one step each, and the third step returns the choice.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(std::get<DrawMove>(move).drawType, DrawType::Deck);
}

TEST(DrawDecision, TopJokers) {
  struct Case {
    GameMode mode;
    std::string_view hand;
    std::vector<std::string_view> table;
    int score;
  };
  // In Regular the joker on top is worth 1000 without any other joker. In Persian it depends on
  // the jokers already there: none gives 0, one in hand 100, and two in hand or a joker meld on
  // the table 1000.
  const Case cases[] = {{GameMode::Regular, "2C,9D", {}, 1000},
                        {GameMode::Persian, "2C,9D", {}, 0},
                        {GameMode::Persian, "2C,1J", {}, 100},
                        {GameMode::Persian, "2C,1J,2J", {}, 1000},
                        {GameMode::Persian, "2C,9D", {"1J,2J,3J"}, 1000}};
  for (const auto& c : cases) {
    std::vector<std::string_view> hands = {c.hand, "3C", "4C", "5C"};
    // Four hands are listed and cut to the mode's number of seats; the tested hand comes first, so
    // it always stays.
    hands.resize(static_cast<size_t>(RummyConfiguration::PlayerCountForMode(c.mode)));
    RummyBoard board = MakeBoard(
        {.mode = c.mode, .hands = hands, .pile = "0J", .table = c.table, .stage = GameStage::Draw});
    ComputerPlayer player = PlayerAt(board, Difficulty::Expert);
    EXPECT_EQ(player.ScoreDrawMove(Draw(PlayerId::One, DrawType::Discard, OnPile(board, "0J"))),
              c.score)
        << c.hand;
  }
}

TEST(DrawDecision, DeepDrawThatRaisesTheHandIsAvoided) {
  // Taking 5H brings KS, QD and JC along; after the meld the hand is worth far more.
  RummyBoard board = MakeCounted(
      {.hands = {"6H,7H,2C", "KC,KD,3S,4S"}, .pile = "5H,KS,QD,JC", .stage = GameStage::Draw});
  ComputerPlayer player = PlayerAt(board, Difficulty::Expert);
  std::string before = board.Hand(PlayerId::One).ToShortString();
  DrawMove deep = Draw(PlayerId::One, DrawType::MeldDiscard, OnPile(board, "5H"));
  EXPECT_EQ(player.ScoreDrawMove(deep), -100);
  EXPECT_EQ(board.Hand(PlayerId::One).ToShortString(), before) << "simulated on a copy";
  EXPECT_EQ(board.DiscardPile().Count(), 4);
  auto [move, steps] = RunToEnd(DrawDecision(player, board));
  // Only the deep draw is ruled out; whether the deck or the top discard wins is left open.
  EXPECT_NE(std::get<DrawMove>(move).drawType, DrawType::MeldDiscard);
}

TEST(DrawDecision, SimulatedJokerLayoffEnds) {
  // The simulated turn lays the joker off against the copy's own table and stops once a move
  // changes nothing.
  RummyBoard board = MakeCounted({.hands = {"9S,1J", "2C,3C,4C"},
                                  .pile = "KH,9H",
                                  .table = {"10H,JH,QH"},
                                  .stage = GameStage::Draw});
  ComputerPlayer player = PlayerAt(board, Difficulty::Medium);
  // The scores are thrown away: what matters is that each call returns, since a simulated turn
  // that went on laying off the joker would hang here.
  for (const auto& draw : board.ComputePossibleDrawMoves()) player.ScoreDrawMove(draw);
  auto [move, steps] = RunToEnd(DrawDecision(player, board));
  EXPECT_TRUE(CheckMove(board, move)) << CheckMove(board, move).reason;
}

TEST(MeldDecision, LayoffJokersAreMappedAgainstTheGivenBoard) {
  RummyBoard board = MakeBoard({.hands = {"9S,1J", "2C"}, .table = {"5C,6C,7C"}});
  // Differs from the player's own board only in the table. A joker mapped against the wrong board
  // would extend the clubs, so Hearts shows that the board passed in was used.
  RummyBoard other = MakeBoard({.hands = {"9S,1J", "2C"}, .table = {"10H,JH,QH"}});
  ComputerPlayer player = PlayerAt(board, Difficulty::Hard);
  for (int i = 0; i < 10; ++i) {
    // Built anew on each pass, because ComputerJokerMapping rewrites the joker inside the move.
    MeldMove move = MeldOfHand(other, PlayerId::One, "1J", MeldType::Layoff, 0);
    player.ComputerJokerMapping(move, other);
    const PlayingCard& joker = move.meld[0];
    EXPECT_EQ(joker.Suit(), PlayingCardSuit::Hearts);
    // The run 10H,JH,QH can grow at either end, so the joker may stand for 9H or KH.
    EXPECT_TRUE(joker.Rank() == 9 || joker.Rank() == CardLibrary::kKing) << joker.ToString();
    // The number of 1J is still readable after the joker has taken on its new rank.
    EXPECT_EQ(joker.PreviousRank(), 1);
    EXPECT_TRUE(move.meld.UnmappedJokers().Empty());
    EXPECT_TRUE(CheckMove(other, Move(move))) << CheckMove(other, Move(move)).reason;
  }
}

TEST(MeldDecision, DeepCardIsMeldedWithTheHandAsDrawn) {
  // The 3H is justified by a lay-off with the joker as 4H; the meld stage must find it.
  RummyBoard board = MakeCounted({.hands = {"9H,0J,2C", "KC,KD,5S,6S"},
                                  .pile = "3H,KS",
                                  .table = {"5H,6H,7H"},
                                  .stage = GameStage::Draw});
  ComputerPlayer player = PlayerAt(board, Difficulty::Expert);
  Move draw = Draw(PlayerId::One, DrawType::MeldDiscard, OnPile(board, "3H"));
  // The draw is really played, not simulated: it makes 3H the card that must be melded, which
  // MeldCard returns further down.
  ASSERT_TRUE(board.ApplyMove(draw));
  auto [move, steps] = RunToEnd(MeldStageDecision(player, board));
  ASSERT_TRUE(std::holds_alternative<MeldMove>(move)) << MoveText(move);
  const auto& meld = std::get<MeldMove>(move).meld;
  EXPECT_TRUE(meld.Cards().ContainsCard(*board.MeldCard()));
  EXPECT_TRUE(CheckMove(board, move)) << CheckMove(board, move).reason;
  ASSERT_TRUE(board.ApplyMove(move));
  // With the drawn card melded, the obligation is met and the ordinary Meld stage follows.
  EXPECT_EQ(board.Stage(), GameStage::Meld);
}

TEST(MeldDecision, ScoresOfTheMeldStage) {
  // Going out with a meld beats everything; in the MeldDiscard stage a meld without the card
  // to meld scores -1000.
  RummyBoard out = MakeCounted({.hands = {"5H,6H,7H", "KC,KD"}});
  ComputerPlayer player = PlayerAt(out, Difficulty::Hard);
  auto chosen = player.ComputeMeldMove(out);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(player.ScoreMeldMove(*chosen, {}, {}, out), 1500);

  RummyBoard board = MakeCounted(
      {.hands = {"5H,6H,9D,9C,9S", "KC,KD,4S"}, .pile = "7H,2C", .stage = GameStage::Draw});
  // Pile strings run from bottom to top, so the 7H lies under the 2C and is a deep draw that has
  // to be melded.
  Move draw = Draw(PlayerId::One, DrawType::MeldDiscard, OnPile(board, "7H"));
  ASSERT_TRUE(board.ApplyMove(draw));
  ComputerPlayer hard = PlayerAt(board, Difficulty::Hard);
  // The three nines match, but they leave out the 7H; 5H,6H,7H is the meld that uses it.
  MeldMove nines = MeldOfHand(board, PlayerId::One, "9D,9C,9S");
  EXPECT_EQ(hard.ScoreMeldMove(nines, {}, {}, board), -1000);
  auto meld = hard.ComputeMeldMove(board);
  ASSERT_TRUE(meld);
  EXPECT_TRUE(meld->meld.Cards().ContainsCard(*board.MeldCard()));
}

TEST(MeldDecision, EasyMissesMoreAsItsMeldStageGoesOn) {
  RummyBoard board = MakeCounted({.hands = {"5H,6H,7H,9C,2D", "KC,KD,4S"}});
  ComputerPlayer player = PlayerAt(board, Difficulty::Easy);
  int fresh = 0;
  // Missing 15 % would leave about 170 melds in 200 tries, so the bound of 100 is a loose one.
  for (int i = 0; i < 200; ++i) fresh += player.ComputeMeldMove(board) ? 1 : 0;
  EXPECT_GT(fresh, 100) << "a fresh meld stage misses 15 % of its melds";
  // Each finished meld decision adds 10 to the chance of a miss. Ten of them make 100, where no
  // meld is found any more, and the decision run below brings it to 110.
  for (int i = 0; i < 10; ++i) player.FinishMeldStageDecision();
  EXPECT_EQ(player.BaseChance(), 100);
  EXPECT_FALSE(player.ComputeMeldMove(board));
  auto [move, steps] = RunToEnd(MeldStageDecision(player, board));
  EXPECT_TRUE(std::holds_alternative<DiscardMove>(move));
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(player.BaseChance(), 110);
  // Running a draw decision sets the chance back to 0, so the misses don't carry over into the
  // next turn.
  RunToEnd(DrawDecision(player, board));
  EXPECT_EQ(player.BaseChance(), 0);
}

TEST(MeldDecision, PersianSetOfFourIsDoubled) {
  RummyBoard board =
      MakeCounted({.mode = GameMode::Persian, .hands = {"9C,9D,9S,9H,2C", "KC,KD", "3S", "4S"}});
  ComputerPlayer player = PlayerAt(board, Difficulty::Hard);
  auto [move, steps] = RunToEnd(MeldStageDecision(player, board));
  ASSERT_TRUE(std::holds_alternative<MeldMove>(move));
  const auto& meld = std::get<MeldMove>(move).meld;
  EXPECT_EQ(meld.Count(), 4);
  EXPECT_EQ(meld.Variant(), GameMode::Persian);
  EXPECT_EQ(meld.Multiplier(), 2);
}

TEST(DiscardDecision, JokersAreKeptAndTheDrawnCardNeverGoes) {
  RummyBoard board = MakeCounted({.hands = {"2C,9D,KS,0J", "KC,KD"}, .pile = "4H"});
  BoardRecord record = board.ToRecord();
  // Marks the 9D as the card just drawn by editing the record, from which the second board is then
  // built.
  record.drawnCard = Held(board, PlayerId::One, "9D");
  RummyBoard drawn = RummyBoard::FromRecord(record, board.SharedConfig(),
                                            std::make_shared<NullBoardServices>(), nullptr);
  for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Expert}) {
    ComputerPlayer player = PlayerAt(drawn, difficulty);
    std::set<std::string> discarded;
    for (int i = 0; i < 60; ++i) {
      discarded.insert(player.ComputeDiscardMove(drawn).card.ToShortString());
    }
    EXPECT_FALSE(discarded.contains("0J"));
    EXPECT_FALSE(discarded.contains("9D"));
    if (difficulty == Difficulty::Easy) {
      // Without the joker and the drawn 9D just 2C and KS are left, and 60 random tries have to
      // turn up both.
      EXPECT_EQ(discarded, (std::set<std::string>{"2C", "KS"})) << "at random";
    }
  }
  RummyBoard persian =
      MakeCounted({.mode = GameMode::Persian, .hands = {"2C,9D,0J", "KC", "KD", "KH"}});
  ComputerPlayer easy = PlayerAt(persian, Difficulty::Easy);
  // Persian differs here: Easy gives up its single joker although 2C and 9D are in the hand.
  EXPECT_EQ(easy.ComputeDiscardMove(persian).card.ToShortString(), "0J");
}

TEST(DiscardDecision, HardDropsHighCardsWhenTheOpponentIsNearlyOut) {
  struct Case {
    std::string_view opponent;
    std::string_view discard;
  };
  // An opponent with two cards counts as nearly out, so the KS goes; against eight cards the 2C
  // goes instead.
  const Case cases[] = {{"KC,3D", "KS"}, {"KC,3D,4D,5D,6D,7D,8D,9D", "2C"}};
  for (const auto& c : cases) {
    RummyBoard board = MakeCounted({.hands = {"2C,7D,KS", c.opponent}, .pile = "4H"});
    ComputerPlayer player = PlayerAt(board, Difficulty::Hard);
    EXPECT_EQ(player.ComputeDiscardMove(board).card.ToShortString(), c.discard) << c.opponent;
  }
}

TEST(DiscardDecision, KnownCardsOfTheNextSeatMakeADiscardWorthKeeping) {
  Position position{.hands = {"5H,9C,2D", "KC,5D,3S,4S,8D,9D,JD,QD,KD"}, .pile = "5S"};
  // The same cards with nothing noted about the next seat, so any difference in score comes from
  // the known 5D alone.
  RummyBoard unknown = MakeCounted(position);
  RummyBoard board = MakeBoard(position);
  BoardRecord record = board.ToRecord();
  auto counter = std::make_unique<KnownCards>(2);
  // Index 1 is the second seat. The card is added before the counter is moved into the board,
  // since the pointer is empty afterwards.
  counter->PlayerHands()[1].AppendCard(Held(board, PlayerId::Two, "5D"));
  RummyBoard counted = RummyBoard::FromRecord(
      record, board.SharedConfig(), std::make_shared<NullBoardServices>(), std::move(counter));
  ComputerPlayer player = PlayerAt(counted, Difficulty::Hard);
  ComputerPlayer blind = PlayerAt(unknown, Difficulty::Hard);
  // The next seat would take the 5S from under a discarded 5H with its known 5D: a deep draw.
  int gain = player.ScoreDiscard(Held(counted, PlayerId::One, "5H"), counted) -
             blind.ScoreDiscard(Held(unknown, PlayerId::One, "5H"), unknown);
  // A higher score marks a card as better kept: knowing about the 5D raises the 5H by 600.
  EXPECT_EQ(gain, 3 * 200);
  // The known 5D makes no meld with the 9C, so both players score that discard alike.
  EXPECT_EQ(player.ScoreDiscard(Held(counted, PlayerId::One, "9C"), counted),
            blind.ScoreDiscard(Held(unknown, PlayerId::One, "9C"), unknown));
}

TEST(DealerGambit, JokerPowerAndBlock) {
  Position position{.mode = GameMode::DealerGambit,
                    .hands = {"2C,9D,1J", "KC,KD"},
                    .current = PlayerId::One,
                    .power = JokerType::Double,
                    .dealerJoker = "0J",
                    .dealer = PlayerId::Two};
  // Totals of 0 to 100 put the player more than 75 points behind.
  RummyBoard behind = MakeCounted(position, {0, 100});
  ComputerPlayer hard = PlayerAt(behind, Difficulty::Hard);
  int doubles = 0;
  for (int i = 0; i < 2000; ++i) {
    doubles += hard.ComputeDealerJokerMove(behind).jokerType == JokerType::Double ? 1 : 0;
    EXPECT_FALSE(hard.ComputeJokerBlockMove(behind)) << "never blocks a Double joker";
  }
  // Double is expected in half of 2000 tries. The standard deviation is about 22, so a margin of
  // 100 is seldom missed by chance.
  EXPECT_NEAR(doubles, 1000, 100);

  RummyBoard even = MakeCounted(position);
  // With the totals level and the joker power still Double, Easy blocks in about half of its
  // tries, whereas Hard above never does.
  ComputerPlayer easy = PlayerAt(even, Difficulty::Easy);
  int blocks = 0;
  for (int i = 0; i < 200; ++i) {
    auto block = easy.ComputeJokerBlockMove(even);
    if (!block) continue;
    ++blocks;
    EXPECT_EQ(block->card.ToShortString(), "1J");
  }
  EXPECT_NEAR(blocks, 100, 30);
  // Nothing worth melding: the meld stage blocks or discards.
  std::set<MoveType> kinds;
  // One player serves all the runs; a new one with the same seed each time would repeat a single
  // outcome.
  for (int i = 0; i < 40; ++i) kinds.insert(TypeOf(RunToEnd(MeldStageDecision(easy, even)).first));
  EXPECT_EQ(kinds, (std::set<MoveType>{MoveType::JokerBlock, MoveType::Discard}));
}

TEST(DealerGambit, SplitOnlyWhenTheCardsBelowAreWorthIt) {
  struct Case {
    std::string_view pile;
    JokerType power;
    bool split;
  };
  // KC,QD,JS lie below the 7H and are worth a split, while 2C,3D,4S are not. With a Wild or Double
  // power there is no split even over the high cards.
  const Case cases[] = {{"KC,QD,JS,7H,9S", JokerType::DiscardSplit, true},
                        {"2C,3D,4S,7H,9S", JokerType::DiscardSplit, false},
                        {"KC,QD,JS,7H,9S", JokerType::Wild, false},
                        {"KC,QD,JS,7H,9S", JokerType::Double, false}};
  for (const auto& c : cases) {
    RummyBoard board = MakeCounted({.mode = GameMode::DealerGambit,
                                    .hands = {"5H,6H,1J", "KC"},
                                    .pile = c.pile,
                                    .stage = GameStage::Draw,
                                    .power = c.power,
                                    .dealerJoker = "0J"});
    ComputerPlayer player = PlayerAt(board, Difficulty::Hard);
    DrawMove draw = Draw(PlayerId::One, DrawType::MeldDiscard, OnPile(board, "7H"));
    // Changes the draw in place, so the checks below read its result from the same object.
    player.CheckJokerSplit(draw, board);
    EXPECT_EQ(draw.isSplitDiscard, c.split) << c.pile;
    if (c.split) {
      // The split uses the 1J from the player's hand and not the dealer's 0J, hence the false
      // isDealerJoker.
      EXPECT_EQ(draw.joker->ToShortString(), "1J");
      EXPECT_FALSE(draw.isDealerJoker);
      EXPECT_TRUE(CheckMove(board, Move(draw))) << CheckMove(board, Move(draw)).reason;
    }
  }
}

}  // namespace
}  // namespace Tallowen
