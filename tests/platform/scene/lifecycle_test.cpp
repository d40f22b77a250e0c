/*
 * Checks when the runtime calls a component's hooks, and how scene loading, pausing, quitting and
 * the clock behave. A test hangs a recorder under the scene root, moves time on through the driver
 * and compares the shared log with the exact entries it expects. On an active node the first hooks
 * run during creation, so a log that is to hold them must be set inside the callback given to
 * AddChild, or while the node is inactive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene_fixture.h"

namespace Engine::Testing {
namespace {

// Records each hook with its name, so the order can be checked.
class Recorder : public Component {
 public:
  std::shared_ptr<std::vector<std::string>> log;  // outlives the test body
  std::string tag = "c";
  int fixedSteps = 0;

  void Load() { Note("Load"); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Counted, not logged: the number of fixed steps in a frame depends on the time passed, and
  // entries for them would upset the exact comparisons.
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* hook) {
    // Without a log the notes are dropped, which the fixed-step test relies on, as it never sets
    // one.
    if (log) log->push_back(tag + ":" + hook);
  }
};

using Lifecycle = SceneTest;
using Log = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunInTheirFixedOrder) {
  auto log = std::make_shared<Log>();
  Node& node = runtime.SceneRoot().AddChild("Node");
  // Awake and OnEnable run at once; a call made right after creation still comes before Start.
  node.AddChild("Child", [&](Node& child) { child.AddComponent<Recorder>().log = log; });
  node.FindChild("Child")->GetComponent<Recorder>()->Load();
  driver.Frame();
  driver.Frame();
  node.SetActive(false);
  // The node is already inactive, so destroying it adds no second OnDisable. OnDestroy is missing
  // from the list below because it comes with the next frame.
  node.Destroy();
  EXPECT_EQ(*log, (Log{"c:Awake", "c:OnEnable", "c:Load", "c:Start", "c:Update", "c:Update",
                       "c:OnDisable"}));
  driver.Frame();
  EXPECT_EQ(log->back(), "c:OnDestroy");
}

TEST_F(Lifecycle, ATemplateSetsItsFieldsBeforeAnyComponentWakes) {
  auto log = std::make_shared<Log>();
  runtime.SceneRoot().AddChild("Dialog", [&](Node& dialog) {
    auto& first = dialog.AddComponent<Recorder>();
    first.log = log;  // set after AddComponent, yet before Awake
    first.tag = "a";
    auto& second = dialog.AddChild("Inner").AddComponent<Recorder>();
    second.log = log;
    second.tag = "b";
    EXPECT_TRUE(log->empty());
  });
  // The parent wakes before the child, and each component gets both hooks before the next one
  // wakes.
  EXPECT_EQ(*log, (Log{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(Lifecycle, ATemplateBuiltFromAnAwakeHookWakesInItsTurn) {
  // A presenter that builds its dialog's template while it wakes.
  struct Presenter : Component {
    std::shared_ptr<Log> log;
    void Awake() override {
      log->push_back("presenter");
      GetNode().AddChild("Dialog", [this](Node& dialog) {
        auto& r = dialog.AddComponent<Recorder>();
        r.log = log;
        r.tag = "dialog";
      });
      // By now the nested AddChild has fully woken the dialog, while the recorder added after the
      // presenter still waits for its turn in the outer template.
      log->push_back("presenter done");
    }
  };
  auto log = std::make_shared<Log>();
  runtime.SceneRoot().AddChild("Screen", [&](Node& screen) {
    screen.AddComponent<Presenter>().log = log;
    auto& after = screen.AddComponent<Recorder>();
    after.log = log;
    after.tag = "after";
  });
  EXPECT_EQ(*log, (Log{"presenter", "dialog:Awake", "dialog:OnEnable", "presenter done",
                       "after:Awake", "after:OnEnable"}));
}

TEST_F(Lifecycle, InactiveComponentsWaitForActivationToWakeAndStart) {
  auto log = std::make_shared<Log>();
  Node& node = runtime.SceneRoot().AddChild("Node");
  // Made inactive before the component is added, so no hook has run when the log is set.
  node.SetActive(false);
  auto& recorder = node.AddComponent<Recorder>();
  recorder.log = log;
  driver.Frames(3);
  EXPECT_TRUE(log->empty());
  EXPECT_FALSE(recorder.Started());
  node.SetActive(true);
  driver.Frame();
  EXPECT_EQ(*log, (Log{"c:Awake", "c:OnEnable", "c:Start", "c:Update"}));
  // A disabled component keeps its place but gets no frames.
  log->clear();
  recorder.SetEnabled(false);
  driver.Frame();
  // Enabling again does not repeat Awake, and no Update shows because no frame follows.
  recorder.SetEnabled(true);
  EXPECT_EQ(*log, (Log{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndALongStallIsCapped) {
  auto& recorder = runtime.SceneRoot().AddChild("Node").AddComponent<Recorder>();
  driver.Frame(0.0);  // Start
  // Fifty frames of 0.01 s make 0.5 s of game time; 25 steps from that means one per 0.02 s. At
  // that rate the 5 s stall below would take 250 steps without the cap.
  for (int i = 0; i < 50; ++i) driver.Frame(0.01);
  EXPECT_EQ(recorder.fixedSteps, 25);
  recorder.fixedSteps = 0;
  driver.Frame(5.0);
  EXPECT_EQ(recorder.fixedSteps, Runtime::kMaxFixedSteps);
  recorder.fixedSteps = 0;
  driver.Frame(0.02);
  EXPECT_EQ(recorder.fixedSteps, 1);  // the stall was dropped, not caught up later
}

TEST_F(Lifecycle, PauseAndQuitReachLiveComponentsOnce) {
  auto log = std::make_shared<Log>();
  auto& recorder = runtime.SceneRoot().AddChild("Node").AddComponent<Recorder>();
  recorder.log = log;
  log->clear();
  runtime.SetPaused(true);
  runtime.SetPaused(true);
  runtime.SetPaused(false);
  runtime.Quit();
  runtime.Quit();
  EXPECT_EQ(*log, (Log{"c:Pause", "c:Resume", "c:Quit"}));
  EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(Lifecycle, ScenesLoadByNameAtTheEndOfTheFrameAndKeptNodesSurvive) {
  auto log = std::make_shared<Log>();
  runtime.RegisterScene("First", [&](Node& root) {
    auto& r = root.AddChild("A").AddComponent<Recorder>();
    r.log = log;
    r.tag = "first";
  });
  runtime.RegisterScene("Second", [](Node& root) { root.AddChild("B"); });
  std::vector<std::string> loaded;
  auto subscription =
      runtime.SceneLoaded.Subscribe([&](const std::string& n) { loaded.push_back(n); });

  runtime.LoadScene("First");
  EXPECT_EQ(runtime.Find("A"), nullptr);  // not before the end of the frame
  driver.Frame();
  ASSERT_NE(runtime.Find("A"), nullptr);
  Node& kept = runtime.SceneRoot().AddChild("Kept");
  runtime.KeepAcrossScenes(kept);

  runtime.LoadScene("Nowhere");  // unknown: ignored
  runtime.LoadScene("Second");
  driver.Frame();
  EXPECT_EQ(runtime.Find("A"), nullptr);
  EXPECT_NE(runtime.Find("B"), nullptr);
  // Compares addresses: the same node must survive, not a new one of the same name.
  EXPECT_EQ(runtime.Find("Kept"), &kept);
  EXPECT_EQ(runtime.SceneName(), "Second");
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(log->back(), "first:OnDestroy");
}

TEST_F(Lifecycle, TheRuntimeOwnsTheRandomGeneratorAndTheClock) {
  VirtualClock other;
  Runtime a(RuntimeServices{other, nullptr, 99});
  Runtime b(RuntimeServices{other, nullptr, 99});
  // The draws alternate, so a single generator shared by both runtimes would hand them different
  // numbers from one sequence.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(a.GetRandom().Range(0, 1000), b.GetRandom().Range(0, 1000));
  // The time moves after the runtimes are built, so one that had copied the time at the start
  // would fall behind.
  other.Advance(3600);
  EXPECT_EQ(a.UtcNow(), other.UtcNow());
}

}  // namespace
}  // namespace Engine::Testing
