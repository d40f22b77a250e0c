/*
 * Checks how a table of melds places its meld views, takes in flying cards, scores and highlights
 * melds, and answers which meld lies at a point. Tests write melds as card text; the fixture turns
 * that into a meld with its own identifier plus a card view for each card, and hands both to the
 * table. Layout is read back from node positions in the table's space, while cards start on the
 * surrounding surface. Animated cases depend on the driver's clock: cards reach their meld only
 * after time has been advanced, unless the table is hidden.
 */
#include "table/cards/meld_table_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_collection.h"
#include "rules/moves.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/meld_view.h"
#include "table_fixture.h"

namespace TableTesting {
namespace {

using Tallowen::MeldType;
using Tallowen::RummyMeld;

class MeldTableTest : public TableTest {
 protected:
  static constexpr float kW = 800, kH = 600;
  // `MakeTable` runs as this member is initialised, before `nextId_` has its value, so it must not
  // use members declared below.
  MeldTableView& table = MakeTable();
  int nextId_ = 1;

  MeldTableView& MakeTable() {
    Node& node = surface.AddChild("Melds");
    // The offset keeps the two spaces apart: a surface point (x, y) is (x + 400, y - 100) on the
    // table. The hit tests count on these numbers.
    node.SetLocalPosition({-400, 100, 0});
    node.SetSizeDelta({kW, kH});
    return node.AddComponent<MeldTableView>();
  }
  // A meld laid by seat One, with an identifier of its own.
  RummyMeld Meld(std::string_view text) {
    auto cards = CardLibrary::CardCollection::Parse(text, runtime.GetRandom());
    EXPECT_TRUE(cards) << text;
    RummyMeld meld;
    for (auto card : *cards) {
      // Starting face down makes it visible that adding the meld turns the cards up.
      card.SetCurrentState(CardState::FaceDown);
      meld.AppendCard(card);
    }
    meld.SetGroupOfCards(1);
    // Identifiers run from 1 in each test, so the second meld made is number 2.
    meld.SetUniqueId(nextId_++);
    return meld;
  }
  // Views come in the order of the meld's cards at the time of the call, so an index into one fits
  // the other.
  std::vector<CardController*> ViewsOf(const RummyMeld& meld) {
    std::vector<CardController*> views;
    for (const auto& card : meld) views.push_back(&View(card));
    return views;
  }
  // Returns the view at the end of the list, the meld just added. Without animation its place can
  // be checked at once.
  MeldView& Add(std::string_view text, bool animated = false) {
    RummyMeld meld = Meld(text);
    table.AddMeld(meld, ViewsOf(meld), animated);
    return *table.MeldViews().back();
  }
  static Vec3 At(const MeldView& view) { return view.GetNode().LocalPosition(); }
};

TEST_F(MeldTableTest, MeldsFlowIntoOneOrTwoRows) {
  MeldView& first = Add("7H,8H,9H");
  EXPECT_EQ(At(first), (Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(first.GetNode().Size().x, 260);  // the template's width: narrower than W - 10
  EXPECT_FLOAT_EQ(first.GetNode().Size().y, 200);

  for (const char* meld : {"2C,2D,2S", "5S,6S,7S", "JD,QD,KD"}) Add(meld);
  MeldView& fifth = Add("9C,9D,9S");
  const auto views = table.MeldViews();
  // Each of the four has a quarter of the 800 width, with centres measured from the table's
  // middle: -300, -100, 100 and 300.
  const std::vector<float> topXs{-3 * kW / 8, -kW / 8, kW / 8, 3 * kW / 8};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(At(*views[static_cast<std::size_t>(i)]).x, topXs[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(At(*views[static_cast<std::size_t>(i)]).y, kH / 4);
  }
  // Alone in the bottom row, the fifth is centred at y -150. With two rows every meld is 600 / 2 -
  // 10 = 290 high.
  EXPECT_EQ(At(fifth), (Vec3{0, -kH / 4, 0}));
  for (MeldView* view : views) EXPECT_FLOAT_EQ(view->GetNode().Size().y, kH / 2 - 10);

  for (const char* meld : {"3C,3D,3S", "4C,4D,4S", "6C,6D,6H"}) Add(meld);
  // Eight melds split four and four, so the fifth now opens the bottom row at x -300.
  EXPECT_FLOAT_EQ(At(fifth).x, -3 * kW / 8);
  Add("10C,10D,10S");  // the ninth: the top row takes five
  // Five in a row are 160 apart, from -320 to 320. The fifth therefore leaves the bottom row for
  // the right end of the top one.
  EXPECT_FLOAT_EQ(At(fifth).x, 2 * kW / 5);
  EXPECT_FLOAT_EQ(At(fifth).y, kH / 4);
}

TEST_F(MeldTableTest, ANewMeldsCardsFlyInFaceUpAndTakeTheMeldsOrder) {
  // Out of order on purpose: `views[0]` is the nine and `views[1]` the seven, which must end at
  // index 0 of the fan.
  RummyMeld meld = Meld("9H,7H,8H");
  auto views = ViewsOf(meld);
  table.AddMeld(meld, views, true);
  MeldView& view = *table.MeldViews().front();
  for (CardController* card : views) EXPECT_EQ(card->Card().CurrentState(), CardState::FaceUp);
  driver.Advance(0.2);
  // A flying card stays a child of the surface and moves under the meld's card surface only on
  // landing.
  EXPECT_EQ(views[0]->GetNode().Parent(), &surface) << "still flying";
  driver.Advance(0.3);
  for (CardController* card : views) EXPECT_EQ(card->GetNode().Parent(), view.cardSurface.Get());
  EXPECT_EQ(view.cardFan->ToString(), "[CardFanController: Cards=7H,8H,9H]");
  driver.Advance(1);
  EXPECT_EQ(views[1]->GetNode().LocalPosition(), view.cardFan->PositionForCardAtIndex(0));

  RummyMeld check = view.Meld();
  // Player index 0 scores for group 1, the group `Meld` assigns, so the points are above zero.
  const int points = check.ComputeMeldValueForPlayer(0);
  EXPECT_GT(points, 0);
  EXPECT_EQ(view.scoreLabel->GetText(), std::to_string(points));
  EXPECT_TRUE(view.scoreImage->ActiveSelf());
  EXPECT_FALSE(view.doubleImage->ActiveSelf());
}

TEST_F(MeldTableTest, BadgesFollowTheMeldsValueAndMultiplier) {
  RummyMeld doubled = Meld("5S,6S,7S");
  doubled.SetMultiplier(2);
  table.AddMeld(doubled, ViewsOf(doubled), false);
  EXPECT_TRUE(table.MeldViews().back()->doubleImage->ActiveSelf());

  RummyMeld theirs = Meld("KC,KD,KS");
  theirs.SetGroupOfCards(2);  // laid by the other side: nothing for this table's seat
  table.AddMeld(theirs, ViewsOf(theirs), false);
  EXPECT_FALSE(table.MeldViews().back()->scoreImage->ActiveSelf());
}

TEST_F(MeldTableTest, ALayoffJoinsItsMeldWithoutReflowing) {
  MeldView& run = Add("7H,8H,9H");
  MeldView& set = Add("2C,2D,2S");
  const Vec3 before = At(set);
  const std::string pointsBefore = run.scoreLabel->GetText();

  Tallowen::MeldMove layoff;
  layoff.meld = RummyMeld(MeldType::Layoff);
  PlayingCard ten = Card("10H");
  // The group is set on the card itself; the layoff meld is given none.
  ten.SetGroup(1);
  layoff.meld.AppendCard(ten);
  // The target is found by this identifier, not by whether the cards fit.
  layoff.layoffId = run.UniqueId();
  table.AddMeldMove(layoff, {&View(ten)}, false);
  EXPECT_EQ(table.MeldViews().size(), 2u);
  EXPECT_EQ(At(set), before);
  EXPECT_EQ(run.cardFan->ToString(), "[CardFanController: Cards=7H,8H,9H,10H]");
  EXPECT_NE(run.scoreLabel->GetText(), pointsBefore);

  layoff.layoffId = 999;  // not on this table: nothing is shown
  table.AddMeldMove(layoff, {&View(Card("JH"))}, false);
  EXPECT_EQ(run.Meld().Count(), 4);
}

TEST_F(MeldTableTest, HitTestsWorkInTheTablesSpace) {
  MeldView& run = Add("7H,8H,9H");
  // Two melds share the 800 width, so the run moves from the centre to table x -200, which is
  // surface x -600.
  Add("2C,2D,2S");  // at table x +200, so at surface x -200
  CardController& dragged = View("10H");
  dragged.GetNode().SetLocalPosition({-600, 100, 0});  // over the run (table x -200)
  auto target = table.GetMeldAtCardLocation(dragged);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->UniqueId(), run.UniqueId());

  CardController& stranger = View("KS");
  stranger.GetNode().SetLocalPosition({-600, 100, 0});
  EXPECT_FALSE(table.GetMeldAtCardLocation(stranger)) << "it overlaps only melds that refuse it";

  // Surface (-200, 100) is table (200, 0), the middle of the second meld.
  EXPECT_EQ(table.GetMeldAtLocation(-200, 100, 0)->UniqueId(), 2);
  // Table (0, 400) is above the table's upper edge at 300.
  EXPECT_FALSE(table.GetMeldAtLocation(-400, 500, 0));
  EXPECT_TRUE(table.ContainsMeld(run.UniqueId()));
  EXPECT_FALSE(table.ContainsMeld(42));
}

TEST_F(MeldTableTest, HighlightsSitBehindTheirMelds) {
  table.highlightPadding = {20, 10};
  MeldView& run = Add("7H,8H,9H");
  table.HighlightMeld(run.UniqueId(), true);
  // The first child is drawn before its siblings, which puts the highlight behind the melds.
  Node& highlight = table.GetNode().Child(0);
  EXPECT_EQ(highlight.Name(), "Highlight");
  EXPECT_EQ(highlight.Size(), (run.GetNode().Size() + Vec2{20, 10}));
  // The second argument picks the flag: true raises "Active", false "Enabled". "Present" falls
  // when highlights are hidden, though the node stays.
  EXPECT_TRUE(highlight.Flag("Present"));
  EXPECT_TRUE(highlight.Flag("Active"));
  EXPECT_FALSE(highlight.Flag("Enabled"));

  table.HideHighlights();
  EXPECT_FALSE(highlight.Flag("Present"));
  table.HighlightMeld(run.UniqueId(), false);
  EXPECT_TRUE(highlight.Flag("Enabled"));
  EXPECT_EQ(table.GetNode().ChildCount(), 2u) << "the highlight is reused";

  table.HideHighlights();
  Add("2C,2D,2S");  // the run moves aside; its highlight stays where it was
  table.HighlightMeld(run.UniqueId(), false);
  EXPECT_FALSE(highlight.Flag("Enabled"));
  table.HighlightMeld(77, true);
  // One highlight and two meld views: an unknown identifier adds no node.
  EXPECT_EQ(table.GetNode().ChildCount(), 3u);

  table.ClearAllHighlights();
  table.ClearAllCards();
  driver.Frame();
  EXPECT_EQ(table.GetNode().ChildCount(), 0u);
  EXPECT_TRUE(table.MeldViews().empty());
  // Searching from the surface also covers cards that are not under the table.
  EXPECT_TRUE(surface.GetComponentsInChildren<CardController>().empty());
}

TEST_F(MeldTableTest, AHiddenTableStillTakesItsCards) {
  table.GetNode().SetActive(false);
  MeldView& view = Add("7H,8H,9H", true);
  // No time is advanced before this count, so on a hidden table the cards must join without
  // waiting for a flight.
  EXPECT_EQ(view.cardFan->Count(), 3);
}

TEST_F(MeldTableTest, FlightTimesFollowTheGameSpeed) {
  EXPECT_FLOAT_EQ(MeldTableView::FlightSeconds(Tallowen::GameSpeed::Normal), 0.8f);
  EXPECT_FLOAT_EQ(MeldTableView::FlightSeconds(Tallowen::GameSpeed::Fast), 0.5f);
  EXPECT_FLOAT_EQ(MeldTableView::FlightSeconds(Tallowen::GameSpeed::Zippy), 0.3f);
}

// Under the sanitizers: cards or tables destroyed while cards are still flying.
TEST_F(MeldTableTest, DestroyedMidFlightLeavesNothingBehind) {
  RummyMeld meld = Meld("7H,8H,9H");
  auto views = ViewsOf(meld);
  table.AddMeld(meld, views, true);
  driver.Advance(0.1);
  // The other two cards must still land, so the fan ends with two.
  views[1]->Destroy();
  driver.Advance(0.5);
  EXPECT_EQ(table.MeldViews().front()->cardFan->Count(), 2);

  RummyMeld other = Meld("2C,2D,2S");
  table.AddMeld(other, ViewsOf(other), true);
  driver.Advance(0.1);
  table.GetNode().Destroy();
  // Nothing is asserted here; the second only lets pending flights run out after their table has
  // gone.
  driver.Advance(1);
}

}  // namespace
}  // namespace TableTesting

namespace TableTesting {
namespace {

// A table squeezed and then given room again (a window resized) lets its melds grow back.
TEST_F(MeldTableTest, MeldsGrowBackWhenTheTableGrows) {
  Add("4C,5C,6C");
  Add("QH,QS,QD");
  const float full = table.MeldViews()[0]->GetNode().Size().x;
  // Side by side in 200 units, two melds cannot keep their full width of 260.
  table.GetNode().SetSizeDelta({200, 120});
  table.RearrangeMeldViews(false);
  EXPECT_LT(table.MeldViews()[0]->GetNode().Size().x, full);
  table.GetNode().SetSizeDelta({kW, kH});
  // The width has to come from the template, not from the current size, or the melds would stay as
  // narrow as the squeeze left them.
  table.RearrangeMeldViews(false);
  EXPECT_FLOAT_EQ(table.MeldViews()[0]->GetNode().Size().x, full);
}

}  // namespace
}  // namespace TableTesting
