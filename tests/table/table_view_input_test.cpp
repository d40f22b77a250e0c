// The player's moves on the table view, by tap and by drag, through the real hit testing: each
// raises the right move on MoveHandler, and nothing while input is off.

#include <gtest/gtest.h>

#include "rules/fixtures.h"
#include "table/cards/card_highlighter.h"
#include "table/cards/meld_table_view.h"
#include "table/cards/meld_view.h"
#include "table/table_checker.h"
#include "table/table_view_fixture.h"

namespace TableTesting {
namespace {

using Engine::Vec2;
using Tallowen::DrawType;
using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::MeldType;
using Tallowen::PlayerId;
using Tallowen::Testing::Position;
using GameViewMode = GameView::GameViewMode;

// The last card of a list is its top: 5D is the next card of the stock and 9H the top of the pile,
// with 7C two cards beneath it. The first hand is PlayerId::One's, and its 7H and 7S make a set
// with that 7C.
Position DrawPosition() {
  Position p;
  p.hands = {"7H,7S,2D,9C,KS,QH,4C", "AC,AD,6C,6D,8C,JH,JD"};
  p.pile = "7C,8D,9H";
  p.stock = "2C,3C,5D";
  p.stage = GameStage::Draw;
  return p;
}

// The hand holds a ready run (3H,4H,5H), and its KS fits both melds on the table: index 0, the run
// 10S,JS,QS, and index 1, the three kings. Tests rely on these indexes, so keep the order when
// changing the table.
Position MeldPosition() {
  Position p;
  p.hands = {"3H,4H,5H,9C,9D,KS,2D,0J", "AC,AD,6C,6D,8C,JH,JD"};
  p.pile = "7C,8D";
  p.table = {"10S,JS,QS", "KD,KC,KH"};
  p.stage = GameStage::Meld;
  return p;
}

class InputTest : public TableViewTest {
 protected:
  void SetUp() override { Build(GameMode::Regular); }

  // Null unless exactly one move was raised and it is a draw, so a move raised twice fails the
  // caller's check too. The pointer leads into raised and dangles once PlayRaised or Load clears
  // that vector.
  const Tallowen::DrawMove* RaisedDraw() const {
    return raised.size() == 1 ? std::get_if<Tallowen::DrawMove>(&raised[0]) : nullptr;
  }
  const Tallowen::MeldMove* RaisedMeld() const {
    return raised.size() == 1 ? std::get_if<Tallowen::MeldMove>(&raised[0]) : nullptr;
  }
  Vec2 HandCenter() const { return CenterOfNode("Hand1"); }
  // The index counts the meld views of the first meld table. The tests use it alongside the same
  // index into the board's Melds(), and no bounds are checked here.
  Vec2 MeldViewCenter(int index) const {
    const auto melds = view->parts.meldTables[0]->MeldViews();
    return melds[static_cast<size_t>(index)]->GetNode().ScreenCenter();
  }
  int Staged() const { return view->parts.meldFan->Count(); }
};

TEST_F(InputTest, DrawsFromTheStockAndThePileByTapAndByDrag) {
  struct Case {
    const char* what;
    const char* face;
    bool drag;
    DrawType type;
  };
  // The same three cards are drawn by both gestures. The expected type follows from where the card
  // lies: the stock gives Deck, the last pile card Discard, and a card with others above it
  // MeldDiscard.
  const Case cases[] = {
      {"tap the stock", "5D", false, DrawType::Deck},
      {"tap the top of the pile", "9H", false, DrawType::Discard},
      {"tap deep in the pile", "7C", false, DrawType::MeldDiscard},
      {"drag the stock to the hand", "5D", true, DrawType::Deck},
      {"drag the top of the pile to the hand", "9H", true, DrawType::Discard},
      {"drag deep in the pile to the hand", "7C", true, DrawType::MeldDiscard},
  };
  for (const Case& c : cases) {
    // Loading afresh puts back the cards the previous case drew and empties raised, so RaisedDraw
    // sees this case's move alone.
    Load(DrawPosition());
    if (c.drag) {
      ASSERT_TRUE(DragCardTo(c.face, HandCenter())) << c.what;
    } else {
      ASSERT_TRUE(TapCard(c.face)) << c.what;
    }
    const Tallowen::DrawMove* draw = RaisedDraw();
    ASSERT_NE(draw, nullptr) << c.what;
    EXPECT_EQ(draw->drawType, c.type) << c.what;
    EXPECT_EQ(draw->card.ToShortString(), c.face) << c.what;
    // Input is already off here, before the board has applied anything, so a second gesture cannot
    // raise another move in between.
    EXPECT_FALSE(view->TouchEnabled()) << c.what;
    ASSERT_TRUE(PlayRaised()) << c.what;
    EXPECT_TRUE(Matches()) << c.what;
  }
}

TEST_F(InputTest, AShortDragIsATapAndADropElsewhereReturnsTheCard) {
  Load(DrawPosition());
  CardController* stock = ViewOf("5D");
  const Vec2 from = Visible(*stock);
  // A drag of 20 pixels ends far from the hand, yet it draws: so short a movement still counts as
  // a tap on the card where it began.
  DragFromTo(from, from + Vec2{0, -20});
  ASSERT_NE(RaisedDraw(), nullptr);
  EXPECT_EQ(RaisedDraw()->drawType, DrawType::Deck);

  Load(DrawPosition());
  const auto before = ViewOf("5D")->GetNode().LocalPosition();
  // This drag is 500 pixels long, too far for a tap, and ends away from the hand, so no move comes
  // of it.
  DragCardTo("5D", Visible(*ViewOf("5D")) + Vec2{400, -300});
  EXPECT_TRUE(raised.empty());
  Settle();
  EXPECT_NEAR(ViewOf("5D")->GetNode().LocalPosition().x, before.x, 1);
  EXPECT_TRUE(view->TouchEnabled());
}

TEST_F(InputTest, NothingMovesWhileInputIsOff) {
  Load(MeldPosition());
  ASSERT_TRUE(TapCard("3H"));
  ASSERT_TRUE(TapCard("4H"));
  ASSERT_TRUE(TapCard("5H"));
  // The staged cards form a complete run, so with input on the Meld button would raise a move.
  // That makes the silence below the work of DisableTouch and not of an unfinished meld.
  ASSERT_EQ(Staged(), 3);
  view->DisableTouch();
  for (const char* button : {"Meld", "Recall"}) {
    // The result of the tap is ignored on purpose: whether the button took it does not matter,
    // only that nothing was raised or unstaged.
    TapNode(button);
    EXPECT_TRUE(raised.empty()) << button;
  }
  EXPECT_EQ(Staged(), 3);
  TapCard("9C");
  DragCardTo("9D", CenterOfNode("DiscardTarget"));
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(Staged(), 3);
  Settle();
  EXPECT_TRUE(Matches());

  // With open false, Load leaves out EnableMove. The board is in the Draw stage, but the view has
  // not opened the turn, so neither the stock nor the pile may react.
  Load(DrawPosition(), false);
  TapCard("5D");
  DragCardTo("9H", HandCenter());
  EXPECT_TRUE(raised.empty());
}

TEST_F(InputTest, StagedCardsCommitAsAMeld) {
  Load(MeldPosition());
  for (const char* face : {"3H", "4H", "9C"}) ASSERT_TRUE(TapCard(face));
  EXPECT_EQ(Staged(), 3);
  // Three cards are staged, but 3H,4H,9C is no meld: the button depends on what the cards make,
  // not on how many there are.
  EXPECT_FALSE(Shown("Meld"));
  ASSERT_TRUE(TapCard("9C"));  // unstaged again
  EXPECT_EQ(Staged(), 2);
  // Dropping a card on the staging area does the same as tapping it in the hand. The staged cards
  // are now 3H,4H,5H and the button appears.
  ASSERT_TRUE(DragCardTo("5H", CenterOfNode("Staging")));
  EXPECT_EQ(Staged(), 3);
  EXPECT_TRUE(Shown("Meld"));
  EXPECT_TRUE(Matches());
  ASSERT_TRUE(TapNode("Meld"));
  TapNode("Meld");  // a second tap before the move is applied lays nothing twice
  const Tallowen::MeldMove* meld = RaisedMeld();
  ASSERT_NE(meld, nullptr);
  // A layoffId of -1 marks a new meld; a lay-off carries the UniqueId of the meld it extends.
  EXPECT_EQ(meld->layoffId, -1);
  EXPECT_EQ(meld->meld.Count(), 3);
  ASSERT_TRUE(PlayRaised());
  // The position starts with two melds, so the new one makes three.
  EXPECT_EQ(board->Melds().size(), 3u);
  view->EnableMove();
  Settle();
  EXPECT_TRUE(Matches());
}

TEST_F(InputTest, RecallReturnsTheStagedCards) {
  Load(MeldPosition());
  // 3H and 9C make no meld together, so Recall has to work for any staged cards and not just for a
  // playable set.
  ASSERT_TRUE(TapCard("3H"));
  ASSERT_TRUE(TapCard("9C"));
  ASSERT_TRUE(TapNode("Recall"));
  Settle();
  EXPECT_EQ(Staged(), 0);
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(Matches());
}

TEST_F(InputTest, LaysOffOnTheOneMeldItFitsOrOnTheOneThePlayerPicks) {
  Load(MeldPosition());
  ASSERT_TRUE(TapCard("KS"));  // fits both the run of spades and the kings
  ASSERT_TRUE(TapNode("Meld"));
  // With two possible targets the button raises nothing yet. It switches the view to Layoff mode,
  // and the tap on a meld settles which one is meant.
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(view->Mode(), GameViewMode::Layoff);
  TapAt(MeldViewCenter(1));
  const Tallowen::MeldMove* pick = RaisedMeld();
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->meld.Type(), MeldType::Layoff);
  // The move names its target by UniqueId, not by the position of the meld on the table.
  EXPECT_EQ(pick->layoffId, board->Melds()[1].UniqueId());
  ASSERT_TRUE(PlayRaised());
  EXPECT_TRUE(Matches());

  Position single = MeldPosition();
  // 9S goes in front of 10S,JS,QS and does not fit the kings. With one target left there is
  // nothing to pick, so the Meld button raises the lay-off at once.
  single.hands[0] = "3H,4H,5H,9S,9D,2D";
  Load(single);
  ASSERT_TRUE(TapCard("9S"));
  ASSERT_TRUE(TapNode("Meld"));
  ASSERT_NE(RaisedMeld(), nullptr);
  EXPECT_EQ(RaisedMeld()->layoffId, board->Melds()[0].UniqueId());

  // The position is loaded again because the lay-off above was raised but never played. This time
  // the card is dropped straight on the meld, without staging or the button.
  Load(single);
  ASSERT_TRUE(DragCardTo("9S", MeldViewCenter(0)));
  ASSERT_NE(RaisedMeld(), nullptr);
  EXPECT_EQ(RaisedMeld()->layoffId, board->Melds()[0].UniqueId());
  ASSERT_TRUE(PlayRaised());
  EXPECT_TRUE(Matches());
}

// A discard made for the player when the turn timer runs out closes an open pick first; the
// staged card goes back to the hand.
TEST_F(InputTest, ADiscardMadeForThePlayerClosesAnOpenPick) {
  Load(MeldPosition());
  ASSERT_TRUE(TapCard("KS"));
  ASSERT_TRUE(TapNode("Meld"));
  ASSERT_EQ(view->Mode(), GameViewMode::Layoff);
  view->DisableTouch();
  EXPECT_EQ(view->Mode(), GameViewMode::Meld);
  // The move is made by the test and not raised by the view, as input is off. It discards 9C while
  // KS is the staged card, so the table matches the board only if KS has returned to the hand.
  ASSERT_TRUE(Play(Tallowen::DiscardMove{PlayerId::One, ViewOf("9C")->Card()}));
  Settle();
  // The discard ends the turn, and the view leaves Meld mode for Draw.
  EXPECT_EQ(view->Mode(), GameViewMode::Draw);
  EXPECT_EQ(Staged(), 0);
  EXPECT_TRUE(Matches());
}

TEST_F(InputTest, TheJokerPickOffersTheJokersPlacesAndRaisesTheChosenOne) {
  Position p = MeldPosition();
  p.hands[0] = "5H,6H,0J,9C,9D,2D";
  Load(p);
  for (const char* face : {"5H", "6H", "0J"}) ASSERT_TRUE(TapCard(face));
  ASSERT_TRUE(TapNode("Meld"));
  ASSERT_EQ(view->Mode(), GameViewMode::Joker);
  EXPECT_TRUE(raised.empty());
  const auto values = view->parts.possibilitiesFan->Cards();
  // Beside 5H,6H the joker can stand for 4H or 7H, hence two choices.
  ASSERT_EQ(values.size(), 2u);
  // Recall backs out of the pick with the cards still staged and the joker unvalued.
  ASSERT_TRUE(TapNode("Recall"));
  EXPECT_EQ(view->Mode(), GameViewMode::Meld);
  EXPECT_EQ(Staged(), 3);
  EXPECT_FALSE(Shown("JokerPick"));
  ASSERT_TRUE(TapNode("Meld"));
  ASSERT_EQ(view->Mode(), GameViewMode::Joker);
  // The cards are fetched again because the pick was closed and reopened since the last look. The
  // rank is copied before the tap, so the check below does not need the picked card's view to
  // outlive the pick.
  CardController* value = view->parts.possibilitiesFan->Cards().back();
  const int rank = value->Card().Rank();
  TapAt(value->GetNode().ScreenCenter());
  const Tallowen::MeldMove* meld = RaisedMeld();
  ASSERT_NE(meld, nullptr);
  // Starting from false makes a meld without any joker fail as well, not just one whose joker has
  // the wrong rank.
  bool valued = false;
  for (const auto& card : meld->meld) {
    if (card.Type() == CardLibrary::CardType::Wild) valued = card.Rank() == rank;
  }
  EXPECT_TRUE(valued);
  ASSERT_TRUE(PlayRaised());
  EXPECT_TRUE(Matches());
}

TEST_F(InputTest, DiscardsByButtonAndByDrag) {
  Load(MeldPosition());
  ASSERT_TRUE(TapCard("2D"));
  // One staged card is enough to discard. The same node, DiscardTarget, is the button here and the
  // drop target in the second half of the test.
  EXPECT_TRUE(view->parts.discardButton->Interactable());
  ASSERT_TRUE(TapNode("DiscardTarget"));
  // Input is off once the move is raised: a second tap discards nothing more.
  TapNode("DiscardTarget");
  ASSERT_EQ(raised.size(), 1u);
  ASSERT_NE(std::get_if<Tallowen::DiscardMove>(&raised[0]), nullptr);
  EXPECT_EQ(std::get<Tallowen::DiscardMove>(raised[0]).card.ToShortString(), "2D");
  ASSERT_TRUE(PlayRaised());
  EXPECT_TRUE(Matches());

  Load(MeldPosition());
  // Dragging needs no staging: the dropped card itself is the one discarded.
  ASSERT_TRUE(DragCardTo("9C", CenterOfNode("DiscardTarget")));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(std::get<Tallowen::DiscardMove>(raised[0]).card.ToShortString(), "9C");
  ASSERT_TRUE(PlayRaised());
  EXPECT_TRUE(Matches());
}

// After a draw from the top of the pile: the drawn card is tinted and cannot be discarded with
// the button; undo is offered until something is melded.
TEST_F(InputTest, UndoFollowsWhatTheBoardWouldAllow) {
  Load(DrawPosition());
  ASSERT_TRUE(TapCard("9H"));
  ASSERT_TRUE(PlayRaised());
  // Raising the draw turned input off, and Play does not turn it on again. The turn must be
  // reopened before cards can be staged or the undo pressed.
  view->EnableMove();
  Settle();
  EXPECT_TRUE(ViewOf("9H")->selected);
  EXPECT_TRUE(Shown("Undo"));
  ASSERT_TRUE(TapCard("9H"));
  // 9H is the only staged card, and it is the one just drawn from the pile, so the button that
  // accepted 2D in the test above refuses it.
  EXPECT_FALSE(view->parts.discardButton->Interactable());
  TapNode("DiscardTarget");
  EXPECT_TRUE(raised.empty());
  // This second tap unstages 9H, so the undo starts from an empty staging area.
  ASSERT_TRUE(TapCard("9H"));
  view->DisableTouch();
  TapNode("Undo");
  EXPECT_TRUE(undos.empty());
  view->EnableMove();
  ASSERT_TRUE(TapNode("Undo"));
  TapNode("Undo");
  // Undo arrives through its own handler and is recorded in undos, not in raised. Two taps must
  // leave one entry, because the first turned input off.
  ASSERT_EQ(undos.size(), 1u);
  EXPECT_FALSE(view->TouchEnabled());
  // As with a move, the board goes first and the view then animates to the new state. The
  // completion count is read in between, before the view can raise it.
  ASSERT_TRUE(board->UndoDrawMove(undos[0]));
  const int before = completed;
  view->UndoMove(undos[0]);
  ASSERT_TRUE(RunUntilCompleted(before));
  EXPECT_TRUE(Matches());
  EXPECT_EQ(view->Mode(), GameViewMode::Draw);

  // After a meld the board refuses the undo, and the button stays hidden.
  Position p = DrawPosition();
  // The added 4D and 4S make a set with 4C that does not use the drawn 9H, so the undo is lost
  // through the meld alone.
  p.hands[0] = "7H,7S,2D,9C,KS,QH,4C,4D,4S";
  Load(p);
  ASSERT_TRUE(TapCard("9H"));
  ASSERT_TRUE(PlayRaised());
  view->EnableMove();
  for (const char* face : {"4C", "4D", "4S"}) ASSERT_TRUE(TapCard(face));
  ASSERT_TRUE(TapNode("Meld"));
  ASSERT_TRUE(PlayRaised());
  view->EnableMove();
  Settle();
  EXPECT_FALSE(board->CanUndoDraw());
  EXPECT_FALSE(Shown("Undo"));
}

// In the MeldDiscard stage only a meld or lay-off holding the card taken from deep in the pile
// may be made; the card stays staged through a recall.
TEST_F(InputTest, TheDeepPileCardMustBeMeldedFirst) {
  Position p = DrawPosition();
  p.table = {"10S,JS,QS"};
  Load(p);
  ASSERT_TRUE(TapCard("7C"));
  ASSERT_TRUE(PlayRaised());
  view->EnableMove();
  Settle();
  ASSERT_EQ(board->Stage(), GameStage::MeldDiscard);
  // No card has been tapped since the draw: EnableMove itself staged 7C.
  EXPECT_EQ(Staged(), 1);
  EXPECT_TRUE(Shown("Undo"));
  // The one staged card is the one that has to stay, so there is nothing to recall.
  EXPECT_FALSE(Shown("Recall"));
  // A lay-off of another card is not taken.
  ASSERT_TRUE(DragCardTo("KS", MeldViewCenter(0)));
  // KS would extend 10S,JS,QS in the Meld stage. Here it is turned away only because the lay-off
  // does not contain 7C.
  EXPECT_TRUE(raised.empty());
  Settle();
  EXPECT_TRUE(Matches());
  ASSERT_TRUE(TapCard("7H"));
  ASSERT_TRUE(TapCard("7S"));
  ASSERT_TRUE(TapNode("Meld"));
  ASSERT_NE(RaisedMeld(), nullptr);
  // The three cards are 7C, staged by the view, and the 7H and 7S tapped here.
  EXPECT_EQ(RaisedMeld()->meld.Count(), 3);
}

TEST_F(InputTest, SortingAndReorderingKeepTheBoardInTheOrderShown) {
  Load(MeldPosition());
  const auto option = board->GetSortOption();
  ASSERT_TRUE(TapNode("Sort"));
  Settle();
  EXPECT_NE(board->GetSortOption(), option);
  EXPECT_TRUE(Matches());

  CardFanController& hand = *view->HandFan(PlayerId::One);
  // Returns the hand as the fan shows it and as the board holds it. Comparing the two strings
  // after each drag shows that a reorder on screen also reached the board.
  auto order = [&] {
    std::string shown, held;
    for (auto* card : hand.Cards()) shown += card->Card().ToShortString() + " ";
    for (const auto& card : board->Hand(PlayerId::One)) held += card.ToShortString() + " ";
    return std::pair(shown, held);
  };
  // To the right past two cards, to the far left, to the far right.
  auto cards = hand.Cards();
  // Dropped over the left half of the fourth card: it lands just before that card.
  CardController* moved = cards[0];
  DragFromTo(Visible(*cards[0]), Visible(*cards[3]) + Vec2{30, -10});
  Settle();
  EXPECT_EQ(order().first, order().second);
  // With cards[0] lifted out, the old cards[1] to cards[3] move up to places 0 to 2, and the
  // dragged card takes place 3.
  EXPECT_EQ(hand.Cards()[2], cards[3]);
  EXPECT_EQ(hand.Cards()[3], moved);
  // The list is a copy from before the next drag. It must be taken again each time, or the indexes
  // would point to cards of an older order.
  cards = hand.Cards();
  moved = cards[5];
  DragFromTo(Visible(*cards[5]), Visible(*cards[0]) + Vec2{-80, -10});
  Settle();
  EXPECT_EQ(order().first, order().second);
  EXPECT_EQ(hand.Cards()[0], moved);
  // An order made by hand belongs to no sort, so the option drops to None.
  EXPECT_EQ(board->GetSortOption(), Tallowen::SortOption::None);
  cards = hand.Cards();
  moved = cards[1];
  DragFromTo(Visible(*cards[1]), Visible(*cards.back()) + Vec2{150, -10});
  Settle();
  EXPECT_EQ(order().first, order().second);
  EXPECT_EQ(hand.Cards().back(), moved);
  EXPECT_TRUE(raised.empty());
}

// Input turned off during a drag (the turn timer ran out): the card goes back, nothing is made.
TEST_F(InputTest, ADragCutShortByTheTimerReturnsTheCard) {
  Load(DrawPosition());
  CardController* top = ViewOf("9H");
  const auto rest = top->GetNode().LocalPosition();
  const Vec2 from = Visible(*top), to = CenterOfNode("Hand1");
  // The events are sent one by one instead of through DragFromTo, because input has to be cut off
  // between the last movement and the release.
  runtime.HandleInput(Engine::PointerMove{Engine::kMousePointer, from.x, from.y});
  runtime.HandleInput(Engine::PointerDown{Engine::kMousePointer, from.x, from.y});
  for (int i = 1; i <= 8; ++i) {
    const Vec2 at = from + (to - from) * (static_cast<float>(i) / 8);
    runtime.HandleInput(Engine::PointerMove{Engine::kMousePointer, at.x, at.y});
    driver.Frame();
  }
  // The pointer is over the hand by now. Without this line the release would draw 9H, as the drag
  // case of the first test shows.
  view->DisableTouch();
  runtime.HandleInput(Engine::PointerUp{Engine::kMousePointer, to.x, to.y});
  Settle();
  EXPECT_TRUE(raised.empty());
  EXPECT_NEAR(top->GetNode().LocalPosition().x, rest.x, 1);
  EXPECT_NEAR(top->GetNode().LocalPosition().y, rest.y, 1);
}

// A drag that starts on the felt keeps its pointer, so that its end frees the next drag.
TEST_F(InputTest, ADragOnTheFeltDoesNotLockDragging) {
  Load(DrawPosition());
  const Vec2 felt{960, 560};
  // The drag on the felt uses pointer 7 and the card drag after it uses the mouse. If the view
  // still held pointer 7 after its release, the second drag would be refused.
  DragFromTo(felt, felt + Vec2{200, 0}, 7);
  EXPECT_TRUE(raised.empty());
  ASSERT_TRUE(DragCardTo("9H", HandCenter()));
  ASSERT_NE(RaisedDraw(), nullptr);
}

// Hints show only on the player's own open turn.
TEST_F(InputTest, HintsShowOnlyOnThePlayersOwnTurn) {
  Load(DrawPosition(), false);
  Tallowen::DrawMove hint;
  hint.player = PlayerId::One;
  hint.drawType = DrawType::MeldDiscard;
  hint.card = Tallowen::Testing::OnPile(*board, "7C");
  view->DisplayDrawMoveHint(hint);
  driver.Frame();
  // The same hint is given three times: with the turn closed, with the turn open but for the other
  // player, and with the turn open for this player. Only the last may animate the card.
  EXPECT_FALSE(ViewOf("7C")->IsAnimating());
  view->EnableMove();
  hint.player = PlayerId::Two;
  view->DisplayDrawMoveHint(hint);
  driver.Frame();
  EXPECT_FALSE(ViewOf("7C")->IsAnimating());
  hint.player = PlayerId::One;
  view->DisplayDrawMoveHint(hint);
  driver.Frame();
  EXPECT_TRUE(ViewOf("7C")->IsAnimating());
  // The hint animates the card it names, not the cards lying above it that would come along with
  // the draw.
  EXPECT_FALSE(ViewOf("9H")->IsAnimating());

  Load(MeldPosition());
  ASSERT_TRUE(TapCard("3H"));
  view->DisplayMeldMoveHint(Tallowen::Testing::MeldOfHand(*board, PlayerId::One, "3H,4H,5H"));
  Settle();
  // 3H was staged before the hint, and the count is three, not four: the hint completes the
  // staging without adding a card twice.
  EXPECT_EQ(Staged(), 3);
  EXPECT_TRUE(Shown("Meld"));
  EXPECT_TRUE(Matches());
  // Recalling first empties the staging area, so a count of zero at the end shows that the hint on
  // a closed turn staged nothing.
  ASSERT_TRUE(TapNode("Recall"));
  view->DisableTouch();
  view->DisplayMeldMoveHint(Tallowen::Testing::MeldOfHand(*board, PlayerId::One, "3H,4H,5H"));
  Settle();
  EXPECT_EQ(Staged(), 0);
}

}  // namespace
}  // namespace TableTesting
