#include "table/cards/card_fan_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "cards/card_collection.h"
#include "table_fixture.h"

namespace TableTesting {
namespace {

class CardFanTest : public TableTest {
 protected:
  // A fan at (x0, y0) = (100, -200), 600 x 300, with `count` cards of 180 x 252.
  CardFanController& fan = MakeFan();

  CardFanController& MakeFan() {
    Node& node = surface.AddChild("Fan");
    node.SetLocalPosition({100, -200, 0});
    node.SetSizeDelta({600, 300});
    return node.AddComponent<CardFanController>();
  }
  std::vector<CardController*> Fill(int count) {
    static constexpr const char* kCards[] = {"AS", "2S", "3S",  "4S", "5S", "6S", "7S",
                                             "8S", "9S", "10S", "JS", "QS", "KS"};
    std::vector<CardController*> views;
    for (int i = 0; i < count; ++i) {
      views.push_back(&View(kCards[i % 13]));
      fan.Add(*views.back());
    }
    return views;
  }
  std::vector<float> Xs() const {
    std::vector<float> xs;
    xs.reserve(static_cast<std::size_t>(fan.Count()));
    for (int i = 0; i < fan.Count(); ++i) xs.push_back(fan.PositionForCardAtIndex(i).x);
    return xs;
  }
  std::vector<float> Ys() const {
    std::vector<float> ys;
    ys.reserve(static_cast<std::size_t>(fan.Count()));
    for (int i = 0; i < fan.Count(); ++i) ys.push_back(fan.PositionForCardAtIndex(i).y);
    return ys;
  }
};

TEST_F(CardFanTest, CenterRowsAreCentredOnTheFan) {
  struct Case {
    int count;
    std::vector<float> xs;
  };
  for (const Case& c : {Case{1, {100}}, Case{2, {80, 120}}, Case{3, {60, 100, 140}}}) {
    fan.Clear();
    Fill(c.count);
    EXPECT_EQ(Xs(), c.xs) << c.count;
  }
  fan.Clear();
  fan.compactToFit = true;
  fan.GetNode().SetSizeDelta({300, 300});
  Fill(9);  // 300 < 40 x 10: the spacing narrows to 30
  EXPECT_FLOAT_EQ(Xs().front(), 100 - 120);
  EXPECT_FLOAT_EQ(Xs().back(), 100 + 120);
  EXPECT_FLOAT_EQ(fan.PositionForCardAtIndex(0).y, -200);
}

TEST_F(CardFanTest, DeckOffsetsOnlyTheDeepestCards) {
  fan.alignment = CardAlignment::Deck;
  fan.maxCardCount = 3;
  Fill(5);
  const std::vector<Vec3> expected{
      {88, -182, 0}, {92, -188, 0}, {96, -194, 0}, {100, -200, 0}, {100, -200, 0}};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(fan.PositionForCardAtIndex(i), expected[static_cast<std::size_t>(i)]) << i;
  fan.maxCardCount = -1;
  EXPECT_EQ(fan.PositionForCardAtIndex(0), (Vec3{100, -200, 0}));
}

TEST_F(CardFanTest, RowsAndColumnsFromTheFramesEdges) {
  // The frame runs from x -200 to 400 and y -350 to -50; cards are 180 x 252.
  fan.alignment = CardAlignment::Left;
  fan.maxCardCount = 4;
  Fill(6);  // shifted indices 0, 0, 0, 1, 2, 3
  EXPECT_EQ(Xs(), (std::vector<float>{-110, -110, -110, -70, -30, 10}));

  fan.Clear();
  fan.alignment = CardAlignment::Right;
  fan.maxCardCount = -1;
  Fill(4);
  EXPECT_FLOAT_EQ(Xs().back(), 400 - 90 - 40);
  EXPECT_FLOAT_EQ(Xs().front(), 400 - 90 - 160);

  fan.Clear();
  fan.alignment = CardAlignment::Top;
  Fill(3);
  EXPECT_EQ(Ys(), (std::vector<float>{-176, -216, -256}));
  fan.alignment = CardAlignment::Bottom;
  EXPECT_EQ(Ys(), (std::vector<float>{-344, -304, -264}));
  EXPECT_FLOAT_EQ(fan.PositionForCardAtIndex(0).x, 100);

  // Compacted: a long row fits the frame, and a single card stands at the start.
  fan.Clear();
  fan.alignment = CardAlignment::Left;
  fan.compactToFit = true;
  Fill(15);  // 600 < 40 x 16: the spacing becomes (600 - 180) / 14
  EXPECT_FLOAT_EQ(Xs().front(), -110);
  EXPECT_NEAR(Xs().back(), 400 - 90, 1e-3);
  fan.Clear();
  Fill(1);
  EXPECT_FLOAT_EQ(Xs().front(), -110);
}

// A crowded readable row draws its cards smaller rather than cover their ranks.
TEST_F(CardFanTest, ACrowdedReadableRowShrinksItsCardsToKeepTheirCorners) {
  fan.compactToFit = true;
  fan.readableStrip = 60;
  fan.spacing = 90;
  fan.GetNode().SetSizeDelta({1200, 300});
  Fill(5);  // 1200 >= 90 x 6: no compaction, full size
  EXPECT_FLOAT_EQ(fan.LayoutScale(), 1);

  // Centred: the spacing is the frame's share, and each card shows 60 units of itself.
  auto views = Fill(20);  // 25 cards: spacing 1200 / 26
  const float s = 1200.0f / 26;
  EXPECT_FLOAT_EQ(fan.LayoutScale(), s / 60);
  EXPECT_FLOAT_EQ(views.back()->GetNode().LocalScale().x, s / 60);  // taken in at that scale
  fan.RearrangeCards(false);
  for (CardController* card : fan.Cards()) {
    EXPECT_FLOAT_EQ(card->GetNode().LocalScale().x, s / 60);
  }
  EXPECT_NEAR(Xs()[1] - Xs()[0], 60 * fan.LayoutScale(), 1e-3);

  // Kept in the frame: the row's outer edges and its height stay inside it.
  fan.keepInFrame = true;
  fan.spacing = 60;
  fan.Clear();
  Fill(5);
  fan.GetNode().SetSizeDelta({400, 200});
  EXPECT_FLOAT_EQ(fan.LayoutScale(), 200.0f / 252);
  fan.GetNode().SetSizeDelta({400, 300});  // 4 spacings of 60: a card at most 160 wide
  EXPECT_FLOAT_EQ(fan.LayoutScale(), 160.0f / 180);
  fan.GetNode().SetSizeDelta({180, 300});  // compacted to 30: no smaller than the ranks allow
  EXPECT_FLOAT_EQ(fan.LayoutScale(), CardFanController::kSmallestScale);

  // Left, compacted: the row fills the frame with strips of 60 × scale and one whole card.
  fan.Clear();
  fan.keepInFrame = false;
  fan.alignment = CardAlignment::Left;
  fan.GetNode().SetSizeDelta({1200, 300});
  Fill(30);
  const float scale = 1200.0f / (60 * 29 + 180);
  EXPECT_FLOAT_EQ(fan.LayoutScale(), scale);
  EXPECT_NEAR(Xs()[1] - Xs()[0], 60 * scale, 1e-3);
  EXPECT_NEAR(Xs().back() + 90 * scale, 100 + 600, 1e-3);  // the frame's right edge

  // Columns, stacks and fans without the setting keep the card scale.
  fan.alignment = CardAlignment::Top;
  EXPECT_FLOAT_EQ(fan.LayoutScale(), 1);
  fan.alignment = CardAlignment::Left;
  fan.readableStrip = 0;
  fan.cardScale = 0.9f;
  EXPECT_FLOAT_EQ(fan.LayoutScale(), 0.9f);
}

TEST_F(CardFanTest, AddKeepsAViewOnceAndTheLastCardOnTop) {
  auto views = Fill(3);
  views[0]->GetNode().SetLocalScale({2, 2, 2});
  fan.Add(*views[0]);
  EXPECT_EQ(fan.Count(), 3);
  EXPECT_FLOAT_EQ(views[0]->GetNode().LocalScale().x, 2);

  fan.RearrangeCards(false);
  EXPECT_FLOAT_EQ(views[0]->GetNode().LocalScale().x, 1);
  EXPECT_EQ(views[0]->GetNode().LocalPosition(), fan.PositionForCardAtIndex(0));
  // Overlapping cards: the one drawn on top is hit.
  EXPECT_EQ(fan.ControllerForLocation(100, -200), views[2]);
  EXPECT_GT(views[2]->GetNode().SiblingIndex(), views[1]->GetNode().SiblingIndex());
  EXPECT_EQ(fan.ControllerForLocation(1000, 0), nullptr);
  EXPECT_EQ(fan.ControllerForCard(views[1]->Card()), views[1]);
  EXPECT_EQ(fan.LastCard(), views[2]);
  EXPECT_EQ(fan.ToString(), "[CardFanController: Cards=AS,2S,3S]");
}

TEST_F(CardFanTest, TheListDropsViewsDestroyedElsewhere) {
  auto views = Fill(3);
  views[1]->Destroy();
  EXPECT_EQ(fan.Count(), 2);
  driver.Frame();
  fan.RearrangeCards(true);
  EXPECT_EQ(fan.Count(), 2);
  fan.Clear();
  driver.Frame();
  EXPECT_EQ(surface.GetComponentsInChildren<CardController>().size(), 0u);
}

TEST_F(CardFanTest, SortFromCollectionPutsStrangersFirst) {
  auto views = Fill(3);
  CardController& stranger = View("KD");
  fan.Add(stranger);
  CardLibrary::CardCollection order;
  order.AppendCard(views[2]->Card());
  order.AppendCard(views[0]->Card());
  order.AppendCard(views[1]->Card());
  fan.SortFromCollection(order, false);
  EXPECT_EQ(fan.ToString(), "[CardFanController: Cards=KD,3S,AS,2S]");
}

TEST_F(CardFanTest, OverlapTestsAndTheSixtyPercentDropThreshold) {
  auto views = Fill(2);
  fan.RearrangeCards(false);
  CardController& dragged = View("9H");
  // The frame spans y -350 to -50; a card 252 high centred at y -50 + 126 - 0.6 x 252 has 60 %
  // of its height inside.
  const float inside60 = -50 + 126 - 0.6f * 252;
  dragged.GetNode().SetLocalPosition({100, inside60 - 1, 0});
  EXPECT_TRUE(fan.OverlapsCard(dragged, 0.6f));
  dragged.GetNode().SetLocalPosition({100, inside60 + 5, 0});
  EXPECT_FALSE(fan.OverlapsCard(dragged, 0.6f));
  EXPECT_TRUE(fan.OverlapsCard(dragged));
  dragged.GetNode().SetLocalPosition({100, 200, 0});
  EXPECT_FALSE(fan.OverlapsCard(dragged));
  // Touching edges count.
  dragged.GetNode().SetLocalPosition({100, -50 + 126, 0});
  EXPECT_TRUE(fan.OverlapsCard(dragged));

  const auto area = fan.ComputeCardArea();
  EXPECT_DOUBLE_EQ(area.x, 80 - 90);
  EXPECT_DOUBLE_EQ(area.width, 40 + 180);
  fan.Clear();
  const auto empty = fan.ComputeCardArea();
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.x, 0);
}

}  // namespace
}  // namespace TableTesting
