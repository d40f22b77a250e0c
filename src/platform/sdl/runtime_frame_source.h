#pragma once

#include "platform/scene/runtime.h"
#include "platform/sdl/frame_source.h"

namespace Engine {

// The engine's runtime as the window loop drives it.
class RuntimeFrameSource final : public FrameSource {
 public:
  explicit RuntimeFrameSource(Runtime& runtime) : runtime_(runtime) {}

  void SetWindowSize(int pixelWidth, int pixelHeight) override {
    runtime_.SetWindowSize(pixelWidth, pixelHeight);
  }
  void HandleInput(const InputEvent& event) override { runtime_.HandleInput(event); }
  void BeginFrame(double elapsedSeconds) override { runtime_.BeginFrame(elapsedSeconds); }
  bool NeedsRedraw() const override { return runtime_.NeedsRedraw(); }
  const DrawList& BuildDrawList() override { return runtime_.BuildDrawList(); }
  void EndFrame() override { runtime_.EndFrame(); }
  void SetPaused(bool paused) override { runtime_.SetPaused(paused); }
  void Quit() override { runtime_.Quit(); }
  bool QuitRequested() const override { return runtime_.QuitRequested(); }
  double TargetFrameRate() const override { return runtime_.TargetFrameRate(); }
  bool WantsTextInput() const override { return runtime_.WantsTextInput(); }

 private:
  Runtime& runtime_;
};

}  // namespace Engine
