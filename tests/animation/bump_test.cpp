/*
 * Drives a Bump through its entrance, pause and exit in fixed steps, and checks where the page
 * stands, how opaque it is and which completion events were raised. Each test configures the
 * component while its node is being added, then counts steps to an event. One step is 0.02
 * seconds, so durations turn into exact step counts. The page rests at (30, 40), and offsets are
 * added to that point unless a source scene is set.
 */
#include "animation/bump.h"

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

// A 200 x 100 object resting at (30, 40) in a 1000 x 600 panel.
class BumpTest : public AnimationTest {
 protected:
  Node& panel = canvas.AddChild("Panel");
  std::vector<std::string> events;

  template <typename Configure>
  Bump& MakeBump(Configure&& configure, bool group = true) {
    panel.SetSize({1000, 600});
    Bump* made = nullptr;
    // The node is filled in inside the callback, so size, position and settings are in place
    // before the first step runs.
    panel.AddChild("Page", [&](Node& node) {
      node.SetSize({200, 100});
      node.SetLocalPosition({30, 40, 5});
      if (group) node.AddComponent<CanvasGroup>();
      made = &node.AddComponent<Bump>();
      made->bump.BumpInComplete.Bind([this] { events.push_back("in"); });
      made->bump.BumpOutComplete.Bind([this] { events.push_back("out"); });
      configure(made->bump);
    });
    return *made;
  }
  // Looks the page up by name, so a test that builds a second one destroys the first and takes a
  // step before using this again.
  Node& Page() { return *panel.FindChild("Page"); }
  float Alpha() { return Page().GetComponent<CanvasGroup>()->Alpha(); }
  // Also matches an event raised earlier, so clear events before waiting for the same name again.
  // Gives -1 if the event never comes.
  int StepsToEvent(const std::string& name) {
    return StepsUntil(
        [&] { return std::find(events.begin(), events.end(), name) != events.end(); });
  }
};

TEST_F(BumpTest, NoOffsetAndNoFadeStaysIdleAndRaisesNothing) {
  Bump& bump = MakeBump([](Bump::clsBump&) {});
  Steps(5);
  EXPECT_FALSE(bump.bump.Active);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Alpha(), 1);                                 // the default opacity
  EXPECT_EQ(Page().LocalPosition(), (Vec3{30, 40, 0}));  // z is flattened
}

TEST_F(BumpTest, AFadeInAloneRaisesTheEntranceAtTheDefaultOpacity) {
  MakeBump([](Bump::clsBump& b) {
    b.FadeIn = 0.2f;  // 10 steps of 0.1 ...
    b.DefaultAlpha = 0.5f;
  });
  Steps();
  EXPECT_EQ(Alpha(), 0);
  // ... so 5 steps reach 0.5, and the sixth finds it there.
  EXPECT_EQ(StepsToEvent("in"), 6);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"in"}));
}

TEST_F(BumpTest, EntersHoldsForThePauseAndLeavesFading) {
  MakeBump([](Bump::clsBump& b) {
    // The entrance starts at 30 - 300 = -270 and the exit ends at 40 + 500 = 540. A speed of 0.2
    // means ten steps.
    b.BumpInOffset = {-300, 0};
    b.BumpOutOffset = {0, 500};
    b.BumpSpeed = 0.2f;
    b.BumpPause = 0.1f;
    b.FadeOut = 0.1f;
  });
  Steps();
  EXPECT_EQ(Page().LocalPosition(), (Vec3{-270, 40, 0}));
  // Ten steps of sine ease land it; the next step finds it arrived.
  EXPECT_EQ(StepsToEvent("in"), 11);
  EXPECT_LE(Distance(Page().LocalPosition(), {30, 40, 0}), 1.0f);
  Steps(5);  // the pause: 5 steps in which nothing leaves
  EXPECT_LE(Distance(Page().LocalPosition(), {30, 40, 0}), 1.0f);
  EXPECT_EQ(Alpha(), 1);
  Steps();
  EXPECT_GT(Page().LocalPosition().y, 41);
  EXPECT_LT(Alpha(), 1);
  StepsToEvent("out");
  EXPECT_LE(Distance(Page().LocalPosition(), {30, 540, 0}), 1.0f);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
  EXPECT_FALSE(Page().GetComponent<Bump>()->bump.Active);
}

TEST_F(BumpTest, WithASourceSceneOffsetsOnlyChooseTheSide) {
  Node& scene = canvas.AddChild("Scene");
  scene.SetSize({800, 500});
  for (float offset : {5.0f, 500.0f}) {
    MakeBump([&](Bump::clsBump& b) {
      b.SourceScene = &scene;
      b.BumpInOffset = {offset, 0};
      b.BumpOutOffset = {0, -offset};
    });
    Steps();
    // The scene's size replaces the offset's length: 5 and 500 both start the page at x = 800, the
    // scene's width, and send it out to y = -500, its height. The other axis keeps its rest value.
    EXPECT_EQ(Page().LocalPosition(), (Vec3{800, 40, 0}));
    EXPECT_EQ(Page().GetComponent<Bump>()->bump.TargetOut, (Vec2{30, -500}));
    Page().Destroy();
    Steps();
  }
}

TEST_F(BumpTest, EnabledAgainItEntersFromTheNewOffsetToTheFirstRest) {
  Bump& bump = MakeBump([](Bump::clsBump& b) {
    b.BumpInOffset = {400, 0};
    b.BumpSpeed = 0.1f;
  });
  StepsToEvent("in");
  Page().SetActive(false);
  Page().SetLocalPosition({-999, 0, 0});  // moved meanwhile: the rest stays the first one
  bump.bump.BumpInOffset = {-400, 0};
  Page().SetActive(true);
  Steps();
  // Measured from the first rest, 30 - 400 = -370, and not from the -999 set while hidden.
  EXPECT_EQ(Page().LocalPosition(), (Vec3{-370, 40, 0}));
  // Without this the wait would end at once on the event of the first entrance.
  events.clear();
  StepsToEvent("in");
  EXPECT_LE(Distance(Page().LocalPosition(), {30, 40, 0}), 1.0f);
}

TEST_F(BumpTest, TriggerBumpOutHoldsTheExitAndQueuesItBehindTheEntrance) {
  Bump& bump = MakeBump([](Bump::clsBump& b) {
    b.BumpInOffset = {0, 300};
    b.BumpOutOffset = {0, -300};
    b.TriggerBumpOut = true;
    b.BumpPause = 5;  // ended by the trigger
    b.FadeOut = 0.1f;
  });
  StepsToEvent("in");
  Steps(20);
  EXPECT_FALSE(bump.bump.Active);  // waits for the trigger
  EXPECT_EQ(Alpha(), 1);
  bump.TriggerBumpOut();
  // At least 1 rules out the -1 of a wait that ran out.
  EXPECT_GE(StepsToEvent("out"), 1);
  EXPECT_LE(Distance(Page().LocalPosition(), {30, -260, 0}), 1.0f);

  // Asked for during the entrance: the entrance ends first, then the exit, with no pause.
  events.clear();
  Page().SetActive(false);
  Page().SetActive(true);
  // Four steps in, the entrance is still under way when the exit is asked for.
  Steps(4);
  bump.TriggerBumpOut();
  int in = StepsToEvent("in");
  EXPECT_EQ(events, (std::vector<std::string>{"in"}));
  Steps();
  // The arrival tolerance is one unit around y = 40, so a value below 39 can only come from the
  // exit.
  EXPECT_LT(Page().LocalPosition().y, 39);  // already leaving
  StepsToEvent("out");
  EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
  EXPECT_GT(in, 0);
}

TEST_F(BumpTest, AConstantSpeedSlideTakesBumpSpeedWhateverItsLength) {
  for (float length : {100.0f, 1000.0f}) {
    events.clear();
    MakeBump([&](Bump::clsBump& b) {
      b.NoLerp = true;
      b.BumpSpeed = 0.5f;  // 25 steps
      // Over 25 steps a length of 100 moves 4 units a step and 1000 moves 40. The way out is 50 or
      // 500, which is 12.5 steps in both cases, so the 13th completes it.
      b.BumpInOffset = {length, 0};
      b.BumpOutOffset = {-length / 2, 0};
    });
    Steps();
    EXPECT_EQ(StepsToEvent("in"), 26);  // 25 steps of travel, then the arrival
    // The slide-out moves the same length a step: half the way in 13 steps, then the arrival.
    EXPECT_EQ(StepsToEvent("out"), 14);
    Page().Destroy();
    Steps();
  }
}

TEST_F(BumpTest, AConstantSpeedExitWithoutEntranceStillMoves) {
  MakeBump([](Bump::clsBump& b) {
    b.NoLerp = true;
    b.BumpSpeed = 0.2f;
    b.BumpOutOffset = {100, 0};
  });
  // With no entrance to take a pace from, the exit uses its own length: 100 units in ten steps, 10
  // a step.
  EXPECT_EQ(StepsToEvent("out"), 12);  // the start, ten steps out, the arrival
}

TEST_F(BumpTest, WithoutACanvasGroupItWarnsAndStillSlides) {
  LogCapture log;
  MakeBump(
      [](Bump::clsBump& b) {
        b.BumpInOffset = {50, 0};
        b.FadeIn = 1;
        b.BumpSpeed = 0.1f;
      },
      false);
  EXPECT_GT(StepsToEvent("in"), 0);
  // The fade has no group to act on in any step of the entrance, yet the warning appears just
  // once.
  EXPECT_EQ(log.Count("Pop: Missing Canvas on Page"), 1);
}

TEST_F(BumpTest, DeleteMeAndHandlersThatDestroyTheObjectAreSafe) {
  Bump& bump = MakeBump([](Bump::clsBump& b) {
    b.BumpInOffset = {50, 0};
    b.BumpOutOffset = {50, 0};
    b.BumpSpeed = 0.1f;
    b.DeleteMe = true;
  });
  // A handle becomes empty when its node is destroyed, whereas the reference to the component
  // would dangle.
  Handle<Node> page = &Page();
  // The handler destroys the page from inside the component's own event, before the exit can
  // begin.
  bump.bump.BumpInComplete.Bind([&] { page->Destroy(); });
  Steps(30);
  EXPECT_FALSE(page);

  Bump& second = MakeBump([](Bump::clsBump& b) {
    b.BumpOutOffset = {50, 0};
    b.BumpSpeed = 0.1f;
    b.DeleteMe = true;
  });
  Handle<Node> other = &second.GetNode();
  // The exit event is raised first, and after one more step the node is gone.
  StepsToEvent("out");
  Steps();
  EXPECT_FALSE(other);
}

}  // namespace
}  // namespace AnimationTesting
