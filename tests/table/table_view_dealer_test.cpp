// The dealer's joker on the table view: splitting the pile, blocking, melding it, and a new deal.

#include <gtest/gtest.h>

#include "platform/base/random.h"
#include "rules/fixtures.h"
#include "table/cards/card_factory.h"
#include "table/table_checker.h"
#include "table/table_view_fixture.h"

namespace TableTesting {
namespace {

using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::JokerType;
using Tallowen::PlayerId;
using Tallowen::Testing::Position;

// The position the tests share, varied by power, stage and dealer. The local player's hand holds
// 0J and the dealer's place holds 1J, so a test can tell by name which joker was used. In the
// pile, 7C lies beneath 8D and 9H and matches the hand's 7H and 7S, which allows a deep draw.
Position Gambit(JokerType power, GameStage stage, PlayerId dealer) {
  Position p;
  p.mode = GameMode::DealerGambit;
  p.power = power;
  p.stage = stage;
  p.dealer = dealer;
  p.hands = {"0J,7H,7S,2D,9C,KS,QH", "AC,AD,6C,6D,8C,JH,JD"};
  p.pile = "7C,8D,9H";
  p.stock = "2C,3C,5D";
  p.dealerJoker = "1J";
  return p;
}

class DealerTest : public TableViewTest {
 protected:
  void SetUp() override { Build(GameMode::DealerGambit); }
  // Null both when the number of raised moves is not one and when the single move is no draw, so
  // one null check covers both. The pointer leads into raised and must not be used after that list
  // changes.
  const Tallowen::DrawMove* RaisedDraw() const {
    return raised.size() == 1 ? std::get_if<Tallowen::DrawMove>(&raised[0]) : nullptr;
  }
  // The height is relative to the card's parent, so two readings compare only while the card stays
  // in the same fan.
  float Height(const char* face) { return ViewOf(face)->GetNode().LocalPosition().y; }
};

TEST_F(DealerTest, AJokerRaisedByATapSplitsThePileOnTheNextPileDraw) {
  Load(Gambit(JokerType::DiscardSplit, GameStage::Draw, PlayerId::Two));
  const float rest = Height("0J");
  ASSERT_TRUE(TapCard("0J"));
  EXPECT_TRUE(view->IsDiscardSplitMode());
  EXPECT_NEAR(Height("0J"), rest + 50, 0.5f);
  EXPECT_TRUE(Shown("SplitLabel"));
  ASSERT_TRUE(TapCard("0J"));  // a second tap lowers it
  EXPECT_FALSE(view->IsDiscardSplitMode());
  Settle();
  EXPECT_NEAR(Height("0J"), rest, 0.5f);
  // Raising and lowering the joker is a choice within the view: no move has gone out yet.
  EXPECT_TRUE(raised.empty());

  ASSERT_TRUE(TapCard("0J"));
  ASSERT_TRUE(TapCard("9H"));
  const Tallowen::DrawMove* draw = RaisedDraw();
  ASSERT_NE(draw, nullptr);
  EXPECT_TRUE(draw->isSplitDiscard);
  ASSERT_TRUE(draw->joker.has_value());
  EXPECT_EQ(draw->joker->ToShortString(), "0J");
  EXPECT_FALSE(draw->isDealerJoker);
  // The mode ends as soon as the draw is raised, before the board has played it.
  EXPECT_FALSE(view->IsDiscardSplitMode());
  ASSERT_TRUE(PlayRaised());
  EXPECT_TRUE(Matches());
}

TEST_F(DealerTest, TheDealerWithOneJokerSplitsWithTheDealersJoker) {
  Load(Gambit(JokerType::DiscardSplit, GameStage::Draw, PlayerId::One));
  // The tap itself has to land; what shows that it was refused is the mode staying off.
  ASSERT_TRUE(TapCard("0J"));  // the hand's joker is not the dealer's to raise
  EXPECT_FALSE(view->IsDiscardSplitMode());
  ASSERT_TRUE(TapCard("1J"));
  EXPECT_TRUE(view->IsDiscardSplitMode());
  ASSERT_TRUE(TapCard("9H"));
  ASSERT_NE(RaisedDraw(), nullptr);
  EXPECT_TRUE(RaisedDraw()->isDealerJoker);
  ASSERT_TRUE(PlayRaised());
  EXPECT_TRUE(Matches());
}

TEST_F(DealerTest, WithoutTheSplitPowerAJokerTapDoesNothing) {
  // The same stage and dealer as in the first test, so the power alone makes the difference.
  Load(Gambit(JokerType::Wild, GameStage::Draw, PlayerId::Two));
  ASSERT_TRUE(TapCard("0J"));
  EXPECT_FALSE(view->IsDiscardSplitMode());
  EXPECT_TRUE(raised.empty());
}

// Every move ends the split choice: a dragged draw, or one the controller makes for the player.
TEST_F(DealerTest, EveryMoveEndsTheSplitChoice) {
  Load(Gambit(JokerType::DiscardSplit, GameStage::Draw, PlayerId::Two));
  ASSERT_TRUE(TapCard("0J"));
  ASSERT_TRUE(DragCardTo("9H", CenterOfNode("Hand1")));
  ASSERT_NE(RaisedDraw(), nullptr);
  // Dragging draws the card without a split even though the joker was raised, unlike the tap on 9H
  // in the first test.
  EXPECT_FALSE(RaisedDraw()->isSplitDiscard);
  ASSERT_TRUE(PlayRaised());
  EXPECT_FALSE(view->IsDiscardSplitMode());
  EXPECT_FALSE(Shown("SplitLabel"));
  EXPECT_TRUE(Matches());

  Load(Gambit(JokerType::DiscardSplit, GameStage::Draw, PlayerId::Two));
  ASSERT_TRUE(TapCard("0J"));
  // This move is built here and played directly, never passing through raised, so the view has to
  // end the choice when a move is played and not just when its own input makes one.
  Tallowen::DrawMove automatic;
  automatic.player = PlayerId::One;
  automatic.card = *board->Deck().GetLastCard();
  ASSERT_TRUE(Play(automatic));
  EXPECT_FALSE(view->IsDiscardSplitMode());
  EXPECT_TRUE(Matches());
}

TEST_F(DealerTest, AJokerBlocksTheDealersJokerOnlyWhereTheBoardAllowsIt) {
  Load(Gambit(JokerType::Wild, GameStage::Meld, PlayerId::Two));
  ASSERT_TRUE(board->CanBlockDealerJoker());
  ASSERT_TRUE(TapCard("0J"));  // staged first: the block takes it out of the staging area
  ASSERT_TRUE(DragCardTo("0J", CenterOfNode("DealerCards")));
  ASSERT_EQ(raised.size(), 1u);
  ASSERT_NE(std::get_if<Tallowen::JokerBlockMove>(&raised[0]), nullptr);
  // Checked before the move is played: raising the block must already have emptied the staging
  // area. The current meld may be absent or empty, and both count as cleared.
  EXPECT_EQ(view->parts.meldFan->Count(), 0);
  EXPECT_FALSE(view->CurrentMeld() && view->CurrentMeld()->Count() > 0);
  ASSERT_TRUE(PlayRaised());
  EXPECT_TRUE(Matches());

  Position spent = Gambit(JokerType::Wild, GameStage::Meld, PlayerId::Two);
  spent.dealerJoker = "";
  Load(spent);
  ASSERT_FALSE(board->CanBlockDealerJoker());
  ASSERT_TRUE(DragCardTo("0J", CenterOfNode("DealerCards")));
  // The drag may still raise some other move, so only a block is ruled out. A block left over from
  // the first half would fail here too, so raised must have been emptied in between.
  for (const auto& move : raised) {
    EXPECT_EQ(std::get_if<Tallowen::JokerBlockMove>(&move), nullptr);
  }
}

// After a deep pile draw and a block the board refuses to undo the draw: no undo is offered.
TEST_F(DealerTest, UndoIsHiddenOnceTheBoardWouldRefuseIt) {
  Load(Gambit(JokerType::Wild, GameStage::Draw, PlayerId::Two));
  // Taking 7C from under two other cards is the deep draw. Undo is still offered after it, which
  // shows that the later block is what takes it away.
  ASSERT_TRUE(TapCard("7C"));
  ASSERT_TRUE(PlayRaised());
  view->EnableMove();
  ASSERT_EQ(board->Stage(), GameStage::MeldDiscard);
  EXPECT_TRUE(Shown("Undo"));
  ASSERT_TRUE(DragCardTo("0J", CenterOfNode("DealerCards")));
  ASSERT_TRUE(PlayRaised());
  view->EnableMove();
  Settle();
  EXPECT_FALSE(board->CanUndoDraw());
  EXPECT_FALSE(Shown("Undo"));
  EXPECT_TRUE(Matches());
}

// The dealer stages the dealer's joker, then discards another card by drag: the joker goes back
// to the dealer's place, never into the hand.
TEST_F(DealerTest, ADiscardSendsAStagedDealersJokerBackToTheDealer) {
  Load(Gambit(JokerType::Wild, GameStage::Meld, PlayerId::One));
  ASSERT_TRUE(board->CanMeldDealerJoker());
  ASSERT_TRUE(TapCard("1J"));
  ASSERT_EQ(view->parts.meldFan->Count(), 1);
  ASSERT_TRUE(DragCardTo("9C", CenterOfNode("DiscardTarget")));
  // One move in all: the staged joker's return to the dealer is the view's own doing and is not
  // raised as a move.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(std::get<Tallowen::DiscardMove>(raised[0]).card.ToShortString(), "9C");
  ASSERT_TRUE(PlayRaised());
  EXPECT_EQ(view->parts.dealerFan->Count(), 1);
  // The count above would not notice a second view of the joker, so the hand's fan is asked for it
  // as well.
  EXPECT_EQ(view->HandFan(PlayerId::One)->ControllerForCard(board->DealerJoker()[0]), nullptr);
  EXPECT_TRUE(Matches());
}

// The last hand's jokers leave the dealer's place with the deal.
TEST_F(DealerTest, ADealClearsTheDealersFan) {
  Position next = Gambit(JokerType::Wild, GameStage::Deal, PlayerId::Two);
  next.hands = {"", ""};
  next.pile = "";
  next.stock = "";
  next.dealerJoker = "";
  Load(next, false);
  Tallowen::Testing::CardMaker maker(3);
  // A joker from a separate maker, planted as if left from the last hand. The board does not know
  // it, so if it survived the deal, the count or the final match would show it.
  CardController* stale = CardFactory::ControllerForCard(runtime, maker.Card("0J"));
  ASSERT_NE(stale, nullptr);
  stale->GetNode().SetParent(view->GetNode(), false);
  view->parts.dealerFan->Add(*stale);
  Engine::Random random(4);
  // Read before ApplyMove, so that a completion during that call is counted as well.
  const int before = completed;
  view->ApplyMove(board->StartNewHand(random));
  ASSERT_TRUE(RunUntilCompleted(before));
  // Compared with the board and not with a fixed number, since the new deal decides what lies in
  // the dealer's place.
  EXPECT_EQ(view->parts.dealerFan->Count(), board->DealerJoker().Count());
  EXPECT_TRUE(Matches());
}

}  // namespace
}  // namespace TableTesting
