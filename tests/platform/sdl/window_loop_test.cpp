/*
 * Runs the real WindowLoop, window and renderer against a fake frame source, using SDL's offscreen
 * video driver and software renderer. Each test gives the source an onFrame hook that acts by
 * frame number, calls Run until the source or a quit event ends it, and then examines what the
 * source recorded. The checks cover when the loop draws, how long it waits between frames, and
 * that queued input arrives before a frame begins. SDL takes its drivers from the environment, so
 * the variables are set before it starts.
 */
#include "platform/sdl/window_loop.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/sdl/sdl_system.h"

namespace Engine {
namespace {

// Records what the loop asks of it; `onFrame` runs at the start of each frame.
class FakeSource final : public FrameSource {
 public:
  void SetWindowSize(int pixelWidth, int pixelHeight) override {
    width = pixelWidth;
    height = pixelHeight;
  }
  void HandleInput(const InputEvent& event) override { inputs.push_back(event); }
  // The time is stored before onFrame runs, so elapsed.size() inside the hook is the number of the
  // current frame, counted from 1. The redraw flag is cleared before the hook, so setting it there
  // asks for a drawing of that one frame.
  void BeginFrame(double elapsedSeconds) override {
    elapsed.push_back(elapsedSeconds);
    redraw = false;
    if (onFrame) onFrame(*this);
  }
  bool NeedsRedraw() const override { return redraw; }
  const DrawList& BuildDrawList() override {
    ++draws;
    return list;
  }
  void EndFrame() override { ++ends; }
  void SetPaused(bool) override {}
  // Raises the same flag that a hook can set directly; the counter tells a quit that came from the
  // loop from one that the source chose itself.
  void Quit() override {
    ++quits;
    quitRequested = true;
  }
  bool QuitRequested() const override { return quitRequested; }
  double TargetFrameRate() const override { return rate; }
  bool WantsTextInput() const override { return false; }
  // Reads and clears the flag in one step, so one scene change is reported once and cannot keep
  // the loop running without pauses.
  bool TakeSceneChange() override { return std::exchange(sceneChanged, false); }

  std::function<void(FakeSource&)> onFrame;
  std::vector<double> elapsed;
  std::vector<InputEvent> inputs;
  DrawList list;
  int width = 0, height = 0, draws = 0, ends = 0, quits = 0;
  bool redraw = false;
  bool quitRequested = false;
  bool sceneChanged = false;
  double rate = 60;
};

// SDL_PushEvent copies the event into its queue, so the local may go out of scope at once.
void PushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// A window that draws nowhere, so that the loop runs without a display.
class WindowLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // NOLINTBEGIN(concurrency-mt-unsafe): SDL starts no thread before, and has none left after
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The software renderer needs no graphics hardware. Like the video driver, it must be chosen
    // before the window below is made.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // NOLINTEND(concurrency-mt-unsafe)
    sdl_.emplace(SdlSystem::Video::Required);
    window_.emplace(WindowOptions{320, 200, false, "Test"});
    renderer_.emplace(textures_);
    loop_.emplace(*window_, *renderer_, Rgba{0, 0, 0, 255});
  }
  void TearDown() override {
    // Taken down in the reverse order of building: the loop works on the window and the renderer,
    // and all of them need SDL still running.
    loop_.reset();
    renderer_.reset();
    window_.reset();
    sdl_.reset();
    for (const char* name :
         {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"})
      unsetenv(name);  // NOLINT(concurrency-mt-unsafe): SDL has no thread left
  }

  std::optional<SdlSystem> sdl_;
  std::optional<Window> window_;
  TextureStore textures_;
  std::optional<DrawListRenderer> renderer_;
  std::optional<WindowLoop> loop_;
  FakeSource source_;
};

TEST_F(WindowLoopTest, DrawsOnlyWhenSomethingChangedAndQuitsOnTheQuitEvent) {
  // Frame 5 asks for a drawing and frame 10 queues a quit; the frames between them change nothing
  // and must not be drawn.
  source_.onFrame = [](FakeSource& source) {
    const auto frame = source.elapsed.size();
    if (frame == 5) source.redraw = true;
    if (frame == 10) PushQuit();
  };
  loop_->Run(source_);

  // The source was never given a size by the test, so 320 by 200 can only have come from the loop.
  EXPECT_EQ(source_.width, 320);
  EXPECT_EQ(source_.height, 200);
  EXPECT_EQ(source_.draws, 2) << "the first frame paints the window, then only frame 5 changed";
  EXPECT_EQ(loop_->DrawnFrames(), 2);
  EXPECT_EQ(source_.quits, 1);
  EXPECT_EQ(source_.ends, static_cast<int>(source_.elapsed.size())) << "every frame is ended";
  // The quit is queued during frame 10 and is read only after that frame has begun, so at least
  // ten frames run.
  EXPECT_GE(source_.elapsed.size(), 10u);
  EXPECT_LE(source_.elapsed.size(), 12u) << "the frame after the quit event is the last";
}

TEST_F(WindowLoopTest, SleepsBetweenFramesAtTheTargetRate) {
  source_.rate = 50;
  source_.onFrame = [](FakeSource& source) {
    double total = 0;
    // Adds up the times the loop reported, so the test ends after 0.4 s by the loop's own account,
    // however many frames that took.
    for (double seconds : source.elapsed) total += seconds;
    if (total >= 0.4) source.quitRequested = true;
  };
  loop_->Run(source_);
  // 0.4 s at 50 frames a second is 20 frames; a busy loop would run hundreds. A loaded machine
  // may run fewer, never more.
  EXPECT_LE(source_.elapsed.size(), 24u);
  // The lower limit is far below 20 to tolerate a slow machine, yet still shows that the loop kept
  // going.
  EXPECT_GE(source_.elapsed.size(), 3u);
  EXPECT_EQ(source_.quits, 0) << "a source that quits by itself is not told to quit";
}

TEST_F(WindowLoopTest, AFrameThatChangedTheSceneIsFollowedAtOnce) {
  // At 2 frames a second the schedule would hold the second and third frames for 0.5 s each.
  source_.rate = 2;
  source_.onFrame = [](FakeSource& source) {
    const auto frame = source.elapsed.size();
    // The flag raised in frame 1 lets frame 2 start without waiting. Frame 2 raises nothing, so
    // frame 3 waits for the schedule again.
    if (frame == 1) source.sceneChanged = true;
    if (frame == 3) source.quitRequested = true;
  };
  loop_->Run(source_);
  // Fatal on purpose, because the checks below index the second and third entries.
  ASSERT_EQ(source_.elapsed.size(), 3u);
  // Index 1 is the time before frame 2. The limit of 0.25 s is half of the 0.5 s period, well
  // apart from both outcomes.
  EXPECT_LT(source_.elapsed[1], 0.25) << "the frame after the scene change ran at once";
  EXPECT_GT(source_.elapsed[2], 0.25) << "then the schedule holds again";
}

TEST_F(WindowLoopTest, InputReachesTheSourceBeforeTheFrame) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 12;
  press.button.y = 34;
  // Queued before Run, so the press is already waiting when the loop starts.
  SDL_PushEvent(&press);
  std::size_t inputsAtFirstFrame = 0;
  source_.onFrame = [&inputsAtFirstFrame](FakeSource& source) {
    // Only the first frame counts: input that arrived later would also be in the list by the end
    // of the run and would hide a wrong order.
    if (source.elapsed.size() == 1) inputsAtFirstFrame = source.inputs.size();
    PushQuit();
  };
  loop_->Run(source_);
  ASSERT_EQ(inputsAtFirstFrame, 1u);
  ASSERT_TRUE(std::holds_alternative<PointerDown>(source_.inputs[0]));
  EXPECT_FLOAT_EQ(std::get<PointerDown>(source_.inputs[0]).x, 12);
}

}  // namespace
}  // namespace Engine
