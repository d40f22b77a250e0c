/*
 * Runs a Fader on a node named Star and follows the alpha of the child named "fader" that it adds
 * there. The node is configured inside the callback that builds it, so the copy can be looked up
 * as soon as Make returns, and Steps then moves the fade on. Times set in seconds become steps or
 * alpha per step at 50 steps a second, which gives the expected numbers. Completion reaches the
 * tests through the counter bound to fadeComplete.
 */
#include "animation/fader.h"

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

class FaderTest : public AnimationTest {
 protected:
  Counter complete;

  template <typename Configure>
  Node& Make(bool image, Configure&& configure) {
    return canvas.AddChild("Star", [&](Node& node) {
      node.SetSize({64, 32});
      node.SetPivot({0, 1});
      if (image) {
        node.AddComponent<Image>().SetSprite({"Widgets/Star"});
      }
      auto& fader = node.AddComponent<Fader>();
      fader.fadeComplete.Bind([this] { complete.Hit(); });
      configure(fader);
    });
  }
  // Returns -1 when there is no copy, a value no alpha takes, so a series of readings also records
  // when the copy goes.
  static float CopyAlpha(Node& node) {
    Node* copy = node.FindChild("fader");
    return copy ? copy->GetComponent<Image>()->GetColor().a : -1;
  }
};

TEST_F(FaderTest, WithoutAnImageItWarnsAndStaysInert) {
  LogCapture log;
  Node& node = Make(false, [](Fader& f) { f.FadeIn = 1; });
  EXPECT_EQ(log.Count("Pop: Missing Image on Star"), 1);
  Steps(60);
  EXPECT_EQ(node.FindChild("fader"), nullptr);
  EXPECT_FALSE(node.GetComponent<Fader>()->Active);
}

TEST_F(FaderTest, ABurstCycleFadesInHoldsFadesOutThenDeactivatesTheObject) {
  Node& node = Make(true, [](Fader& f) {
    f.FadeIn = 0.1f;     // 0.2 a step
    f.FadeDelay = 0.1f;  // 5 steps
    f.FadeOut = 0.2f;    // 0.1 a step
    f.BurstFader = true;
    f.Colour = {1, 0.5f, 0.5f, 0.8f};
  });
  Node& copy = *node.FindChild("fader");
  EXPECT_EQ(copy.GetComponent<Image>()->GetSprite().path, "Widgets/Star");
  EXPECT_EQ(copy.Size(), (Vec2{64, 32}));
  EXPECT_EQ(copy.Pivot(), (Vec2{0, 1}));
  EXPECT_EQ(CopyAlpha(node), 0);

  std::vector<float> alphas;
  Color tint;
  while (complete.count == 0 && alphas.size() < 100) {
    // Read before the step, since the last step removes the copy and the reference would then be
    // stale; the limit of 100 ends the loop if completion fails to come.
    tint = copy.GetComponent<Image>()->GetColor();
    Steps();
    alphas.push_back(CopyAlpha(node));
  }
  ASSERT_EQ(complete.count, 1);
  // Up in 4 steps to 0.8, held 5 more, down by 0.1 a step until below 0.
  EXPECT_NEAR(alphas[3], 0.8f, 1e-5);
  // Index i holds the alpha after step i + 1, so the rise fills 0 to 3, the hold 4 to 8, and 9 is
  // the first step down.
  EXPECT_NEAR(alphas[8], 0.8f, 1e-5);
  EXPECT_NEAR(alphas[9], 0.7f, 1e-5);
  // The cycle ends in the step that goes below 0 (8 or 9 steps down, as rounding falls), and
  // the copy goes with the object's deactivation.
  EXPECT_GE(alphas.size(), 17u);
  EXPECT_LE(alphas.size(), 18u);
  EXPECT_LT(alphas[alphas.size() - 2], 0.1f + 1e-5f);
  EXPECT_EQ(alphas.back(), -1);
  EXPECT_EQ(tint.r, 1);
  EXPECT_EQ(tint.g, 0.5f);
  EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(FaderTest, WithoutAFadeOutTheCopyStaysAndTheCycleDoesNotRestart) {
  Node& node = Make(true, [](Fader& f) {
    f.FadeIn = 0.1f;
    f.FadeLoopDelay = 0.1f;  // 5 steps before the cycle
  });
  Steps(5);
  EXPECT_EQ(CopyAlpha(node), 0);
  Steps(5);
  EXPECT_NEAR(CopyAlpha(node), 1, 1e-5);
  Steps(200);
  EXPECT_NEAR(CopyAlpha(node), 1, 1e-5);
  EXPECT_EQ(complete.count, 0);
}

TEST_F(FaderTest, WithoutAFadeInOrLoopDelayTheCopyShowsAtOnce) {
  Node& node = Make(true, [](Fader& f) {
    f.FadeOut = 0.1f;
    f.FadeDelay = 0.2f;
  });
  Steps();
  EXPECT_EQ(CopyAlpha(node), 1);
  Steps(20);
  // The hold takes 10 steps and the fall 5 or 6, so step 21 lies in the next cycle's hold.
  EXPECT_EQ(CopyAlpha(node), 1);  // a new cycle after the fade-out
}

TEST_F(FaderTest, DisablingRemovesTheCopyAndEnablingMakesANewOne) {
  Node& node = Make(true, [](Fader& f) { f.FadeIn = 0.2f; });
  // A handle turns false once its node is gone, where a plain pointer would dangle.
  Handle<Node> first = node.FindChild("fader");
  Steps(5);
  EXPECT_NEAR(CopyAlpha(node), 0.5f, 1e-5);
  node.SetActive(false);
  Steps();
  EXPECT_FALSE(first);
  node.SetActive(true);
  EXPECT_NE(node.FindChild("fader"), nullptr);
  EXPECT_EQ(CopyAlpha(node), 0);  // a new cycle, from the start
  EXPECT_TRUE(node.GetComponent<Fader>()->Active);
}

}  // namespace
}  // namespace AnimationTesting
