/*
 * Drives a RummyBoard through deals, draws, melds, lay-offs, discards and undo, then reads back
 * its stage, piles, hands and points. Tests of a deal begin with NewBoard, which waits in the Deal
 * stage; tests of a turn take a position from MakeBoard and begin in the middle of a hand.
 * CheckMove judges a move and ApplyMove carries it out, writing details such as the cards taken
 * back into the Move it is given. That is why moves are kept in variables and read with std::get
 * afterwards.
 */
#include <gtest/gtest.h>

#include "cards/deck.h"
#include "fixtures.h"
#include "rules/enums.h"
#include "rules/move_check.h"

namespace Tallowen {
namespace {

using Testing::CardMaker;
using Testing::CountingServices;
using Testing::Held;
using Testing::MakeBoard;
using Testing::MeldOfHand;
using Testing::OnPile;
using Testing::Position;

// Without services the board gets NullBoardServices, so a test passes its own where it counts
// outward calls or supplies tutorial settings.
RummyBoard NewBoard(GameMode mode, std::shared_ptr<BoardServices> services = nullptr,
                    GameType type = GameType::Single) {
  auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(mode, type));
  if (!services) services = std::make_shared<NullBoardServices>();
  return RummyBoard(config, std::move(services));
}

TEST(Board, NewGameSeats) {
  RummyBoard board = NewBoard(GameMode::Regular);
  ASSERT_EQ(board.PlayerCount(), 2);
  EXPECT_EQ(board.Players()[0].type, PlayerType::User);
  EXPECT_EQ(board.Players()[1].name, "Computer");
  EXPECT_EQ(board.Stage(), GameStage::Deal);
  EXPECT_EQ(board.Dealer(), PlayerId::None);
  EXPECT_EQ(board.GetScoreCard().WinScore(), 500);
  EXPECT_EQ(board.CurrentPlayerType(), PlayerType::None);
  EXPECT_EQ(NewBoard(GameMode::Speed).GetScoreCard().WinScore(), 0);

  auto config = std::make_shared<RummyConfiguration>(
      RummyConfiguration::Plain(GameMode::ThreePlayers, GameType::Online));
  // The constructor lays out the seats, so the local seat must be in the configuration before the
  // board is built. With Two as the local seat, One and Three become remote.
  config->playerId = PlayerId::Two;
  RummyBoard joining(config, std::make_shared<NullBoardServices>());
  EXPECT_EQ(joining.Players()[0].type, PlayerType::Remote);
  EXPECT_EQ(joining.Players()[1].type, PlayerType::User);
  EXPECT_EQ(joining.Players()[2].type, PlayerType::Remote);
  EXPECT_EQ(joining.Players()[2].name, "Computer");
  EXPECT_EQ(joining.GetScoreCard().WinScore(), 250);
}

TEST(Board, DealsEveryMode) {
  struct Case {
    GameMode mode;
    int handSize;
    int stockAfterDeal;
    GameStage stage;
  };
  // Hands, stock and dealer's joker add up to the whole deck: Regular 2 x 13 + 28 = 54,
  // ThreePlayers 3 x 7 + 33 = 54, Partnership 4 x 7 + 26 = 54, DealerGambit 2 x 13 + 27 + 1 = 54.
  // Persian comes to 4 x 7 + 28 = 56.
  const Case cases[] = {{GameMode::Regular, 13, 28, GameStage::UpTurn},
                        {GameMode::ThreePlayers, 7, 33, GameStage::UpTurn},
                        {GameMode::Partnership, 7, 26, GameStage::UpTurn},
                        {GameMode::Persian, 7, 28, GameStage::UpTurn},
                        {GameMode::DealerGambit, 13, 27, GameStage::DealerSelect},
                        {GameMode::Speed, 13, 28, GameStage::UpTurn}};
  for (const auto& c : cases) {
    Engine::Random random(7);
    RummyBoard board = NewBoard(c.mode);
    DealMove deal = board.StartNewHand(random);
    EXPECT_EQ(deal.handCount, c.handSize);
    EXPECT_EQ(board.Deck().Count(), c.stockAfterDeal) << Enums::Name(c.mode);
    EXPECT_EQ(board.Stage(), c.stage);
    for (const auto& hand : board.PlayerHands()) EXPECT_EQ(hand.Count(), c.handSize);
    // Checked against a fresh board, because StartNewHand has already dealt on this one and moved
    // it out of the Deal stage.
    EXPECT_TRUE(CheckMove(NewBoard(c.mode), deal)) << CheckMove(NewBoard(c.mode), deal).reason;
    if (c.mode == GameMode::DealerGambit) {
      ASSERT_EQ(board.DealerJoker().Count(), 1);
      EXPECT_EQ(board.DealerJoker()[0].ToShortString(), "0J");
      EXPECT_EQ(board.CurrentPlayer(), board.Dealer());
    }
    // The seat after the dealer receives the first card.
    PlayerId first = board.NextSeat(board.Dealer());
    // deal.deck keeps the full order from before the deal, and cards come off its end, so the last
    // entry is the first card dealt.
    EXPECT_TRUE(board.Hand(first).ContainsCard(deal.deck[deal.deck.Count() - 1]));
    PlayerId dealer = board.Dealer();
    UpturnMove upturn;
    // The up-turn has to wait for the dealer's choice of power, which moves the board from
    // DealerSelect to UpTurn. The other modes reach that stage straight from the deal.
    if (c.mode == GameMode::DealerGambit) {
      Move choice = DealerJokerMove{dealer, JokerType::Double};
      ASSERT_TRUE(CheckMove(board, choice));
      board.ApplyMove(choice);
      EXPECT_EQ(board.Stage(), GameStage::UpTurn);
    }
    upturn = board.DiscardUpturnCard();
    EXPECT_EQ(board.DiscardPile().Count(), 1);
    EXPECT_EQ(board.Stage(), GameStage::Draw);
    EXPECT_EQ(board.CurrentPlayer(), first);
    EXPECT_EQ(board.Deck().Count(), c.stockAfterDeal - 1);
  }
}

TEST(Board, DealerRotatesAndTheGameStartsOnce) {
  auto services = std::make_shared<CountingServices>();
  RummyBoard board = NewBoard(GameMode::ThreePlayers, services);
  Engine::Random random(3);
  board.StartNewHand(random);
  // Game starts and hand ends share one counter. The first deal makes it 1 and EndHand 2, so a
  // repeated game start would show as 3.
  EXPECT_EQ(services->notices, 1);
  PlayerId first = board.Dealer();
  board.EndHand();
  board.StartNewHand(random);
  EXPECT_EQ(board.Dealer(), board.NextSeat(first));
  EXPECT_EQ(services->notices, 2) << "the hand-over notice, and no second game start";
}

TEST(Board, ReceivedDealIsDealtAsSent) {
  Engine::Random random(4);
  RummyBoard host = NewBoard(GameMode::DealerGambit);
  DealMove deal = host.StartNewHand(random);
  // The guest is handed the move and no random source, so its hands and joker must come from the
  // deal itself.
  RummyBoard guest = NewBoard(GameMode::DealerGambit);
  Move received = deal;
  ASSERT_TRUE(CheckMove(guest, received));
  guest.ApplyMove(received);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(guest.PlayerHands()[static_cast<size_t>(i)].ToShortString(),
              host.PlayerHands()[static_cast<size_t>(i)].ToShortString());
  }
  EXPECT_EQ(guest.DealerJoker().ToShortString(), "0J");
  EXPECT_EQ(guest.Stage(), GameStage::DealerSelect);
}

TEST(Board, PowerupTutorialHand) {
  Engine::Random random(5);
  RummyBoard board = NewBoard(GameMode::Regular, nullptr, GameType::Tutorial);
  board.StartPowerupTutorialHand(random);
  EXPECT_EQ(board.Dealer(), PlayerId::Two);
  // A copy, so sorting leaves the board's own hand alone. It takes the order of dealing out of the
  // comparison; suits run clubs, diamonds, spades, hearts, with the ace low.
  RummyHand hand = board.Hand(PlayerId::One);
  hand.Sort(CardLibrary::CardSort::SuitRank);
  EXPECT_EQ(hand.ToShortString(), "2C,4C,QC,3D,6D,AS,3S,4S,AH,5H,6H,8H,KH");
}

TEST(Board, TutorialImprovesTheDealAtLevelOne) {
  auto services = std::make_shared<CountingServices>();
  // Set before the board is built, because the constructor uses it: the difficulty is stored, and
  // 300 and 100 become the opening scores.
  services->tutorial = {Difficulty::Easy, 300, 100, true};
  RummyBoard board = NewBoard(GameMode::Regular, services, GameType::Tutorial);
  EXPECT_EQ(services->settings, 1) << "the tutorial difficulty is stored";
  EXPECT_EQ(board.PlayerScores()[0], 300);
  EXPECT_EQ(board.PlayerScores()[1], 100);
  Engine::Random random(6);
  DealMove deal = board.StartNewHand(random);
  // Whatever the tutorial rearranges, the deal must stay a full deck that an ordinary board
  // accepts.
  EXPECT_EQ(deal.deck.Count(), 54);
  EXPECT_TRUE(CheckMove(NewBoard(GameMode::Regular), deal));
}

TEST(Board, DeepDrawTakesTheCardsAboveAndUndoRestoresThePile) {
  // Seat Two is the computer's, whose hand keeps the order of the draw.
  RummyBoard board = MakeBoard({.hands = {"KC", "5H,6H,2C"},
                                .pile = "9D,7H,4S,JD",
                                .stage = GameStage::Draw,
                                .current = PlayerId::Two});
  std::string pile = board.DiscardPile().ToShortString();
  // Piles are written bottom first, so taking 7H brings along 4S and JD above it and leaves 9D.
  Move draw = DrawMove{PlayerId::Two, DrawType::MeldDiscard, OnPile(board, "7H")};
  ASSERT_TRUE(CheckMove(board, draw)) << CheckMove(board, draw).reason;
  ASSERT_TRUE(board.ApplyMove(draw));
  // Read after ApplyMove, which fills handCards with the cards taken besides 7H. They are listed
  // from the top down, while the hand receives them in pile order. The undo is given this filled
  // move.
  const auto& applied = std::get<DrawMove>(draw);
  EXPECT_EQ(applied.handCards.ToShortString(), "JD,4S") << "the top card first";
  EXPECT_EQ(board.Stage(), GameStage::MeldDiscard);
  EXPECT_TRUE(board.MeldCard()->Equals(applied.card));
  EXPECT_EQ(board.DiscardPile().ToShortString(), "9D");
  EXPECT_EQ(board.Hand(PlayerId::Two).ToShortString(), "5H,6H,2C,7H,4S,JD");
  ASSERT_TRUE(board.UndoDrawMove(applied));
  EXPECT_EQ(board.DiscardPile().ToShortString(), pile);
  EXPECT_EQ(board.Stage(), GameStage::Draw);
  EXPECT_EQ(board.Hand(PlayerId::Two).ToShortString(), "5H,6H,2C");
}

TEST(Board, MeldingTheDeepCardMovesToTheMeldStage) {
  RummyBoard board =
      MakeBoard({.hands = {"5H,6H,2C", "KC"}, .pile = "9D,7H,4S", .stage = GameStage::Draw});
  Move draw = DrawMove{PlayerId::One, DrawType::MeldDiscard, OnPile(board, "7H")};
  ASSERT_TRUE(board.ApplyMove(draw));
  Move meld = MeldOfHand(board, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(CheckMove(board, meld)) << CheckMove(board, meld).reason;
  ASSERT_TRUE(board.ApplyMove(meld));
  // Laying the deep card settles the draw: MeldCard is cleared and the stage goes from MeldDiscard
  // to Meld.
  EXPECT_EQ(board.Stage(), GameStage::Meld);
  EXPECT_FALSE(board.MeldCard());
  // The table gets 5 + 6 + 7 = 18. The hand keeps 2C and the 4S that came along with 7H, so 2 + 4
  // = 6.
  EXPECT_EQ(board.MeldPoints()[0], 18);
  EXPECT_EQ(board.HandPoints()[0], 6);
}

TEST(Board, TopDrawCannotBeDiscardedUntilItIsTheLastCard) {
  RummyBoard board =
      MakeBoard({.hands = {"5H,6H,7H,2C", "KC"}, .pile = "9D", .stage = GameStage::Draw});
  Move draw = DrawMove{PlayerId::One, DrawType::Discard, OnPile(board, "9D")};
  ASSERT_TRUE(board.ApplyMove(draw));
  EXPECT_TRUE(board.DrawnCard());
  Move discard = DiscardMove{PlayerId::One, Held(board, PlayerId::One, "9D")};
  // Other cards are still in hand, so the 9D just taken may not go straight back. After the meld
  // 2C is left beside it, so 9D stays marked as drawn and 2C may go.
  EXPECT_EQ(CheckMove(board, discard).fault, MoveFault::CardsHeld);
  Move meld = MeldOfHand(board, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(board.ApplyMove(meld));
  EXPECT_TRUE(board.DrawnCard());
  EXPECT_TRUE(CheckMove(board, Move{DiscardMove{PlayerId::One, Held(board, PlayerId::One, "2C")}}));
}

TEST(Board, MeldEmptyingTheHandEndsItAtOnce) {
  // The default stock of two cards remains, so it is the empty hand that ends play, with no
  // discard asked for.
  RummyBoard board = MakeBoard({.hands = {"5H,6H,7H", "KC"}, .stage = GameStage::Meld});
  Move meld = MeldOfHand(board, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(board.ApplyMove(meld));
  EXPECT_EQ(board.Stage(), GameStage::HandOver);
  EXPECT_EQ(board.CurrentPlayer(), PlayerId::None);
}

TEST(Board, EmptyStockEndsTheHandAfterATurnWithoutMelds) {
  // The empty stock is written out because Position otherwise supplies 2C,3C. Nothing is laid in
  // this turn, so its discard ends the hand.
  RummyBoard quiet = MakeBoard({.hands = {"5H,9C", "KC,2D"}, .pile = "3S", .stock = ""});
  Move discard = DiscardMove{PlayerId::One, Held(quiet, PlayerId::One, "9C")};
  ASSERT_TRUE(quiet.ApplyMove(discard));
  EXPECT_EQ(quiet.Stage(), GameStage::HandOver);

  // Five cards, so that 4D is left after the meld and the discard; an emptied hand would end play
  // for a different reason.
  RummyBoard melded = MakeBoard({.hands = {"5H,6H,7H,9C,4D", "KC,2D"}, .pile = "3S", .stock = ""});
  Move meld = MeldOfHand(melded, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(melded.ApplyMove(meld));
  Move last = DiscardMove{PlayerId::One, Held(melded, PlayerId::One, "9C")};
  ASSERT_TRUE(melded.ApplyMove(last));
  EXPECT_EQ(melded.Stage(), GameStage::Draw) << "the next seat may take the top card";
  EXPECT_EQ(melded.CurrentPlayer(), PlayerId::Two);
}

TEST(Board, DiscardPassesFromTheLastSeatToOne) {
  // The turn must wrap to One after the third seat. Seat Three holds a second card so that the
  // discard does not empty its hand.
  RummyBoard board = MakeBoard(
      {.mode = GameMode::ThreePlayers, .hands = {"2C", "3C", "4C,9H"}, .current = PlayerId::Three});
  Move discard = DiscardMove{PlayerId::Three, Held(board, PlayerId::Three, "9H")};
  ASSERT_TRUE(board.ApplyMove(discard));
  EXPECT_EQ(board.CurrentPlayer(), PlayerId::One);
}

TEST(Board, PartnersShareOneGroup) {
  RummyBoard board = MakeBoard({.mode = GameMode::Partnership,
                                .hands = {"2C", "3C", "5H,6H,7H,9S", "4C"},
                                .current = PlayerId::Three});
  // Seat Three is One's partner: its meld carries group 1 and its 5 + 6 + 7 = 18 points go to
  // index 0.
  Move meld = MeldOfHand(board, PlayerId::Three, "5H,6H,7H");
  ASSERT_TRUE(board.ApplyMove(meld));
  EXPECT_EQ(board.Melds()[0][0].Group(), 1);
  EXPECT_EQ(board.MeldPoints()[0], 18);
}

TEST(Board, PersianSetOfFourIsDoubled) {
  RummyBoard board = MakeBoard(
      {.mode = GameMode::Persian, .hands = {"7C,7D,7S,7H,8C,8D,8S,2H", "2C", "3C", "4C"}});
  Move four = MeldOfHand(board, PlayerId::One, "7C,7D,7S,7H");
  ASSERT_TRUE(board.ApplyMove(four));
  Move three = MeldOfHand(board, PlayerId::One, "8C,8D,8S");
  ASSERT_TRUE(board.ApplyMove(three));
  EXPECT_EQ(board.Melds()[0].Multiplier(), 2);
  EXPECT_EQ(board.Melds()[1].Multiplier(), 1);
  EXPECT_EQ(board.Melds()[0].Variant(), GameMode::Persian);
}

TEST(Board, NamedLayoffGoesToItsTargetOnly) {
  // 8H fits both runs, after 7H or before 9H, so the named target decides. MakeBoard numbers table
  // melds from 0, which makes identifier 1 the second run.
  RummyBoard board = MakeBoard({.hands = {"8H,2C", "KC"}, .table = {"5H,6H,7H", "9H,10H,JH"}});
  Move layoff = MeldOfHand(board, PlayerId::One, "8H", MeldType::Layoff, 1);
  ASSERT_TRUE(CheckMove(board, layoff)) << CheckMove(board, layoff).reason;
  ASSERT_TRUE(board.ApplyMove(layoff));
  EXPECT_EQ(board.Melds()[0].Count(), 3);
  EXPECT_EQ(board.Melds()[1].Cards().ToShortString(), "8H,9H,10H,JH");
  EXPECT_EQ(std::get<MeldMove>(layoff).layoffId, 1);
}

TEST(Board, LayoffMustFitAsAWhole) {
  RummyBoard board = MakeBoard({.hands = {"8H,QH,2C", "KC"}, .table = {"5H,6H,7H"}});
  // 8H extends the run, but QH would leave a gap at 9H, 10H and JH. One misfit refuses the whole
  // lay-off instead of letting 8H go down by itself.
  MeldMove both = MeldOfHand(board, PlayerId::One, "8H,QH", MeldType::Layoff, 0);
  EXPECT_FALSE(board.IsValidLayoff(both.meld));
  EXPECT_EQ(CheckMove(board, both).fault, MoveFault::LayoffDoesNotFit);
  MeldMove one = MeldOfHand(board, PlayerId::One, "8H", MeldType::Layoff, 0);
  EXPECT_TRUE(board.IsValidLayoff(one.meld));
}

TEST(Board, DealerJokerTests) {
  // One position is altered step by step, and a new board is made for each question. Earlier
  // changes carry over to the lines below, so their order matters.
  Position position{.mode = GameMode::DealerGambit,
                    .hands = {"5H,6H,7H,2C", "KC"},
                    .current = PlayerId::Two,
                    .power = JokerType::Wild,
                    .dealerJoker = "0J",
                    .dealer = PlayerId::Two};
  EXPECT_TRUE(MakeBoard(position).CanMeldDealerJoker());
  position.power = JokerType::DiscardSplit;
  EXPECT_FALSE(MakeBoard(position).CanMeldDealerJoker());
  position.current = PlayerId::One;
  // Blocking is open to seat One, which is not the dealer, even though its hand here holds no
  // joker.
  EXPECT_TRUE(MakeBoard(position).CanBlockDealerJoker());
  // The second joker lies face down on the first as a block already made, which rules out another.
  position.dealerJoker = "0J,1J";
  EXPECT_FALSE(MakeBoard(position).CanBlockDealerJoker());
  EXPECT_FALSE(MakeBoard(position).CanMeldDealerJoker());
}

TEST(Board, SplitDrawAndItsUndo) {
  RummyBoard board = MakeBoard({.mode = GameMode::DealerGambit,
                                .hands = {"5H,6H,1J", "KC"},
                                .pile = "2D,3D,7H,9S",
                                .stage = GameStage::Draw,
                                .power = JokerType::DiscardSplit,
                                .dealerJoker = "0J"});
  std::string pile = board.DiscardPile().ToShortString();
  // 7H is taken together with 9S above it. The cards below, 2D and 3D, leave the pile as
  // splitCards, and joker 1J is the price.
  DrawMove split{PlayerId::One, DrawType::MeldDiscard, OnPile(board, "7H")};
  split.isSplitDiscard = true;
  split.joker = Held(board, PlayerId::One, "1J");
  Move move = split;
  ASSERT_TRUE(CheckMove(board, move)) << CheckMove(board, move).reason;
  ASSERT_TRUE(board.ApplyMove(move));
  const auto& applied = std::get<DrawMove>(move);
  EXPECT_TRUE(board.DiscardPile().Empty());
  EXPECT_EQ(applied.splitCards.ToShortString(), "2D,3D");
  EXPECT_FALSE(board.Hand(PlayerId::One).ContainsCard(*split.joker));
  // The undo has to return the cards taken, the cards split off and the joker paid. Comparing with
  // the saved text also checks the order of the pile.
  ASSERT_TRUE(board.UndoDrawMove(applied));
  EXPECT_EQ(board.DiscardPile().ToShortString(), pile);
  EXPECT_TRUE(board.Hand(PlayerId::One).ContainsCard(*split.joker));
}

TEST(Board, PowerupAddsAJoker) {
  RummyBoard board = MakeBoard({.hands = {"5H,6H", "KC"}, .stage = GameStage::Draw});
  CardMaker maker;
  // This joker is new to the board: the powerup adds a card to the hand instead of moving one.
  Move powerup = PowerupMove{PlayerId::One, PowerupType::Joker, maker.Card("2J")};
  ASSERT_TRUE(CheckMove(board, powerup));
  ASSERT_TRUE(board.ApplyMove(powerup));
  EXPECT_TRUE(board.HasJokerPowerup());
  EXPECT_FALSE(board.CanAddJoker(PlayerId::One));
  EXPECT_EQ(CheckMove(board, Move{PowerupMove{PlayerId::One, PowerupType::Joker, maker.Card("2J")}})
                .fault,
            MoveFault::NotAllowed);
  // Jokers already held count too, with a limit that depends on the mode: two are enough to refuse
  // in Regular, while three still leave room in Persian.
  EXPECT_FALSE(MakeBoard({.hands = {"0J,1J", "KC"}}).CanAddJoker(PlayerId::One));
  EXPECT_TRUE(MakeBoard({.mode = GameMode::Persian, .hands = {"0J,1J,2J", "KC", "2C", "3C"}})
                  .CanAddJoker(PlayerId::One));
}

TEST(Board, CopiesShareNothingThatTheyChange) {
  RummyBoard board = MakeBoard({.hands = {"5H,6H,7H,2C", "KC"}, .pile = "9D,4S"});
  RummyBoard copy = board.SimulationCopy();
  // Built from the copy's hand and applied there; the original must keep its four cards and empty
  // table. The configuration stays common to both boards, so a change to it would reach each of
  // them.
  Move meld = MeldOfHand(copy, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(copy.ApplyMove(meld));
  EXPECT_EQ(board.Melds().size(), 0u);
  EXPECT_EQ(board.Hand(PlayerId::One).Count(), 4);
  EXPECT_EQ(copy.SharedConfig(), board.SharedConfig());
}

TEST(Board, SortOptions) {
  RummyBoard board = MakeBoard({.hands = {"0J,KS,2C,2H", "KC"}});
  board.ToggleSortOption();
  EXPECT_EQ(board.GetSortOption(), SortOption::Rank);
  // Equal ranks go by suit, so 2C stands before 2H, and the joker goes last.
  EXPECT_EQ(board.Hand(PlayerId::One).ToShortString(), "2C,2H,KS,0J");
  // Moving a card by hand breaks the sorted order, so the option falls back to None. The next
  // toggle leads from there to Suit, not to Rank as the first one did.
  board.MoveCardToIndex(PlayerId::One, Held(board, PlayerId::One, "KS"), 0);
  EXPECT_EQ(board.GetSortOption(), SortOption::None);
  board.ToggleSortOption();
  EXPECT_EQ(board.GetSortOption(), SortOption::Suit);
  EXPECT_EQ(board.Hand(PlayerId::One).ToShortString(), "2C,KS,2H,0J");
}

TEST(Board, ResumingRevertsWildCardsInHands) {
  // 7H(0J) is joker 0J standing for 7H. Resuming drops that role and leaves a plain joker in the
  // same place.
  RummyBoard board = MakeBoard({.hands = {"7H(0J),2C", "KC"}});
  board.ResumeGame();
  EXPECT_EQ(board.Hand(PlayerId::One).ToShortString(), "0J,2C");
}

}  // namespace
}  // namespace Tallowen
