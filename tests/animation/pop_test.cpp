/*
 * Plays a dialog's entrance and exit with Pop and checks positions, alpha and the two completion
 * events step by step. A new dialog with a CanvasGroup is held at alpha 0 until its start, at the
 * end of the first frame, puts it outside the panel; it then slides to rest while the backdrop, if
 * there is one, fades in. BumpOut runs the exit, and the dialog is back at rest when
 * bumpOutComplete is raised. The rest position must survive interruption, so some tests hide the
 * dialog or reverse it midway.
 */
#include "animation/pop.h"

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

using Dir = Pop::ScrollDirections;

// A 400 x 300 dialog resting at (10, 20) inside a 1000 x 800 panel.
class PopTest : public AnimationTest {
 protected:
  Node& panel = canvas.AddChild("Panel");
  Counter in, out;

  Pop& MakeDialog(Dir enter, Dir leave, bool backdrop = true, bool group = true) {
    panel.SetSize({1000, 800});
    Node* fade = nullptr;
    if (backdrop) {
      // Added before the dialog, whose callback needs the pointer; it stays null when there is no
      // backdrop.
      fade = &panel.AddChild("Backdrop");
      fade->AddComponent<CanvasGroup>();
    }
    Pop* made = nullptr;
    panel.AddChild("Dialog", [&](Node& dialog) {
      dialog.SetSize({400, 300});
      dialog.SetLocalPosition({10, 20, 0});
      if (group) dialog.AddComponent<CanvasGroup>();
      made = &dialog.AddComponent<Pop>();
      made->scrollInDirection = enter;
      made->scrollOutDirection = leave;
      made->fadeTransform = fade;
      made->bumpInComplete.Bind([this] { in.Hit(); });
      made->bumpOutComplete.Bind([this] { out.Hit(); });
    });
    return *made;
  }
  Node& Dialog() { return *panel.FindChild("Dialog"); }
  float Alpha(Node& node) { return node.GetComponent<CanvasGroup>()->Alpha(); }
};

TEST_F(PopTest, HiddenInItsFirstFrameThenSlidesInFromTheEdgeIn035Seconds) {
  MakeDialog(Dir::Up, Dir::Up, false);
  EXPECT_EQ(Alpha(Dialog()), 0);
  Steps();  // the start runs at the end of this frame
  // The start is measured from the panel's centre, so the rest height of 20 plays no part, and x
  // stays at 10.
  EXPECT_EQ(Dialog().LocalPosition(), (Vec3{10, -550, 0}));  // 800/2 + 300/2 below
  EXPECT_EQ(Alpha(Dialog()), 1);
  // 0.35 s of sine ease; the step after the one that brings it within a unit of rest ends it.
  EXPECT_EQ(StepsUntil([&] { return in.count > 0; }), 18);
  EXPECT_LE(Distance(Dialog().LocalPosition(), {10, 20, 0}), 1.0f);
  EXPECT_EQ(out.count, 0);
}

TEST_F(PopTest, TheSlideTakesAsLongWhateverTheDistance) {
  // From 570 units (down) to 2700 (left, in a wide parent): 0.35 s, one step more at most.
  for (auto [direction, width] : {std::pair{Dir::Down, 1000.0f}, std::pair{Dir::Left, 5000.0f}}) {
    in.count = 0;
    Pop& pop = MakeDialog(direction, Dir::None, false);
    // Set before the first step, because the start at the end of that frame reads the parent's
    // size.
    panel.SetSize({width, 800});
    Steps();
    int steps = StepsUntil([&] { return in.count > 0; });
    EXPECT_GE(steps, 18);
    EXPECT_LE(steps, 19);
    pop.GetNode().Destroy();
    Steps();
  }
}

TEST_F(PopTest, EntranceStartsAndExitEndsOutsideTheParentsEdge) {
  struct Case {
    Dir direction;
    Vec3 start, end;
  };
  // Half the panel plus half the dialog: 1000/2 + 400/2 = 700 across and 800/2 + 300/2 = 550 up or
  // down. A direction names the way of travel, so Up enters from below and leaves at the top.
  for (const Case& c :
       {Case{Dir::Up, {10, -550, 0}, {10, 550, 0}}, Case{Dir::Down, {10, 550, 0}, {10, -550, 0}},
        Case{Dir::Left, {700, 20, 0}, {-700, 20, 0}},
        Case{Dir::Right, {-700, 20, 0}, {700, 20, 0}}}) {
    Pop& pop = MakeDialog(c.direction, c.direction, false);
    Steps();
    EXPECT_EQ(Dialog().LocalPosition(), c.start);
    Steps(30);
    Vec3 furthest;
    pop.bumpOutComplete.Bind([&] { furthest = Dialog().LocalPosition(); });
    Vec3 last;
    pop.BumpOut();
    while (out.count == 0) {
      // Kept from before each step, because the step that completes the exit also puts the dialog
      // back at rest, and its last place outside would be lost.
      last = Dialog().LocalPosition();
      Steps();
    }
    EXPECT_LE(Distance(last, c.end), 1.0f);
    EXPECT_EQ(furthest, (Vec3{10, 20, 0}));  // put back at rest before the event
    out.count = 0;
    Dialog().Destroy();
    Steps();
  }
}

TEST_F(PopTest, WithoutDirectionsOrBackdropEachPhaseTakesOneStep) {
  Pop& pop = MakeDialog(Dir::None, Dir::None, false);
  Steps();
  EXPECT_EQ(in.count, 0);
  Steps();
  EXPECT_EQ(in.count, 1);
  pop.BumpOut();
  Steps();
  EXPECT_EQ(out.count, 1);
}

TEST_F(PopTest, TheBackdropFadesFor035SecondsAndOneStep) {
  Pop& pop = MakeDialog(Dir::None, Dir::None);
  Node& backdrop = *panel.FindChild("Backdrop");
  Steps();
  EXPECT_EQ(Alpha(backdrop), 0);
  // 1 / (0.35 x 50) a step: 18 steps reach full opacity, the 19th finds it there.
  EXPECT_EQ(StepsUntil([&] { return in.count > 0; }), 19);
  EXPECT_EQ(Alpha(backdrop), 1);
  pop.BumpOut();
  EXPECT_EQ(StepsUntil([&] { return out.count > 0; }), 19);
  EXPECT_EQ(Alpha(backdrop), 0);
}

TEST_F(PopTest, AnExitDuringTheEntranceRaisesBothOnceInOrder) {
  Pop& pop = MakeDialog(Dir::Up, Dir::Down);
  std::vector<std::string> order;
  pop.bumpInComplete.Bind([&] { order.push_back("in"); });
  pop.bumpOutComplete.Bind([&] { order.push_back("out"); });
  Steps(6);
  pop.BumpOut();
  pop.BumpOut();  // a second call restarts from where it is; still one completion
  StepsUntil([&] { return out.count > 0; });
  // Extra steps that would bring out a second completion, since an exit takes about 18.
  Steps(40);
  EXPECT_EQ(order, (std::vector<std::string>{"in", "out"}));
  EXPECT_EQ(Dialog().LocalPosition(), (Vec3{10, 20, 0}));
}

TEST_F(PopTest, AnExitAskedForByTheEntrancesHandlerStillSlides) {
  Pop& pop = MakeDialog(Dir::Up, Dir::Down, false);
  // The handler runs inside the step that ends the entrance, so the exit it starts must not be
  // undone by the rest of that step.
  pop.bumpInComplete.Bind([&] { pop.BumpOut(); });
  Steps();
  StepsUntil([&] { return in.count > 0; });
  EXPECT_EQ(out.count, 0);
  Steps();
  EXPECT_LT(Dialog().LocalPosition().y, 0);  // on its way down
  // One step of the slide is already done, so 17 are left of the 18.
  EXPECT_EQ(StepsUntil([&] { return out.count > 0; }), 17);
}

TEST_F(PopTest, AMissingCanvasGroupIsReportedAndTheDialogStaysVisible) {
  LogCapture log;
  MakeDialog(Dir::None, Dir::None, false, false);
  EXPECT_EQ(log.Count("Pop: Missing Canvas on Dialog"), 1);
  Steps(2);
  EXPECT_EQ(in.count, 1);

  Node& bare = panel.AddChild("Bare");
  Pop* pop = nullptr;
  panel.AddChild("Second", [&](Node& dialog) {
    dialog.AddComponent<CanvasGroup>();
    pop = &dialog.AddComponent<Pop>();
    pop->fadeTransform = &bare;
  });
  // The backdrop is checked as well as the dialog, and both messages come while the node is being
  // built, before a step.
  EXPECT_EQ(log.Count("Pop: Missing Canvas on Bare"), 1);
  Steps(2);
}

TEST_F(PopTest, EnablingAgainReplaysTheEntranceFromTheSameRest) {
  Pop& pop = MakeDialog(Dir::Left, Dir::Left, false);
  pop.bumpOutComplete.Bind([&] { Dialog().SetActive(false); });
  Steps(25);
  pop.BumpOut();
  StepsUntil([&] { return out.count > 0; });
  EXPECT_FALSE(Dialog().ActiveSelf());
  Dialog().SetActive(true);
  EXPECT_EQ(Alpha(Dialog()), 0);
  Steps();
  EXPECT_EQ(Dialog().LocalPosition(), (Vec3{700, 20, 0}));
  // The first entrance already counted one, so the replay is the second.
  StepsUntil([&] { return in.count > 1; });
  EXPECT_LE(Distance(Dialog().LocalPosition(), {10, 20, 0}), 1.0f);
}

TEST_F(PopTest, HiddenMidSlideItShowsAgainAtTheSameRest) {
  Pop& pop = MakeDialog(Dir::Up, Dir::Up);
  Steps(6);  // halfway in
  Dialog().SetActive(false);
  // The return to rest happens as the dialog is hidden, so a start that reads the position again
  // finds the true rest and not a place midway.
  EXPECT_EQ(Dialog().LocalPosition(), (Vec3{10, 20, 0}));
  Dialog().SetActive(true);
  Steps();
  EXPECT_EQ(Dialog().LocalPosition(), (Vec3{10, -550, 0}));
  StepsUntil([&] { return in.count > 0; });
  EXPECT_LE(Distance(Dialog().LocalPosition(), {10, 20, 0}), 1.0f);

  pop.BumpOut();
  Steps(5);  // halfway out
  Dialog().SetActive(false);
  Dialog().SetActive(true);
  Steps();
  StepsUntil([&] { return in.count > 1; });
  Steps(40);
  EXPECT_EQ(out.count, 0);  // the interrupted exit is not completed
  EXPECT_LE(Distance(Dialog().LocalPosition(), {10, 20, 0}), 1.0f);
}

TEST_F(PopTest, ACompletionHandlerMayDestroyTheDialog) {
  Pop& pop = MakeDialog(Dir::Up, Dir::Up);
  // A handle can be tested after the node is gone, where Dialog() would dereference a null child.
  Handle<Node> dialog = &Dialog();
  pop.bumpOutComplete.Bind([&] { dialog->Destroy(); });
  pop.bumpOutComplete.Bind([&] { out.Hit(); });  // later handlers are skipped once it is gone
  Steps(25);
  pop.BumpOut();
  Steps(40);
  EXPECT_FALSE(dialog);
}

}  // namespace
}  // namespace AnimationTesting
