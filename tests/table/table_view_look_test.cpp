// What the player sees on a crowded table, from 4:3 to 21:9: every card shows its rank and suit,
// no card covers another meld or a button, and nothing leaves the window. And the pictures that
// stand for the sort option and the dealer's power follow the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/image.h"
#include "rules/fixtures.h"
#include "table/cards/meld_table_view.h"
#include "table/cards/meld_view.h"
#include "table/table_view_fixture.h"
#include "table/view/player_info.h"

namespace TableTesting {
namespace {

using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::JokerType;
using Tallowen::PlayerId;
using Tallowen::Testing::Position;

// An upright box in window pixels around a node. A tilted node gets the box around its corners,
// which is larger than the node, so the overlap tests err on the strict side.
struct ScreenBox {
  float left, bottom, right, top;  // pixels, y up or down alike: only overlaps are compared

  // Starts from one corner and widens to the others, so the result does not depend on the order in
  // which the corners come.
  static ScreenBox Of(const Engine::Node& node) {
    const auto corners = node.ScreenCorners();
    ScreenBox box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
      box.left = std::min(box.left, c.x);
      box.right = std::max(box.right, c.x);
      box.bottom = std::min(box.bottom, c.y);
      box.top = std::max(box.top, c.y);
    }
    return box;
  }
  // Boxes that touch or cross by up to the slack count as apart, which absorbs rounding. A box
  // ending at 100 does not overlap one starting at 99.6, because 99.6 + 0.5 is not below 100.
  bool Overlaps(const ScreenBox& o, float slack = 0.5f) const {
    return left + slack < o.right && o.left + slack < right && bottom + slack < o.top &&
           o.bottom + slack < top;
  }
};

// Faces repeat between the lists: AS is in the second hand, the pile and a meld. ViewOf returns
// the first match it finds, so tests on this position should reach cards through their fans.
Position Crowded() {
  Position p;
  p.stage = GameStage::Draw;
  p.hands = {"AC,2C,3C,4C,5C,6C,7C,8C,9C,10C,JC,QC,KC,AD,2D,3D,4D,5D,6D,7D,8D,9D,10D,JD,QD",
             "AS,3S,5S,6S,7S,8S,9S,10H,JD,QC,KD,2C,3D"};
  p.pile =
      "AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH,KH,AS,2S,3S,4S,5S,6S,7S,8S,9S,10S,JS,QS,KS,KD,QD,JD,"
      "10D";
  p.stock = "2C,3D,4S";
  // Twelve melds on one table, the longer ones among them.
  p.table = {"4C,5C,6C", "QH,QS,QD", "2H,2D,2S", "9C,10C,JC", "AH,AD,AC,AS", "3S,4S,5S",
             "7H,8H,9H", "KH,KS,KC", "6D,7D,8D", "10S,JS,QS", "5H,5S,5D",    "JH,QH,KH"};
  return p;
}

class CrowdedTable : public TableViewTest,
                     public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The rows of cards that must read: the player's hand, the pile and every meld.
  std::vector<std::vector<CardController*>> Rows() const {
    // The order matters to the test below: row 0 is the hand, row 1 the pile, and from row 2 on
    // come the melds, so r - 2 is the number of a meld.
    std::vector<std::vector<CardController*>> rows{view->HandFan(PlayerId::One)->Cards(),
                                                   view->parts.drawDiscardFan->Cards()};
    for (const auto& table : view->parts.meldTables) {
      for (MeldView* meld : table->MeldViews()) rows.push_back(meld->cardFan->Cards());
    }
    return rows;
  }
};

TEST_P(CrowdedTable, EveryCardReadsAndStaysInItsPlace) {
  const auto [width, height] = GetParam();
  Build(GameMode::Regular);
  runtime.SetWindowSize(width, height);
  // The frame lets the layout take up the new window size before the cards are loaded into it.
  driver.Frame();
  Load(Crowded());
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  // The canvas keeps at least 1920 x 1080 units, and the tighter side decides. At 1024 x 768 the
  // height becomes max(1080, 1440) = 1440 units, so a unit is 768 / 1440 = 0.53 pixels; at 2560 x
  // 1080 it is max(1080, 810) = 1080 and a unit is one pixel.
  const float unit = h / std::max(1080.0f, 1920.0f * h / w);  // pixels a canvas unit

  const auto rows = Rows();
  // One hand, one pile and twelve melds make 14 rows. The counts are asserted first, since an
  // empty or short row would let the loops below pass without checking the cards.
  ASSERT_EQ(rows.size(), 14u);
  ASSERT_EQ(rows[0].size(), 25u);
  ASSERT_EQ(rows[1].size(), 30u);
  const ScreenBox window{0, 0, w, h};
  const ScreenBox panel = ScreenBox::Of(view->Panel(PlayerId::One)->GetNode());
  const ScreenBox sort = ScreenBox::Of(view->parts.sortButton->GetNode());
  std::vector<std::pair<std::size_t, ScreenBox>> meldCards;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    for (std::size_t i = 0; i < row.size(); ++i) {
      const ScreenBox box = ScreenBox::Of(row[i]->GetNode());
      // A card is 180 units wide at full size, so its width in pixels gives its scale. At 1024 x
      // 768 a full card is 96 pixels wide, and one of 48 pixels has scale 0.5.
      const float scale = (box.right - box.left) / (180 * unit);
      // Ranks are 60 units tall at full size: never under 24.
      EXPECT_GE(scale, CardFanController::kSmallestScale - 1e-3f) << "row " << r << " card " << i;
      EXPECT_GE(box.left, window.left - 0.5f) << "row " << r << " card " << i;
      EXPECT_LE(box.right, window.right + 0.5f) << "row " << r << " card " << i;
      EXPECT_GE(box.bottom, window.bottom - 0.5f) << "row " << r << " card " << i;
      EXPECT_LE(box.top, window.top + 0.5f) << "row " << r << " card " << i;
      EXPECT_FALSE(box.Overlaps(panel)) << "row " << r << " card " << i;
      EXPECT_FALSE(box.Overlaps(sort)) << "row " << r << " card " << i;
      // The last card of a row has nothing over it and needs no strip.
      if (i + 1 < row.size()) {
        // The next card leaves this one's corner strip open: 60 units at its own scale. A long
        // meld in a full table closes up to keep clear of its neighbours, down to 20 units,
        // as wide as a rank at the smallest scale.
        const ScreenBox next = ScreenBox::Of(row[i + 1]->GetNode());
        // The hand and the pile are always held to 60 units at their scale; only a meld already at
        // the smallest scale may close up to 20. At full scale and one pixel a unit, the next card
        // must start at least 59.5 pixels further right.
        const float strip =
            r >= 2 && scale <= CardFanController::kSmallestScale + 1e-3f ? 20.0f : 60 * scale;
        EXPECT_GE(next.left - box.left, strip * unit - 0.5f) << "row " << r << " card " << i;
      }
      // The row number is kept with each box so that the comparison below can tell cards of one
      // meld from cards of two.
      if (r >= 2) meldCards.emplace_back(r, box);
    }
  }
  // No meld's cards lie over another meld's.
  for (std::size_t a = 0; a < meldCards.size(); ++a) {
    // Starting at a + 1 compares each pair once.
    for (std::size_t b = a + 1; b < meldCards.size(); ++b) {
      // Cards of one meld overlap by design, so pairs from the same row are skipped.
      if (meldCards[a].first == meldCards[b].first) continue;
      EXPECT_FALSE(meldCards[a].second.Overlaps(meldCards[b].second))
          << "melds " << meldCards[a].first - 2 << " and " << meldCards[b].first - 2;
    }
  }
}

// The sizes stand for 16:9, 4:3 and about 21:9. The instantiation covers the whole suite, so the
// test defined after it runs in these three windows too.
INSTANTIATE_TEST_SUITE_P(Windows, CrowdedTable,
                         ::testing::Values(std::pair{1920, 1080}, std::pair{1024, 768},
                                           std::pair{2560, 1080}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& param) {
                           // Gives names such as Window1024x768, which tell in a failure which
                           // window was at fault.
                           return "Window" + std::to_string(param.param.first) + "x" +
                                  std::to_string(param.param.second);
                         });

// The dealer's joker and its power, on either side, stand clear of the table's other parts.
TEST_P(CrowdedTable, TheDealersJokerAndPowerKeepClear) {
  const auto [width, height] = GetParam();
  Build(GameMode::DealerGambit);
  runtime.SetWindowSize(width, height);
  driver.Frame();
  // The dealer decides the side of the power plate: PlayerPower for player One, OpponentPower for
  // player Two. Both are loaded into the same view, one after the other.
  for (PlayerId dealer : {PlayerId::One, PlayerId::Two}) {
    Position p;
    p.mode = GameMode::DealerGambit;
    p.stage = GameStage::Meld;
    p.power = JokerType::DiscardSplit;
    p.dealer = dealer;
    p.hands = {"0J,7H,7S,2D,9C,KS,QH,3C,4C,5C,6D,7D,8D", "AC,AD,6C,6D,8C,JH,JD"};
    p.pile = "7C,8D,9H,2S,3S,4S,5S,6S";
    p.dealerJoker = "1J";
    Load(p);
    const char* dealerParts[] = {"DealerJoker",
                                 dealer == PlayerId::One ? "PlayerPower" : "OpponentPower"};
    const char* others[] = {"DiscardTarget", "Meld",  "Recall",     "Undo", "Staging",
                            "Inspect",       "Seat1", "Seat2",      "Sort", "OurMelds",
                            "TheirMelds",    "Hand2", "CompactPile"};
    for (const char* mine : dealerParts) {
      Engine::Node* node = runtime.FindByName(mine);
      ASSERT_NE(node, nullptr) << mine;
      // A hidden plate could keep clear of everything without being seen, so the part must be
      // showing before its box counts.
      ASSERT_TRUE(node->ActiveInHierarchy()) << mine;
      const ScreenBox box = ScreenBox::Of(*node);
      EXPECT_GE(box.left, 0) << mine;
      EXPECT_LE(box.right, static_cast<float>(width)) << mine;
      for (const char* other : others) {
        // These parts must exist but need not be active, so the place of a button that is hidden
        // in this position has to stay free as well.
        Engine::Node* part = runtime.FindByName(other);
        ASSERT_NE(part, nullptr) << other;
        EXPECT_FALSE(box.Overlaps(ScreenBox::Of(*part))) << mine << " covers " << other;
      }
      // The cards are taken from the fan because they have no names to put in the list above.
      for (CardController* card : view->HandFan(PlayerId::One)->Cards()) {
        EXPECT_FALSE(box.Overlaps(ScreenBox::Of(card->GetNode()))) << mine << " covers the hand";
      }
    }
  }
}

class TablePictures : public TableViewTest {};

TEST_F(TablePictures, TheSortButtonsFaceFollowsTheSortOption) {
  Build(GameMode::Regular);
  Position p;
  p.stage = GameStage::Draw;
  p.hands = {"3H,4H,5H,KS,9C", "AS,3S,5S"};
  p.pile = "7C";
  Tallowen::RummyBoard& game = Load(p);
  // Each pass compares the picture before it taps, so the first pass checks the face shown right
  // after loading and the later ones check it after each change.
  for (int tap = 0; tap < 4; ++tap) {
    const auto option = static_cast<std::size_t>(game.GetSortOption());
    // The option's number is the index into sortSprites, so the sprites must stand in the order of
    // the SortOption values.
    EXPECT_EQ(view->parts.sortFace->GetSprite(), view->parts.sortSprites[option]) << tap;
    ASSERT_TRUE(TapNode("Sort"));
  }
  // The three faces are three pictures.
  EXPECT_NE(view->parts.sortSprites[0], view->parts.sortSprites[1]);
  // If two faces shared a picture, the loop above would pass although the player could not tell
  // the options apart.
  EXPECT_NE(view->parts.sortSprites[1], view->parts.sortSprites[2]);
}

TEST_F(TablePictures, TheDealersPowerShowsItsPlateOnTheDealingSide) {
  struct Case {
    PlayerId dealer;
    JokerType power;
    const char* sprite;
  };
  Build(GameMode::DealerGambit);
  // The dealer goes from One to Two and back to One in a single view, so each load must also hide
  // the plate that the load before it showed.
  for (const Case& c : {Case{PlayerId::One, JokerType::Wild, "Table/PowerWild"},
                        Case{PlayerId::Two, JokerType::DiscardSplit, "Table/PowerSplitTheirs"},
                        Case{PlayerId::One, JokerType::Double, "Table/PowerDouble"}}) {
    Position p;
    p.mode = GameMode::DealerGambit;
    p.stage = GameStage::Draw;
    p.power = c.power;
    p.dealer = c.dealer;
    p.hands = {"0J,7H,7S,2D", "AC,AD,6C,6D"};
    p.pile = "7C";
    p.dealerJoker = "1J";
    Load(p);
    const bool ours = c.dealer == PlayerId::One;
    Engine::Image& shown = ours ? *view->parts.playerJokerImage : *view->parts.opponentJokerImage;
    Engine::Image& hidden = ours ? *view->parts.opponentJokerImage : *view->parts.playerJokerImage;
    EXPECT_TRUE(shown.GetNode().ActiveInHierarchy()) << c.sprite;
    EXPECT_FALSE(hidden.GetNode().ActiveInHierarchy()) << c.sprite;
    // The expected path varies with both the power and the side: the plate for player Two is a
    // picture of its own, ending in Theirs.
    EXPECT_EQ(shown.GetSprite().path, c.sprite);
  }
}

}  // namespace
}  // namespace TableTesting
