/*
 * Tests DamageTracker, which compares each draw list with the one before and reports which parts
 * of the screen must be redrawn. ListOf turns plain quads into a draw list with one command per
 * quad. A test passes a before and an after list to the same tracker, then checks the reported
 * areas with Covered. The tracker keeps state between calls, so the order of Next and Reset
 * decides what a result means.
 */
#include "platform/sdl/frame_damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

struct Quad {
  float x0, y0, x1, y1;
  Rgba colour{255, 0, 0, 255};
  TextureId texture = kNoTexture;
};

// Gives each quad its own four vertices, six indices and one command. Indices count from the start
// of the whole vertex list, so the second quad has first = 4, writes 4, 5, 6, 4, 6, 7 and starts
// at index 6.
DrawList ListOf(const std::vector<Quad>& quads) {
  DrawList list;
  for (const Quad& q : quads) {
    const auto first = static_cast<int>(list.vertices.size());
    list.vertices.push_back({q.x0, q.y0, q.colour, 0, 0});
    list.vertices.push_back({q.x1, q.y0, q.colour, 1, 0});
    list.vertices.push_back({q.x1, q.y1, q.colour, 1, 1});
    list.vertices.push_back({q.x0, q.y1, q.colour, 0, 1});
    const auto start = static_cast<std::uint32_t>(list.indices.size());
    for (int corner : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + corner);
    list.commands.push_back({q.texture, start, 6, std::nullopt});
  }
  return list;
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// One area must hold the whole rectangle; a rectangle split between two areas counts as not
// covered. A full redraw covers everything.
bool Covered(const FrameDamage& damage, const PixelRect& rect) {
  if (damage.full) return true;
  for (const PixelRect& area : damage.areas) {
    if (Inside(rect, area)) return true;
  }
  return false;
}

constexpr Rgba kGreen{0, 255, 0, 255};

TEST(DamageTrackerTest, ChangedCommandsGiveTheirOldAndNewBoundsAndNothingElse) {
  const Quad a{10, 10, 30, 30}, b{20, 20, 40, 40, kGreen}, far{500, 500, 520, 520};
  struct Case {
    std::string change;
    std::vector<Quad> before, after;
    std::vector<PixelRect> covered;  // each inside one area
    bool full = false;
  };
  const Case cases[] = {
      {"nothing", {a, b}, {a, b}, {}},
      {"a quad moved", {a, b}, {a, {60, 60, 80, 70, kGreen}}, {{20, 20, 20, 20}, {60, 60, 20, 10}}},
      {"a quad gone", {a, b}, {a}, {{20, 20, 20, 20}}},
      {"a quad added under the rest", {b}, {a, b}, {{10, 10, 20, 20}}},
      {"overlapping quads drawn in the other order", {a, b}, {b, a}, {{20, 20, 10, 10}}},
      {"a colour", {a, b}, {{10, 10, 30, 30, kGreen}, b}, {{10, 10, 20, 20}}},
      {"a texture", {a, b}, {{10, 10, 30, 30, a.colour, 7}, b}, {{10, 10, 20, 20}}},
      {"off the screen", {a, far}, {a, {600, 500, 620, 520}}, {}},
      {"most of the screen", {a}, {a, {0, 0, 200, 100}}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    DamageTracker tracker;
    // The first frame has nothing to compare with and must be full; only the second call measures
    // the change.
    EXPECT_TRUE(tracker.Next(ListOf(c.before), 200, 100).full);
    const FrameDamage damage = tracker.Next(ListOf(c.after), 200, 100);
    EXPECT_EQ(damage.full, c.full);
    if (c.full) continue;
    if (c.covered.empty()) {
      EXPECT_TRUE(damage.areas.empty());
    }
    for (const PixelRect& rect : c.covered) EXPECT_TRUE(Covered(damage, rect));
    long long area = 0;
    for (const PixelRect& r : damage.areas) area += static_cast<long long>(r.width) * r.height;
    // The unchanged quad, a, stays out unless the change lies over it.
    if (c.change == "a quad moved" || c.change == "a quad gone") {
      // The exact old and new bounds in the moved case are 20 x 20 and 20 x 10, 600 pixels
      // together. The limit of 1500 leaves room for a margin of less than five pixels on each
      // side.
      EXPECT_LT(area, 30 * 30 + 30 * 20);
    }
  }
}

TEST(DamageTrackerTest, ScatteredChangesMergeIntoFewAreasAndANewSizeDrawsWhole) {
  std::vector<Quad> before, after;
  for (int i = 0; i < 20; ++i) {
    const int column = i % 10;
    const int row = i / 10;
    const auto x = static_cast<float>(40 * column), y = static_cast<float>(200 * row);
    before.push_back({x, y, x + 8, y + 8});
    after.push_back({x, y, x + 8, y + 8, kGreen});
  }
  DamageTracker tracker;
  tracker.Next(ListOf(before), 400, 400);
  const FrameDamage damage = tracker.Next(ListOf(after), 400, 400);
  ASSERT_FALSE(damage.full);
  EXPECT_LE(damage.areas.size(), DamageTracker::kMaxAreas);
  for (const Quad& q : after) {
    EXPECT_TRUE(Covered(damage, {static_cast<int>(q.x0), static_cast<int>(q.y0), 8, 8}));
  }

  // The list is the same as before, so the new height alone forces the full redraw. The next call
  // at that size is partial again, until Reset drops the remembered frame.
  EXPECT_TRUE(tracker.Next(ListOf(after), 400, 300).full);
  EXPECT_FALSE(tracker.Next(ListOf(after), 400, 300).full);
  tracker.Reset();
  EXPECT_TRUE(tracker.Next(ListOf(after), 400, 300).full);
}

}  // namespace
}  // namespace Engine
