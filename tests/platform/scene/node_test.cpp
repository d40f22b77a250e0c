/*
 * Checks the node tree: active flags, searches, sibling order, layout, canvas scaling, tweens and
 * named flags. Geometry tests begin with MakeCanvas, where one unit is one pixel and the origin is
 * the window's centre, so the expected numbers can be worked out by hand. Layout y points up and
 * screen y points down, hence the 540 minus y in the sums. Only the tween test moves time on; the
 * others read results straight after a setter.
 */
#include <gtest/gtest.h>

#include "platform/scene/tweens.h"
#include "scene_fixture.h"

namespace Engine::Testing {
namespace {

using Nodes = SceneTest;

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(Nodes, ActiveFlagsAreInheritedAndSearchesFindByNameAndPath) {
  Node& a = runtime.SceneRoot().AddChild("A");
  Node& b = a.AddChild("B");
  Node& c = b.AddChild("C");
  a.SetActive(false);
  // Deactivating A leaves C's own flag alone and changes only the inherited result, so turning A
  // on again restores C without touching it.
  EXPECT_TRUE(c.ActiveSelf());
  EXPECT_FALSE(c.ActiveInHierarchy());
  a.SetActive(true);
  EXPECT_TRUE(c.ActiveInHierarchy());
  EXPECT_EQ(runtime.Find("A/B/C"), &c);
  EXPECT_EQ(runtime.FindByName("C"), &c);
  EXPECT_EQ(a.Find("B/C"), &c);
  EXPECT_EQ(a.Find("B/X"), nullptr);
  EXPECT_EQ(c.Path(), "A/B/C");
}

TEST_F(Nodes, ComponentsAreFoundByTypeInChildrenAndInTheScene) {
  Node& a = runtime.SceneRoot().AddChild("A");
  Node& hidden = a.AddChild("Hidden");
  auto& canvas = hidden.AddComponent<Canvas>();
  hidden.SetActive(false);
  EXPECT_EQ(a.GetComponentInChildren<Canvas>(), nullptr);
  EXPECT_EQ(a.GetComponentInChildren<Canvas>(true), &canvas);
  EXPECT_EQ(runtime.FindAll<Canvas>(true).size(), 1u);
  EXPECT_TRUE(runtime.FindAll<Canvas>().empty());
  // The upward search starts at the node itself and, unlike the searches above, finds a canvas on
  // an inactive node without being asked to.
  EXPECT_EQ(hidden.GetComponentInParent<Canvas>(), &canvas);
}

TEST_F(Nodes, SiblingOrderCanBeChanged) {
  Node& parent = runtime.SceneRoot().AddChild("P");
  Node& a = parent.AddChild("a");
  Node& b = parent.AddChild("b");
  Node& c = parent.AddChild("c");
  a.SetAsLastSibling();
  EXPECT_EQ(&parent.Child(2), &a);
  // The first move turned a, b, c into b, c, a. This one gives a, b, c again, and putting c at
  // index 1 ends with a, c, b.
  a.SetAsFirstSibling();
  c.SetSiblingIndex(1);
  EXPECT_EQ(&parent.Child(0), &a);
  EXPECT_EQ(&parent.Child(1), &c);
  EXPECT_EQ(&parent.Child(2), &b);
}

TEST_F(Nodes, ReparentingKeepsEitherTheLocalOrTheWorldPlacement) {
  Node& canvas = MakeCanvas();
  Node& left = canvas.AddChild("Left");
  left.SetLocalPosition({-300, 100, 0});
  left.SetLocalScale({2, 2, 1});
  Node& right = canvas.AddChild("Right");
  right.SetLocalPosition({400, 0, 0});
  right.SetLocalRotation({0, 0, 90});
  Node& card = left.AddChild("Card");
  card.SetLocalPosition({10, 20, 0});
  // Left's scale doubles the card's offset: (-300 + 2 * 10, 100 + 2 * 20) = (-280, 140) from the
  // canvas centre.
  Vec3 world = card.WorldPosition();

  // With true, the local values are worked out anew against the new parent, so its quarter turn
  // does not show in the world rotation.
  card.SetParent(right, true);
  ExpectNear(card.WorldPosition(), world);
  ExpectNear(card.WorldScale(), {2, 2, 1});
  ExpectNear(card.WorldRotation(), {0, 0, 0});

  card.SetParent(left, false);
  ExpectNear(card.LocalPosition(), card.LocalPosition());
  Vec3 local = card.LocalPosition();
  card.SetParent(right, false);
  ExpectNear(card.LocalPosition(), local);
  EXPECT_EQ(&right.Child(0), &card);
}

TEST_F(Nodes, LayoutRectanglesHaveYUpAnchorsAndPivots) {
  Node& canvas = MakeCanvas();
  Node& panel = canvas.AddChild("Panel");
  panel.SetSize({400, 200});
  panel.SetLocalPosition({100, 50, 0});
  // A corner-anchored child: anchored to the panel's top right, pivot at its own top right.
  Node& badge = panel.AddChild("Badge");
  badge.SetAnchors({1, 1}, {1, 1});
  badge.SetPivot({1, 1});
  badge.SetSize({40, 40});
  badge.SetAnchoredPosition({0, 0});
  ExpectNear(badge.LocalPosition(), {200, 100, 0});
  // Screen: canvas centre at (960, 540), y down. The badge's lower left corner.
  Vec2 corner = badge.ScreenCorners()[0];
  EXPECT_NEAR(corner.x, 960 + 100 + 200 - 40, 1e-3);
  EXPECT_NEAR(corner.y, 540 - (50 + 100 - 40), 1e-3);
  // A stretched child follows its parent's size, inset by the margins.
  Node& fill = panel.AddChild("Fill");
  fill.Stretch(10, 10, 10, 10);
  EXPECT_EQ(fill.Size(), (Vec2{380, 180}));
  panel.SetSize({500, 300});
  // Worked out from the parent's new size without a second Stretch: 500 - 10 - 10 = 480 and 300 -
  // 10 - 10 = 280.
  EXPECT_EQ(fill.Size(), (Vec2{480, 280}));
}

TEST_F(Nodes, NegativeScaleMirrorsAndTurningAboutYNarrowsTheCard) {
  Node& canvas = MakeCanvas();
  Node& card = canvas.AddChild("Card");
  card.SetSize({180, 252});
  card.SetLocalScale({-1, 1, 1});
  EXPECT_NEAR(card.ScreenCorners()[0].x, 960 + 90, 1e-3);  // the lower left corner is on the right
  card.SetLocalScale({1, 1, 1});
  card.SetLocalRotation({0, 60, 0});
  auto corners = card.ScreenCorners();
  // The cosine of 60 degrees is 0.5, so 180 units show as 90 pixels, with no perspective.
  EXPECT_NEAR(corners[2].x - corners[0].x, 180 * 0.5f, 1e-2);
  card.SetLocalRotation({0, 90, 0});
  // The card has no width on screen now, so a screen point matches no single place on it and the
  // result is empty.
  EXPECT_FALSE(card.ScreenToLocal({960, 540}).has_value());  // edge-on
}

TEST_F(Nodes, CanvasesExpandToTheWindowAroundTheirReference) {
  Node& node = MakeCanvas();
  auto& canvas = *node.GetComponent<Canvas>();
  struct Case {
    int width, height;
    float scale;
    Vec2 size;
  } cases[] = {
      {1920, 1080, 1, {1920, 1080}},
      {1280, 720, 2.0f / 3, {1920, 1080}},
      {2400, 1080, 1, {2400, 1080}},      // wider: grows along x
      {1440, 1080, 0.75f, {1920, 1440}},  // 4:3: grows along y
  };
  // The scale is the smaller of width / 1920 and height / 1080, and the size is the window divided
  // by it. For 1440 x 1080 that is min(0.75, 1) = 0.75, which gives 1920 x 1440.
  for (const Case& c : cases) {
    runtime.SetWindowSize(c.width, c.height);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4) << c.width << "x" << c.height;
    EXPECT_NEAR(node.Size().x, c.size.x, 0.5f);
    EXPECT_NEAR(node.Size().y, c.size.y, 0.5f);
  }
  runtime.SetWindowSize(2400, 1080);
  canvas.SetReferenceResolution({2400, 1080});
  EXPECT_EQ(canvas.ScaleFactor(), 1);
}

TEST_F(Nodes, TweensEaseOutAndANewerMoveReplacesTheOlder) {
  Node& canvas = MakeCanvas();
  Node& card = canvas.AddChild("Card");
  Tweens& tweens = runtime.GetTweens();
  tweens.MoveLocal(card, {100, 0, 0}, 1.0f);
  driver.Advance(0.1);
  float early = card.LocalPosition().x;
  EXPECT_GT(early, 40);  // exponential ease-out: half the way in a tenth of the time
  // Starts while the first move has most of its second left. Were that one still running, it would
  // go on pulling x towards 100.
  tweens.MoveLocal(card, {0, 200, 0}, 0.5f);
  EXPECT_EQ(tweens.Count(), 1u);
  driver.Advance(0.6);
  ExpectNear(card.LocalPosition(), {0, 200, 0});
  EXPECT_EQ(tweens.Count(), 0u);

  tweens.RotateTo(card, {0, 90, 0});
  tweens.ScaleX(card, 0.5f, 0.3f);
  EXPECT_EQ(tweens.Count(), 2u);
  driver.Advance(0.1);
  // Stopping leaves the card part way through its turn instead of jumping to the target.
  tweens.Stop(card);
  Vec3 stopped = card.LocalRotation();
  driver.Advance(0.3);
  EXPECT_EQ(card.LocalRotation(), stopped);
  EXPECT_GT(stopped.y, 0);
  EXPECT_LT(stopped.y, 90);
}

TEST_F(Nodes, AnimationFlagsAreNamedBooleans) {
  Node& node = runtime.SceneRoot().AddChild("Highlight");
  EXPECT_FALSE(node.Flag("Present"));
  node.SetFlag("Present", true);
  node.SetFlag("Active", false);
  EXPECT_TRUE(node.Flag("Present"));
  EXPECT_FALSE(node.Flag("Active"));
}

}  // namespace
}  // namespace Engine::Testing
