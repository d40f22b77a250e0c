/*
 * Times how long a Pawz waits before it raises pauseOver, for a fixed pause and for a random one
 * between two bounds. Handlers note the clock time of each event, and the tests compare the gaps.
 * Where a pause has to start from a known moment, the node is switched off while the settings are
 * filled in, and switching it on begins the wait.
 */
#include "animation/pawz.h"

#include <cmath>
#include <set>

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

class PawzTest : public AnimationTest {
 protected:
  Node& node = canvas.AddChild("Wait");
  std::vector<double> times;

  Pawz& Make(float one, float two, bool repeat) {
    auto& pawz = node.AddComponent<Pawz>();
    pawz.pauseOne = one;
    pawz.pauseTwo = two;
    pawz.repeat = repeat;
    pawz.pauseOver.Bind([this] { times.push_back(runtime.Time().time); });
    return pawz;
  }
};

TEST_F(PawzTest, AFixedRepeatingPauseRaisesEveryPause) {
  node.SetActive(false);
  Make(0.5f, 0, true);
  node.SetActive(true);
  // The extra 0.01 s lets the fourth pause, due at 2.0 s, end within the run; events fall on
  // frames, hence the tolerance of one frame.
  driver.Advance(2.01, 0.01);
  ASSERT_EQ(times.size(), 4u);
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_NEAR(times[i], 0.5 * static_cast<double>(i + 1), 0.011);
  }
}

TEST_F(PawzTest, AOncePauseRaisesOnceAndDeactivationStopsIt) {
  Make(0.2f, 0, false);
  driver.Advance(1);
  EXPECT_EQ(times.size(), 1u);

  int raised = 0;
  Node& other = canvas.AddChild("Other", [&](Node& built) {
    auto& pawz = built.AddComponent<Pawz>();
    pawz.pauseOne = 0.3f;
    pawz.pauseOver.Bind([&] { ++raised; });
  });
  driver.Advance(0.1);
  other.SetActive(false);
  driver.Advance(1);
  EXPECT_EQ(raised, 0);
}

TEST_F(PawzTest, ARandomPauseLiesBetweenItsBoundsInEitherOrder) {
  for (auto [one, two] : {std::pair{0.2f, 0.6f}, std::pair{0.6f, 0.2f}}) {
    Node& holder = canvas.AddChild("Holder");
    holder.SetActive(false);
    std::vector<double> at;
    auto& pawz = holder.AddComponent<Pawz>();
    pawz.pauseOne = one;
    pawz.pauseTwo = two;
    pawz.repeat = true;
    pawz.pauseOver.Bind([&] { at.push_back(runtime.Time().time); });
    double begin = runtime.Time().time;
    holder.SetActive(true);
    driver.Advance(6, 0.01);
    ASSERT_GE(at.size(), 10u);
    double previous = begin;
    std::set<int> lengths;  // in hundredths of a second
    for (double t : at) {
      EXPECT_GE(t - previous, 0.2 - 0.011);
      EXPECT_LE(t - previous, 0.6 + 0.011);
      lengths.insert(static_cast<int>(std::lround((t - previous) * 100)));
      previous = t;
    }
    // A length drawn once and kept would give hardly more than two or three values after rounding.
    EXPECT_GT(lengths.size(), 3u) << one << " to " << two;
    // The handler writes to at, which ends with this round, so the pause is stopped first.
    holder.SetActive(false);
    holder.Destroy();
  }
}

}  // namespace
}  // namespace AnimationTesting
