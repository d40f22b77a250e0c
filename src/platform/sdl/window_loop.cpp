/*
 * Each pass of Run waits for events until a frame is due, passes them to Handle, then calls
 * BeginFrame, draws if needed, and calls EndFrame. The Update methods run once before the first
 * pass, so the source, the input translator and SDL start from the window's real state. Events
 * don't draw: they set repaint_, which stays set until a frame is presented.
 */
#include "platform/sdl/window_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/base/log.h"

namespace Engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string ReadClipboard() {
  if (SDL_HasClipboardText() != SDL_TRUE) return {};
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string copy(text);
  // SDL allocated this text, so SDL must free it, after the copy is made.
  SDL_free(text);
  return copy;
}

}  // namespace

WindowLoop::WindowLoop(Window& window, DrawListRenderer& renderer, Rgba background)
    : window_(window), frame_(renderer), background_(background), input_(ReadClipboard) {}

void WindowLoop::UpdateSize(FrameSource& source) {
  const PixelSize size = window_.DrawableSize();
  input_.SetScale(window_.PixelsPerPoint(), size.width, size.height);
  source.SetWindowSize(size.width, size.height);
  frame_.Invalidate();
  repaint_ = true;
}

void WindowLoop::UpdatePaused(FrameSource& source) {
  const bool paused = window_.Minimised();
  // Several window events can report one change; the source hears of it once.
  if (paused == paused_) return;
  paused_ = paused;
  Log::Info("Window: {}", paused ? "paused in the background" : "resumed");
  source.SetPaused(paused);
  repaint_ = true;
}

void WindowLoop::UpdateTextInput(const FrameSource& source) {
  const bool wanted = source.WantsTextInput();
  if (wanted == textInput_) return;
  textInput_ = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void WindowLoop::Handle(const SDL_Event& event, FrameSource& source) {
  switch (event.type) {
    case SDL_QUIT:
      // A repeated quit event does not call Quit again.
      if (!quitting_) source.Quit();
      quitting_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateSize(source);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The kept frame still holds the picture: copying it over the window repaints it.
          repaint_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          UpdatePaused(source);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      frame_.Invalidate(event.type == SDL_RENDER_DEVICE_RESET);
      repaint_ = true;
      break;
    default:
      break;
  }
  // Window and render-reset events reach the translator too; only SDL_QUIT returns earlier.
  if (auto input = input_.Translate(event)) source.HandleInput(*input);
}

void WindowLoop::Run(FrameSource& source) {
  UpdateSize(source);
  UpdatePaused(source);
  UpdateTextInput(source);
  SteadyClock::time_point last = SteadyClock::now();
  SteadyClock::time_point next = last;
  while (true) {
    // The lower bound also keeps a rate of 0 from dividing by zero: it gives one frame a second.
    const double rate = std::clamp(source.TargetFrameRate(), 1.0, 240.0);
    const auto interval = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(1.0 / rate));

    const auto wait = std::chrono::duration<double, std::milli>(next - SteadyClock::now());
    // Rounding up matters: 0.4 ms left waits 1 ms, where truncating to 0 would spin until the
    // frame is due. A late frame gives a negative wait, which becomes 0.
    const int timeout = std::max(0, static_cast<int>(std::ceil(wait.count())));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) != 0) {
      Handle(event, source);
      while (SDL_PollEvent(&event) != 0) Handle(event, source);
    }

    const SteadyClock::time_point now = SteadyClock::now();
    // Input alone does not bring a frame forward, but quitting does.
    if (now < next && !quitting_) continue;
    source.BeginFrame(std::chrono::duration<double>(now - last).count());
    last = now;
    // While paused, repaint_ is kept, so the first frame after resuming draws.
    if (!paused_ && (repaint_ || source.NeedsRedraw())) {
      frame_.Draw(window_.Renderer(), source.BuildDrawList(), background_);
      window_.Present();
      repaint_ = false;
      ++drawnFrames_;
    }
    source.EndFrame();
    UpdateTextInput(source);
    if (quitting_ || source.QuitRequested()) break;
    if (source.TakeSceneChange()) {
      // The new scene's first frame runs without waiting out the interval.
      next = SteadyClock::now();
      continue;
    }
    // A late frame moves the schedule on rather than running frames to catch up.
    next += interval;
    // At 50 frames a second, a frame 70 ms late would leave next 50 ms behind; it becomes now plus
    // 20 ms.
    if (next <= now) next = now + interval;
  }
}

}  // namespace Engine
