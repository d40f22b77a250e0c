/*
 * Moves or turns a node with a Mover and checks where it is after a number of fixed steps. Make
 * puts the node at (300, -50), away from the origin, so that a target taken as an offset from home
 * differs from an absolute one. The stoppedMoving counter serves both to wait for the end of a
 * move and to see that it is raised once.
 */
#include "animation/mover.h"

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

class MoverTest : public AnimationTest {
 protected:
  Node& node = canvas.AddChild("Arrow");
  Counter stopped;

  template <typename Configure>
  Mover& Make(Configure&& configure) {
    node.SetLocalPosition({300, -50, 0});
    auto& mover = node.AddComponent<Mover>();
    mover.stoppedMoving.Bind([this] { stopped.Hit(); });
    configure(mover);
    return mover;
  }
};

TEST_F(MoverTest, AConstantSpeedLegTakesItsTimeWhereverHomeIs) {
  Make([](Mover& m) {
    m.endTarget = {100, 0, 0};
    m.moveSpeed = 2;  // 100 / (2 x 50) = 1 unit a step
  });
  Steps();
  EXPECT_FLOAT_EQ(node.LocalPosition().x, 301);
  int steps = StepsUntil([&] { return stopped.count > 0; });
  EXPECT_EQ(steps, 99);  // 2 s in all: 99 units, then the step that finds it within one
  EXPECT_LE(Distance(node.LocalPosition(), {400, -50, 0}), 1.0f);
  Steps(20);
  EXPECT_EQ(stopped.count, 1);
}

TEST_F(MoverTest, BounceWithEndAfterBounceGoesOutComesBackAndStopsOnce) {
  Make([](Mover& m) {
    m.endTarget = {0, 40, 0};
    m.moveSpeed = 0.2f;
    m.easeIn = true;
    m.bounce = true;
    m.endAfterBounce = true;
  });
  float highest = -50;
  StepsUntil([&] {
    highest = std::max(highest, node.LocalPosition().y);
    return stopped.count > 0;
  });
  // Home is at y = -50 and the target 40 above it, at -10; a leg may end a unit short.
  EXPECT_GE(highest, -11);
  EXPECT_LE(Distance(node.LocalPosition(), {300, -50, 0}), 2.0f);
  Steps(50);
  EXPECT_EQ(stopped.count, 1);
}

TEST_F(MoverTest, DisablingReturnsHomeAndReArmsTheMove) {
  Mover& mover = Make([](Mover& m) {
    m.useStartPosition = true;
    m.startPosition = {0, 0, 0};
    m.endTarget = {50, 0, 0};
    m.moveSpeed = 0.5f;
  });
  // The speed is 50 / (0.5 x 50) = 2 units a step, so ten steps cover about 20.
  Steps(10);
  EXPECT_GT(node.LocalPosition().x, 15);
  node.SetActive(false);
  // Read without a step in between: the return to startPosition happens inside SetActive.
  EXPECT_EQ(node.LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(mover.active);
  node.SetActive(true);
  StepsUntil([&] { return stopped.count > 0; });
  EXPECT_LE(Distance(node.LocalPosition(), {50, 0, 0}), 1.0f);
}

TEST_F(MoverTest, RotationTurnsBySettingEachStepOrSwingsAndNeverStops) {
  Make([](Mover& m) { m.rotateSpeed = 3; });
  Steps(10);
  EXPECT_NEAR(node.LocalRotation().z, 30, 1e-3);

  Node& swing = canvas.AddChild("Swing");
  auto& mover = swing.AddComponent<Mover>();
  mover.rotateSpeed = 0.02f;  // times 50: sin(t / 1)
  mover.rotateBounceAngle = 10;
  Steps(1);
  float largest = 0;
  // The sine has a period of 2 pi s, about 314 steps, so 400 steps take in a full swing to both
  // sides.
  for (int i = 0; i < 400; ++i) {
    Steps();
    largest = std::max(largest, std::abs(swing.LocalRotation().z));
    EXPECT_LE(std::abs(swing.LocalRotation().z), 10.0f + 1e-4f);
  }
  EXPECT_GT(largest, 9.9f);
  EXPECT_EQ(stopped.count, 0);
}

}  // namespace
}  // namespace AnimationTesting
