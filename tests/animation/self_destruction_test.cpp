#include "animation/bouncer.h"
#include "animation/fader.h"
#include "animation/framer.h"
#include "animation/mover.h"
#include "animation/pawz.h"
#include "animation/sequence.h"
#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

// Every behaviour whose completion handler destroys, deactivates or shuts down its own object
// goes on safely (the sanitizers watch the memory).
class SelfDestruction : public AnimationTest {
 protected:
  void SetUp() override { graphics.AddSheet("Sprites/Sheet", 3); }

  // Builds the object with one behaviour, binds `finish` to its completion, and runs it out.
  template <typename Build>
  void RunOut(const std::string& name, Build&& build, std::function<void(Node&)> finish) {
    Handle<Node> object;
    int raised = 0;
    canvas.AddChild(name, [&](Node& node) {
      object = &node;
      build(node, [&, finish] {
        ++raised;
        if (Node* target = object.Get()) finish(*target);
      });
    });
    Steps(400);
    EXPECT_EQ(raised, 1) << name;
  }
};

TEST_F(SelfDestruction, CompletionHandlersMayDestroyOrHideTheirObject) {
  auto destroy = [](Node& node) { node.Destroy(); };
  auto hide = [](Node& node) { node.SetActive(false); };
  for (const auto& finish : std::vector<std::function<void(Node&)>>{destroy, hide}) {
    RunOut(
        "Bouncer",
        [](Node& node, std::function<void()> done) {
          auto& b = node.AddComponent<Bouncer>();
          b.BounceMax = {4, 4, 0};
          b.BurstBounce = true;
          b.StoppedMoving.Bind(std::move(done));
        },
        finish);
    RunOut(
        "Fader",
        [](Node& node, std::function<void()> done) {
          node.AddComponent<Image>();
          auto& f = node.AddComponent<Fader>();
          f.FadeIn = 0.05f;
          f.FadeOut = 0.05f;
          f.BurstFader = true;
          f.fadeComplete.Bind(std::move(done));
        },
        finish);
    RunOut(
        "Mover",
        [](Node& node, std::function<void()> done) {
          auto& m = node.AddComponent<Mover>();
          m.endTarget = {50, 0, 0};
          m.moveSpeed = 0.2f;
          m.stoppedMoving.Bind(std::move(done));
        },
        finish);
    RunOut(
        "Pawz",
        [](Node& node, std::function<void()> done) {
          auto& p = node.AddComponent<Pawz>();
          p.pauseOne = 0.1f;
          p.repeat = true;
          p.pauseOver.Bind(std::move(done));
        },
        finish);
    RunOut(
        "Sequence",
        [](Node& node, std::function<void()> done) {
          auto& s = node.AddComponent<Sequence>();
          s.frameSheet = Sprite{"Sheet"};
          s.frameBlend = true;
          Sequence::Clip clip;
          clip.clipFrames = "0,1,2";
          clip.clipSpeed = 0.04f;
          s.clip = {clip};
          s.finishedAnimating.Bind(std::move(done));
        },
        finish);
  }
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
    sequence->finishedAnimating.Bind([&] { sequence->ShutDown(); });
  });
  Steps(20);
  EXPECT_FALSE(sequence->Enabled());
  EXPECT_EQ(sequence->GetNode().ChildCount(), 0u);
}

TEST_F(SelfDestruction, DestroyingAFramerMidwayIsSafe) {
  Node& node = canvas.AddChild("Flag", [](Node& built) {
    auto& f = built.AddComponent<Framer>();
    f.Frame = {Sprite{"A"}, Sprite{"B"}};
    f.AnimationSpeed = 0.02f;
  });
  Steps(5);
  node.Destroy();
  Steps(5);
  EXPECT_EQ(canvas.FindChild("Flag"), nullptr);
}

}  // namespace
}  // namespace AnimationTesting
