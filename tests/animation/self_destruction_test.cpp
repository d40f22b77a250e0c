/*
 * Takes nodes away from running animation behaviours at awkward moments: from their own completion
 * handler, in the frame they appear, mid-motion, or while hidden. The first two tests share one
 * table of builders, each of which sets up a behaviour and binds the caller's callback to its end;
 * the later tests build their nodes in place. The step counts decide which phase a behaviour has
 * reached when its object goes. Much of the checking lies in the steps run after a destruction,
 * where a stale access would show, and not in an EXPECT.
 */
#include "animation/bouncer.h"
#include "animation/bump.h"
#include "animation/fader.h"
#include "animation/framer.h"
#include "animation/mover.h"
#include "animation/party.h"
#include "animation/pawz.h"
#include "animation/pop.h"
#include "animation/sequence.h"
#include "animation/stage.h"
#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

using Done = std::function<void()>;
// Builds one behaviour on the node and binds `done` to its completion.
using Build = std::function<void(Node&, Done)>;

// Every behaviour whose completion handler destroys or deactivates its own object, or destroys
// its parent, goes on safely; so do objects destroyed or hidden while a behaviour drives them
// (the sanitizers watch the memory).
class SelfDestruction : public AnimationTest {
 protected:
  void SetUp() override { graphics.AddSheet("Sprites/Sheet", 3); }

  // The durations are kept short so that each behaviour ends well within the steps RunOut allows.
  // The name serves both as the node's name and as the trace label of a failure.
  static std::vector<std::pair<std::string, Build>> Behaviours() {
    return {
        {"Pop",
         [](Node& node, Done done) {
           node.AddComponent<CanvasGroup>();
           auto& p = node.AddComponent<Pop>();
           p.scrollInDirection = Pop::ScrollDirections::Up;
           p.scrollOutDirection = Pop::ScrollDirections::Down;
           // The exit is started from the entrance's own handler, so `done` comes after both
           // slides without a further call from the test.
           p.bumpInComplete.Bind([&p] { p.BumpOut(); });
           p.bumpOutComplete.Bind(std::move(done));
         }},
        {"Bump",
         [](Node& node, Done done) {
           node.AddComponent<CanvasGroup>();
           auto& b = node.AddComponent<Bump>();
           b.bump.BumpInOffset = {50, 0};
           b.bump.BumpOutOffset = {0, 50};
           b.bump.BumpSpeed = 0.1f;
           b.bump.FadeOut = 0.1f;
           b.bump.BumpOutComplete.Bind(std::move(done));
         }},
        {"Bouncer",
         [](Node& node, Done done) {
           auto& b = node.AddComponent<Bouncer>();
           b.BounceMax = {4, 4, 0};
           b.BurstBounce = true;
           b.StoppedMoving.Bind(std::move(done));
         }},
        {"Fader",
         [](Node& node, Done done) {
           node.AddComponent<Image>();
           auto& f = node.AddComponent<Fader>();
           f.FadeIn = 0.05f;
           f.FadeOut = 0.05f;
           f.BurstFader = true;
           f.fadeComplete.Bind(std::move(done));
         }},
        {"Mover",
         [](Node& node, Done done) {
           auto& m = node.AddComponent<Mover>();
           m.endTarget = {50, 0, 0};
           m.moveSpeed = 0.2f;
           m.stoppedMoving.Bind(std::move(done));
         }},
        {"Pawz",
         [](Node& node, Done done) {
           auto& p = node.AddComponent<Pawz>();
           p.pauseOne = 0.1f;
           // With repeat on, the pause could report again after its first end. RunOut's count of
           // one therefore also checks that destroying or hiding the object stops the repetition.
           p.repeat = true;
           p.pauseOver.Bind(std::move(done));
         }},
        {"Sequence",
         [](Node& node, Done done) {
           auto& s = node.AddComponent<Sequence>();
           s.frameSheet = Sprite{"Sheet"};
           s.frameBlend = true;
           Sequence::Clip clip;
           clip.clipFrames = "0,1,2";
           clip.clipSpeed = 0.04f;
           s.clip = {clip};
           s.finishedAnimating.Bind(std::move(done));
         }},
    };
  }

  // Builds the object under a holder of its own, runs it out with `finish` bound to its
  // completion, and clears up.
  void RunOut(const std::string& name, const Build& build,
              const std::function<void(Node&)>& finish) {
    // Handles, not references, because `finish` may destroy the object or the holder itself before
    // this function is through with them.
    Handle<Node> holder = &canvas.AddChild("Holder");
    Handle<Node> object;
    int raised = 0;
    holder->AddChild(name, [&](Node& node) {
      // Set before `build`, so that a completion raised while still building would already find
      // its target.
      object = &node;
      build(node, [&] {
        ++raised;
        if (Node* target = object.Get()) finish(*target);
      });
    });
    // Runs far past the end of the behaviours: at 0.02 s a step this is 8 s, so anything still
    // driving a destroyed or hidden object gets many steps to show itself.
    Steps(400);
    // Zero would mean that the behaviour never finished, two that it went on after its object was
    // taken away.
    EXPECT_EQ(raised, 1) << name;
    // The callback refers to locals of this function, so the node must be gone before it returns.
    // After "destroy the parent" the handle is already empty; after "hide" the hidden object goes
    // here with its holder.
    if (holder) holder->Destroy();
    Steps();
  }
};

TEST_F(SelfDestruction, CompletionHandlersMayDestroyOrHideTheirObjectOrDestroyItsParent) {
  // The parent in the last entry is the holder that RunOut makes for each object, so the canvas
  // itself stays. Three finishes over seven behaviours give 21 runs.
  const std::vector<std::pair<std::string, std::function<void(Node&)>>> finishes = {
      {"destroy", [](Node& node) { node.Destroy(); }},
      {"hide", [](Node& node) { node.SetActive(false); }},
      {"destroy the parent", [](Node& node) { node.Parent()->Destroy(); }},
  };
  for (const auto& [how, finish] : finishes) {
    for (const auto& [name, build] : Behaviours()) {
      SCOPED_TRACE(how);
      SCOPED_TRACE(name);
      RunOut(name, build, finish);
    }
  }
}

TEST_F(SelfDestruction, ObjectsDestroyedInTheFrameTheyAppearNeverStart) {
  // Each behaviour's start is still pending (end of frame, next frame or a pause).
  for (const auto& [name, build] : Behaviours()) {
    SCOPED_TRACE(name);
    int raised = 0;
    Node& node = canvas.AddChild(name, [&](Node& built) { build(built, [&] { ++raised; }); });
    // No step has run since the node was added. Pawz, for one, would report after its 0.1 s pause,
    // about 5 steps, so a start that slipped through would raise the count within the 30 steps
    // below.
    node.Destroy();
    Steps(30);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(canvas.FindChild(name), nullptr);
  }
}

TEST_F(SelfDestruction, DestroyingWhatSlidesMidwayIsSafe) {
  // The dialog itself, mid-entrance.
  Node& dialog = canvas.AddChild("Dialog", [](Node& node) {
    node.AddComponent<CanvasGroup>();
    node.AddComponent<Pop>().scrollInDirection = Pop::ScrollDirections::Left;
  });
  Steps(5);
  dialog.Destroy();
  Steps(30);

  // A slid object and a backdrop apart from the behaviour's own object, gone mid-slide.
  Node& panel = canvas.AddChild("Panel");
  Node& backdrop = canvas.AddChild("Backdrop");
  backdrop.AddComponent<CanvasGroup>();
  Pop* pop = nullptr;
  canvas.AddChild("Holder", [&](Node& node) {
    pop = &node.AddComponent<Pop>();
    // The behaviour sits on "Holder" while the nodes it slides and fades are siblings, so they can
    // vanish while it lives on.
    pop->bumpTransform = &panel;
    pop->fadeTransform = &backdrop;
    pop->scrollInDirection = Pop::ScrollDirections::Up;
  });
  Steps(5);
  panel.Destroy();
  backdrop.Destroy();
  Steps(30);
  // `pop` is still valid, since its own node was not destroyed. The exit now has to run with
  // neither of its targets left.
  pop->BumpOut();
  Steps(30);

  // A bumped page and a moving object, mid-slide.
  Node& page = canvas.AddChild("Page", [](Node& node) {
    auto& b = node.AddComponent<Bump>();
    b.bump.BumpInOffset = {300, 0};
    b.bump.NoLerp = true;
  });
  Node& mover = canvas.AddChild("Mover", [](Node& node) {
    auto& m = node.AddComponent<Mover>();
    m.endTarget = {300, 0, 0};
    m.moveSpeed = 1;
    m.bounce = true;
  });
  Steps(5);
  page.Destroy();
  mover.Destroy();
  Steps(5);

  // The particles' own parent, mid-flight.
  Node& layer = canvas.AddChild("Layer");
  canvas.SetSize({1000, 600});
  Party* party = nullptr;
  Node& emitter = canvas.AddChild("Emitter", [&](Node& node) {
    party = &node.AddComponent<Party>();
    party->Creator.SpriteImage = {Sprite{"Dot"}};
    // Particles go under the layer and not under the emitter, so destroying the layer removes them
    // while the party that tracks them keeps running.
    party->Creator.AlternateParent = &layer;
    party->Creator.MaxParticles = 5;
    party->Trailer.Delay = 0.02f;
    party->Spawner.PopPop = 0.1f;
  });
  Steps(10);
  layer.Destroy();
  Steps(20);
  // The party must have dropped its destroyed particles from its list. This is read before the
  // emitter goes, because `party` dies with it.
  EXPECT_TRUE(party->Particles().empty());
  emitter.Destroy();
  Steps();
  EXPECT_EQ(canvas.FindChild("Emitter"), nullptr);
}

TEST_F(SelfDestruction, DisablingMidSequenceAndShowingAgainIsSafe) {
  // A clip player hidden mid-clip, shown again, then destroyed while hidden.
  Sequence* clips = nullptr;
  Node& fire = canvas.AddChild("Fire", [&](Node& node) {
    clips = &node.AddComponent<Sequence>();
    clips->frameSheet = Sprite{"Sheet"};
    clips->frameBlend = true;
    Sequence::Clip clip;
    clip.clipFrames = "0,1,2";
    clip.clipSpeed = 0.04f;
    clip.clipLoop = true;
    clips->clip = {clip};
  });
  // At 0.04 s a frame lasts 2 steps and a round of three frames 6, so the hide falls around the
  // point where the clip wraps.
  Steps(7);
  fire.SetActive(false);
  Steps(3);
  fire.SetActive(true);
  Steps(20);
  // Showing the node is enough to set the looping clip going again; nothing else restarts it.
  EXPECT_TRUE(clips->Active());
  fire.SetActive(false);
  fire.Destroy();
  Steps(3);

  // A stage sequencer whose stages report through their pauses, hidden between stages and
  // mid-stage.
  Node& holder = canvas.AddChild("Stages");
  Stage* stage = nullptr;
  Node& sequencer =
      canvas.AddChild("Sequencer", [&](Node& node) { stage = &node.AddComponent<Stage>(); });
  stage->loopStages = true;
  for (int i = 0; i < 3; ++i) {
    Node& object = holder.AddChild("Stage" + std::to_string(i));
    auto& pawz = object.AddComponent<Pawz>();
    pawz.pauseOne = 0.05f;
    // Bound through a Handle and not the raw pointer, because the stages outlive the sequencer at
    // the end of this scene and a pause may still end after it is gone.
    pawz.pauseOver.Bind(Handle<Stage>(stage), &Stage::StageDone);  // as a template binds it
    stage->stage.emplace_back(object);
  }
  for (int round = 0; round < 5; ++round) {
    // Waits of 3, 4, 5, 6 and 7 steps against pauses of 2.5 steps move the hide to a different
    // point of the cycle each round.
    Steps(3 + round);
    sequencer.SetActive(false);
    Steps(2);
    sequencer.SetActive(true);
  }
  // Still going: one stage at a time, with a step between two stages.
  for (int i = 0; i < 20; ++i) {
    Steps();
    int shown = 0;
    for (std::size_t k = 0; k < holder.ChildCount(); ++k) shown += holder.Child(k).ActiveSelf();
    // Zero is allowed because of the gap between two stages.
    EXPECT_LE(shown, 1);
  }
  // The loop above would also pass if nothing were ever shown, so this asks that the second stage
  // really comes up within 30 steps.
  EXPECT_GT(StepsUntil([&] { return holder.Child(1).ActiveSelf(); }, 30), 0);
  sequencer.Destroy();
  holder.Child(0).Destroy();
  Steps(3);

  // A page disabled mid-entrance comes back in to its first rest.
  Bump* bump = nullptr;
  Node& page = canvas.AddChild("Page", [&](Node& node) {
    node.SetLocalPosition({30, 40, 0});
    bump = &node.AddComponent<Bump>();
    bump->bump.BumpInOffset = {300, 0};
    bump->bump.BumpSpeed = 0.2f;
  });
  Steps(4);
  // No step runs between hiding and showing, so the page is enabled again while displaced. It must
  // not take that mid-slide position for its resting place.
  page.SetActive(false);
  page.SetActive(true);
  Steps(30);
  EXPECT_FALSE(bump->bump.Active);
  EXPECT_LE(Distance(page.LocalPosition(), {30, 40, 0}), 1.0f);
}

TEST_F(SelfDestruction, AClipPlayerShutDownFromItsOwnHandlerStops) {
  Sequence* sequence = nullptr;
  canvas.AddChild("Clips", [&](Node& node) {
    sequence = &node.AddComponent<Sequence>();
    sequence->frameSheet = Sprite{"Sheet"};
    Sequence::Clip clip;
    clip.clipFrames = "0,1";
    clip.clipSpeed = 0.02f;
    sequence->clip = {clip};
    // The sequence is shut down while it is still raising its own event, so it must not carry on
    // with the run when the handler returns.
    sequence->finishedAnimating.Bind([&] { sequence->ShutDown(); });
  });
  Steps(20);
  EXPECT_FALSE(sequence->Enabled());
  // The image children that showed the frames are gone too, not only the component disabled.
  EXPECT_EQ(sequence->GetNode().ChildCount(), 0u);
}

TEST_F(SelfDestruction, DestroyingAFramerMidwayIsSafe) {
  Node& node = canvas.AddChild("Flag", [](Node& built) {
    auto& f = built.AddComponent<Framer>();
    f.Frame = {Sprite{"A"}, Sprite{"B"}};
    f.AnimationSpeed = 0.02f;
  });
  // Five steps are 0.1 s, several changes of a 0.02 s frame, so the node goes while the framer is
  // cycling.
  Steps(5);
  node.Destroy();
  Steps(5);
  EXPECT_EQ(canvas.FindChild("Flag"), nullptr);
}

}  // namespace
}  // namespace AnimationTesting
