#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/event.h"
#include "platform/scene/tweens.h"
#include "scene_fixture.h"

namespace Engine::Testing {
namespace {

// Destroys a target node from one of its hooks or from an event handler.
class Destroyer : public Component {
 public:
  Handle<Node> target;
  bool inUpdate = false;
  int updates = 0;
  Event<> Fired;

  void Fire() { Fired.Raise(); }
  void DestroyTarget() {
    if (Node* node = target.Get()) node->Destroy();
  }
  Routine DestroyLater(double seconds) {
    co_await Seconds(seconds);
    DestroyTarget();
    co_await NextFrame();
    ++updates;  // never reached: the node is being destroyed
  }

 protected:
  void Update() override {
    ++updates;
    if (inUpdate) DestroyTarget();
  }
};

using Destruction = SceneTest;

TEST_F(Destruction, ANodeDestroyedFromItsOwnHookGoesAtTheEndOfTheFrame) {
  Node& node = runtime.SceneRoot().AddChild("Self");
  auto& destroyer = node.AddComponent<Destroyer>();
  destroyer.target = node;
  destroyer.inUpdate = true;
  Handle<Node> handle(node);
  Handle<Destroyer> component(destroyer);
  runtime.BeginFrame(0.016);
  ASSERT_TRUE(handle);  // still there until the end of the frame
  EXPECT_TRUE(node.IsDestroying());
  runtime.EndFrame();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(component);
}

TEST_F(Destruction, ASiblingDestroyedBeforeItsTurnIsNotUpdatedAgain) {
  Node& first = runtime.SceneRoot().AddChild("First");
  Node& second = runtime.SceneRoot().AddChild("Second");
  auto& killer = first.AddComponent<Destroyer>();
  auto& victim = second.AddComponent<Destroyer>();
  driver.Frame();
  int before = victim.updates;
  killer.target = second;
  killer.inUpdate = true;
  runtime.BeginFrame(0.016);
  EXPECT_EQ(victim.updates, before) << "updated after its destruction was asked for";
  runtime.EndFrame();
  EXPECT_EQ(runtime.Find("Second"), nullptr);
}

TEST_F(Destruction, SequencesBelowADestroyedNodeEndAtOnceNotAtTheEndOfTheFrame) {
  // Counts outside the components, which are freed at the end of the frame.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): none; a false report
  struct Looper : Component {
    int* runs = nullptr;
    Routine Loop() {
      while (true) {
        co_await NextFrame();
        ++*runs;
      }
    }
  };
  int own = 0;
  int below = 0;
  Node& first = runtime.SceneRoot().AddChild("First");
  Node& victim = runtime.SceneRoot().AddChild("Victim");
  for (auto [node, count] : {std::pair{&victim, &own}, {&victim.AddChild("Child"), &below}}) {
    auto& looper = node->AddComponent<Looper>();
    looper.runs = count;
    looper.StartRoutine(looper.Loop());
  }
  driver.Frame();
  ASSERT_EQ(own + below, 2);
  // Destroyed in a sibling's Update, in the frame in which both sequences are due again.
  auto& killer = first.AddComponent<Destroyer>();
  killer.target = victim;
  killer.inUpdate = true;
  driver.Frame();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(Destruction, DestroyingASenderFromItsOwnEventStopsTheRaiseSafely) {
  Node& node = runtime.SceneRoot().AddChild("Sender");
  auto& sender = node.AddComponent<Destroyer>();
  sender.target = node;
  int later = 0;
  sender.Fired.Bind(Handle<Destroyer>(sender), &Destroyer::DestroyTarget);
  auto subscription = sender.Fired.Subscribe([&] { ++later; });
  sender.Fire();
  driver.Frame();  // freed here, with the event and a subscription still held outside
  subscription.Reset();
  EXPECT_EQ(runtime.Find("Sender"), nullptr);
  EXPECT_EQ(later, 1);  // the sender still stood during the raise
}

TEST_F(Destruction, PendingSequencesTweensAndSubscriptionsEndWithTheNode) {
  Node& canvas = MakeCanvas();
  Node& node = canvas.AddChild("Card");
  auto& owner = node.AddComponent<Destroyer>();
  owner.target = node;
  runtime.GetTweens().MoveLocal(node, {500, 0, 0}, 1.0f);
  runtime.GetTweens().RotateTo(node, {0, 90, 0});
  Event<> outside;
  int calls = 0;
  owner.Keep(outside.Subscribe([&] { ++calls; }));
  outside.Bind(Handle<Destroyer>(owner), &Destroyer::Fire);
  ASSERT_NE(owner.StartRoutine(owner.DestroyLater(0.1)), 0u);
  driver.Advance(0.5);
  EXPECT_EQ(runtime.Find("Canvas/Card"), nullptr);
  EXPECT_EQ(runtime.GetTweens().Count(), 0u);
  outside.Raise();  // the kept subscription and the bound handle are both gone
  EXPECT_EQ(calls, 0);
}

TEST_F(Destruction, HooksMayDestroyMoreNodesWhileOthersAreBeingDestroyed) {
  // Each OnDestroy destroys the next node: all go in the same end of frame.
  struct Chain : Component {
    Handle<Node> next;
    void OnDestroy() override {
      if (Node* n = next.Get()) n->Destroy();
    }
  };
  Node& a = runtime.SceneRoot().AddChild("A");
  Node& b = runtime.SceneRoot().AddChild("B");
  Node& c = runtime.SceneRoot().AddChild("C");
  a.AddComponent<Chain>().next = b;
  b.AddComponent<Chain>().next = c;
  a.Destroy();
  driver.Frame();
  EXPECT_EQ(runtime.SceneRoot().ChildCount(), 0u);
}

TEST_F(Destruction, ComponentsCanBeDestroyedAlone) {
  Node& node = runtime.SceneRoot().AddChild("Node");
  auto& component = node.AddComponent<Destroyer>();
  Handle<Destroyer> handle(component);
  component.Destroy();
  EXPECT_EQ(node.GetComponent<Destroyer>(), nullptr);
  driver.Frame();
  EXPECT_FALSE(handle);
  EXPECT_NE(runtime.Find("Node"), nullptr);
}

TEST_F(Destruction, TearingDownTheRuntimeRunsEveryHookWhileEverythingStillStands) {
  // A's last hook reads B through a plain pointer: B must not be freed before every hook ran.
  struct Reader : Component {
    Node* other = nullptr;
    std::shared_ptr<std::string> seen;
    void OnDestroy() override { *seen = other->Name(); }
  };
  auto seen = std::make_shared<std::string>();
  {
    VirtualClock own;
    Runtime scoped(RuntimeServices{own});
    Node& b = scoped.SceneRoot().AddChild("B");
    Node& a = scoped.SceneRoot().AddChild("A");
    b.AddChild("Inner");
    auto& reader = a.AddComponent<Reader>();
    reader.other = &b;
    reader.seen = seen;
  }
  EXPECT_EQ(*seen, "B");
}

}  // namespace
}  // namespace Engine::Testing
