/*
 * Checks the pie chart through the mesh it builds, without drawing a picture. Each test adds a
 * chart to a bare scene, sets its slices and reads the vertices back. Four vertices make one quad,
 * the first at the centre, and one quad fills one segment of the circle; slice sizes are therefore
 * counted in quads and directions taken from vertex positions.
 */
#include "widgets/pie_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/base/clock.h"
#include "platform/scene/runtime.h"

namespace Widgets {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class PieChartTest : public ::testing::Test {
 protected:
  // Every call adds another node, so a test can ask for a fresh chart as often as it likes. The
  // default size gives a radius of 100.
  PieChart& Chart(Engine::Vec2 size = {200, 200}) {
    Engine::Node& node = runtime_.SceneRoot().AddChild("Pie");
    node.SetSizeDelta(size);
    return node.AddComponent<PieChart>();
  }

  // The quads of the mesh, grouped by slice colour in drawing order.
  static std::vector<int> QuadsPerSlice(PieChart& chart) {
    const auto& vertices = chart.Mesh({}).Vertices();
    std::vector<int> counts;
    Engine::Rgba last{0, 0, 0, 0};
    for (std::size_t i = 0; i < vertices.size(); i += 4) {
      // A new count begins at the first quad and wherever the colour changes. Neighbouring slices
      // of one colour would be counted as one, so the tests give neighbours different colours.
      if (counts.empty() || !(vertices[i].color == last)) counts.push_back(0);
      last = vertices[i].color;
      ++counts.back();
    }
    return counts;
  }

  // The angle at which the slice's first quad starts, in radians from the x axis, 0 to 2 pi.
  static float StartAngle(PieChart& chart, std::size_t quad) {
    // Vertex 0 of a quad is the centre and has no direction, so vertex 1, on the starting edge, is
    // used. atan2 gives negative angles below the x axis; the bottom, -pi / 2, becomes 1.5 pi.
    Engine::Vec2 p = chart.Mesh({}).Vertices()[quad * 4 + 1].position;
    float angle = std::atan2(p.y, p.x);
    return angle < 0 ? angle + 2 * kPi : angle;
  }

  // The clock must stay declared before the runtime, whose initialiser uses it: members are built
  // in this order and destroyed in reverse.
  Engine::VirtualClock clock_;
  Engine::Runtime runtime_{Engine::RuntimeServices{clock_}};
};

const Engine::Color kGold{1, 0.8f, 0.2f, 1};
const Engine::Color kRed{0.8f, 0.2f, 0.2f, 1};

TEST_F(PieChartTest, SlicesTakeWholeSegmentsOfTheirShare) {
  struct Case {
    std::vector<float> percents;
    int resolution;
    std::vector<int> quads;
  };
  // Shares are cut down to whole segments: of 20, 42.857 percent is 8.57 and gives 8, and 57.143
  // percent is 11.43 and gives 11, so one segment stays empty.
  const Case cases[] = {
      {{50, 50}, 20, {10, 10}},   {{42.857f, 57.143f}, 20, {8, 11}},
      {{1, 99}, 20, {19}},         // too small for one segment: not drawn
      {{0, 50}, 20, {10}},         // none at all: skipped
      {{-5, 50}, 20, {10}},        // below none: skipped too
      {{1, 98.5f}, 100, {1, 98}},  // one segment per percent at the finest resolution
      {{80, 80}, 20, {16, 16}},    // more than the whole circle overlaps past the start
  };
  for (const Case& c : cases) {
    PieChart& chart = Chart();
    chart.SetResolution(c.resolution);
    std::vector<ChartDatum> data;
    for (std::size_t i = 0; i < c.percents.size(); ++i) {
      data.push_back({i % 2 ? kRed : kGold, c.percents[i]});
    }
    chart.SetData(data);
    EXPECT_EQ(QuadsPerSlice(chart), c.quads) << "first slice " << c.percents[0];
  }
}

TEST_F(PieChartTest, RunsClockwiseFromTheBottom) {
  PieChart& chart = Chart();
  chart.SetData({{kGold, 50}, {kRed, 50}});
  const auto& vertices = chart.Mesh({}).Vertices();
  // Two slices of 10 quads with 4 vertices each make 80, at the default resolution of 20 segments.
  ASSERT_EQ(vertices.size(), 80u);
  // The first half is the left one, the second the right one; every quad starts at the centre.
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Engine::Vec2 p = vertices[i].position;
    if (i % 4 == 0) {
      EXPECT_NEAR(p.Length(), 0, 1e-4f);
      continue;
    }
    EXPECT_NEAR(p.Length(), 100, 1e-3f);
    // Vertices 0 to 39 belong to the first slice. The small tolerance is for those on the vertical
    // axis, where rounding can put x slightly on the other side.
    if (i < 40) {
      EXPECT_LE(p.x, 1e-3f) << i;
    } else {
      EXPECT_GE(p.x, -1e-3f) << i;
    }
  }
  // Clockwise means falling angles: from 1.5 pi at the bottom through pi on the left to 0.5 pi at
  // the top, where the second half starts.
  EXPECT_NEAR(StartAngle(chart, 0), 1.5f * kPi, 1e-4f);
  EXPECT_NEAR(StartAngle(chart, 10), 0.5f * kPi, 1e-4f);
}

TEST_F(PieChartTest, ATooSmallSliceLeavesItsGap) {
  PieChart& chart = Chart();
  chart.SetData({{kGold, 1}, {kRed, 50}});
  ASSERT_EQ(QuadsPerSlice(chart), std::vector<int>{10});
  // The gap is the exact share, not a whole segment: 1 percent of 2 pi is 0.02 pi, so the next
  // slice starts at 1.48 pi.
  EXPECT_NEAR(StartAngle(chart, 0), 1.5f * kPi - 0.02f * kPi, 1e-4f);
}

TEST_F(PieChartTest, FillsAnEllipseAroundThePivot) {
  PieChart& chart = Chart({200, 100});
  chart.GetNode().SetPivot({0, 0});
  chart.SetData({{kGold, 100}});
  for (const auto& vertex : chart.Mesh({}).Vertices()) {
    const Engine::Vec2 p = vertex.position;
    // Dividing by the half axes, 100 and 50, maps the ellipse to a unit circle, so each vertex
    // must come out as 0 at the centre or 1 on the rim. The centre stays at the local origin
    // although the pivot is in a corner.
    const float r = std::sqrt(p.x * p.x / (100 * 100) + p.y * p.y / (50 * 50));
    EXPECT_TRUE(r < 1e-4f || std::abs(r - 1) < 1e-4f) << p.x << ", " << p.y;
  }
}

TEST_F(PieChartTest, DrawsNothingWithoutSlices) {
  PieChart& chart = Chart();
  EXPECT_FALSE(chart.IsValidData());
  EXPECT_TRUE(chart.Mesh({}).Empty());
  chart.SetData({{kGold, 60}});
  EXPECT_FALSE(chart.Mesh({}).Empty());
  chart.SetData({});
  EXPECT_TRUE(chart.Mesh({}).Empty());
}

TEST_F(PieChartTest, EditsInPlaceShowOnceMarkedDirty) {
  PieChart& chart = Chart();
  chart.SetData({{kGold, 50}});
  // Reading the mesh here also makes sure it was built before the edit, so a stale one would still
  // show 10 quads below instead of 5.
  ASSERT_EQ(QuadsPerSlice(chart), std::vector<int>{10});
  chart.MutableData()[0].percent = 25;
  chart.SetDirty();
  EXPECT_EQ(QuadsPerSlice(chart), std::vector<int>{5});
}

TEST_F(PieChartTest, ColoursRoundToEightBitsAndResolutionStaysInRange) {
  PieChart& chart = Chart();
  // 0.5 * 255 = 127.5 rounds up to 128, while 1.5 and -1 are held to 255 and 0 instead of wrapping
  // around.
  chart.SetData({{{0.5f, 1.5f, -1, 1}, 50}});
  const Engine::Rgba c = chart.Mesh({}).Vertices()[0].color;
  EXPECT_EQ(c, (Engine::Rgba{128, 255, 0, 255}));
  // A resolution out of range is moved to the nearest limit, not refused.
  chart.SetResolution(1);
  EXPECT_EQ(chart.Resolution(), PieChart::kMinimumResolution);
  chart.SetResolution(1000);
  EXPECT_EQ(chart.Resolution(), PieChart::kMaximumResolution);
}

}  // namespace
}  // namespace Widgets
