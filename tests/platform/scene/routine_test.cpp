/*
 * Checks when coroutines started on a component run, wait and end. The sequencer's routines and
 * its Update write to one log, so their order within a frame can be compared. Starting a routine
 * runs it to its first wait; after that the runtime resumes it as frames pass, until it finishes
 * or is stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene_fixture.h"

namespace Engine::Testing {
namespace {

class Sequencer : public Component {
 public:
  std::vector<std::string> log;
  RoutineId self = 0;

  // The name is taken by value because the coroutine keeps its own copy across waits; a reference
  // to the caller's temporary string would dangle after the first one.
  Routine Timed(std::string name, double seconds) {
    log.push_back(name + ":begin");
    co_await Seconds(seconds);
    log.push_back(name + ":end");
  }
  Routine Frames(std::string name) {
    log.push_back(name + ":0");
    co_await NextFrame();
    log.push_back(name + ":1");
    co_await EndOfFrame();
    log.push_back(name + ":eof");
  }
  Routine StopsItself() {
    log.push_back("stopping");
    // The running routine is among those stopped, but its code goes on until it next suspends; it
    // is just not resumed from there.
    StopAllRoutines();
    log.push_back("runs on to its wait");
    co_await NextFrame();
    log.push_back("never");
  }
  Routine Forever(std::string name) {
    while (true) {
      co_await NextFrame();
      log.push_back(name);
    }
  }

 protected:
  void Update() override { log.push_back("update"); }
};

class Routines : public SceneTest {
 protected:
  // Declaration order matters: the node needs the base class's runtime, and the sequencer below
  // needs the node.
  Node& node = runtime.SceneRoot().AddChild("Node");
  Sequencer& s = node.AddComponent<Sequencer>();
};

TEST_F(Routines, RunAtOnceToTheirFirstWaitAndResumeAfterUpdateInStartOrder) {
  driver.Frame();
  s.log.clear();
  s.StartRoutine(s.Frames("a"));
  s.StartRoutine(s.Frames("b"));
  EXPECT_EQ(s.log, (std::vector<std::string>{"a:0", "b:0"}));
  s.log.clear();
  // The two halves of a frame are called separately, so the log can be read before the
  // end-of-frame waits resume.
  runtime.BeginFrame(0.016);
  EXPECT_EQ(s.log, (std::vector<std::string>{"update", "a:1", "b:1"}));
  runtime.EndFrame();
  EXPECT_EQ(s.log.back(), "b:eof");
}

TEST_F(Routines, TimedWaitsFollowGameTime) {
  s.StartRoutine(s.Timed("t", 0.3));
  auto ended = [&] { return std::count(s.log.begin(), s.log.end(), "t:end"); };
  driver.Advance(0.25);
  EXPECT_EQ(ended(), 0);
  driver.Advance(0.06);
  EXPECT_EQ(ended(), 1);
}

TEST_F(Routines, StopOneStopAllAndDeactivationEndThem) {
  RoutineId a = s.StartRoutine(s.Forever("a"));
  s.StartRoutine(s.Forever("b"));
  driver.Frame();
  s.StopRoutine(a);
  s.log.clear();
  driver.Frame();
  EXPECT_EQ(s.log, (std::vector<std::string>{"update", "b"}));
  node.SetActive(false);
  // Deactivation ends routines rather than pausing them.
  EXPECT_EQ(runtime.GetRoutines().Count(&s), 0u);
  node.SetActive(true);
  EXPECT_EQ(s.StartRoutine(s.Forever("c")) != 0, true);
  s.StopAllRoutines();
  EXPECT_EQ(runtime.GetRoutines().Count(&s), 0u);
  // Not on an inactive node.
  node.SetActive(false);
  EXPECT_EQ(s.StartRoutine(s.Forever("d")), 0u);
}

TEST_F(Routines, ARoutineThatStopsItselfRunsOnToItsNextWaitOnly) {
  s.StartRoutine(s.StopsItself());
  driver.Frames(2);
  EXPECT_EQ(s.log.front(), "stopping");
  EXPECT_EQ(s.log[1], "runs on to its wait");
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "never"), 0);
}

TEST_F(Routines, AnEndOfFrameWaitStartedDuringTheEndOfAFrameWaitsForTheNextOne) {
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): none; a false report
  struct Chained : Component {
    int ends = 0;
    Routine Twice() {
      co_await EndOfFrame();
      ++ends;
      // This wait begins while end-of-frame waits are being resumed. If it were served in the same
      // pass, one frame would count two ends.
      co_await EndOfFrame();
      ++ends;
    }
  };
  auto& c = node.AddComponent<Chained>();
  c.StartRoutine(c.Twice());
  driver.Frame();
  EXPECT_EQ(c.ends, 1);
  driver.Frame();
  EXPECT_EQ(c.ends, 2);
}

}  // namespace
}  // namespace Engine::Testing
