/*
 * Steps a Bouncer in fixed time steps and watches the node's scale jolt around its base, shrink
 * and come to rest. The fixture gives the node a base scale of 2, so a jolt is read as the
 * difference from 2, and counts how often the stop event is raised. The first step only starts the
 * component, so the tests take it before they measure.
 */
#include "animation/bouncer.h"

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

class BouncerTest : public AnimationTest {
 protected:
  Node& node = canvas.AddChild("Coin");
  Counter stopped;

  Bouncer& Make(Vec3 amplitude, float speed, float restart, bool burst) {
    node.SetLocalScale({2, 2, 1});
    auto& bouncer = node.AddComponent<Bouncer>();
    bouncer.BounceMax = amplitude;
    bouncer.BounceSpeed = speed;
    bouncer.BounceRestartDelay = restart;
    bouncer.BurstBounce = burst;
    bouncer.StoppedMoving.Bind([this] { stopped.Hit(); });
    return bouncer;
  }
};

TEST_F(BouncerTest, ASpentAmplitudeEndsTheBurstAtTheFirstStep) {
  Bouncer& bouncer = Make({0.3f, 0.4f, 0}, 0.1f, 0, true);  // length exactly 0.5
  node.SetLocalScale({2, 2, 1});
  Steps();
  Steps();
  EXPECT_FALSE(bouncer.Active);
  EXPECT_EQ(stopped.count, 1);
  EXPECT_EQ(node.LocalScale(), (Vec3{2, 2, 1}));
  Steps(10);
  EXPECT_EQ(stopped.count, 1);
}

TEST_F(BouncerTest, AmplitudeTenGivesTwelveAlternatingJoltsAThenRestoresTheScale) {
  Make({10, 10, 0}, 0.04f, 0, true);  // a jolt every 2 + 1 steps
  Steps();                            // the start
  std::vector<float> jolts;
  float last = 2;
  for (int i = 0; i < 200 && stopped.count == 0; ++i) {
    Steps();
    float x = node.LocalScale().x;
    // A jolt is a change to something other than the base, so the final return to 2 is not
    // counted.
    if (x != last && x != 2) jolts.push_back(x - 2);
    last = x;
  }
  // Each jolt multiplies the amplitude by -0.75. Its length starts near 14.14 and is about 0.60
  // after eleven jolts and 0.45 after twelve, which is below the 0.5 that ends a burst.
  ASSERT_EQ(jolts.size(), 12u);
  EXPECT_FLOAT_EQ(jolts[0], 10 * -0.75f * 0.05f);  // the first jolt already carries -0.75
  EXPECT_FLOAT_EQ(jolts[1], 10 * 0.75f * 0.75f * 0.05f);
  EXPECT_EQ(node.LocalScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(stopped.count, 1);
}

TEST_F(BouncerTest, WithoutBurstItRestartsAfterTheDelayAndNeverStops) {
  Bouncer& bouncer = Make({10, 0, 0}, 0, 0.2f, false);
  Steps();
  int firstJolt = StepsUntil([&] { return node.LocalScale().x != 2; });
  EXPECT_EQ(firstJolt, 1);
  StepsUntil([&] { return node.LocalScale().x == 2; });  // the burst is over
  int nextBurst = StepsUntil([&] { return node.LocalScale().x != 2; });
  // 0.2 s of delay counted from the step that ended the burst, then the new burst's first jolt.
  EXPECT_EQ(nextBurst, 11);
  EXPECT_TRUE(bouncer.Active);
  EXPECT_EQ(stopped.count, 0);
}

TEST_F(BouncerTest, HiddenMidBurstItKeepsItsScale) {
  Make({10, 10, 0}, 0.04f, 0.1f, false);
  Steps();
  StepsUntil([&] { return node.LocalScale().x != 2; });
  node.SetActive(false);
  // Checked while the node is still hidden, so hiding itself has to restore the base, with no
  // later step to do it.
  EXPECT_EQ(node.LocalScale(), (Vec3{2, 2, 1}));
  node.SetActive(true);
  Steps();
  StepsUntil([&] { return node.LocalScale().x != 2; });
  StepsUntil([&] { return node.LocalScale().x == 2; }, 200);  // the burst ends on its base
  EXPECT_EQ(node.LocalScale(), (Vec3{2, 2, 1}));
}

}  // namespace
}  // namespace AnimationTesting
