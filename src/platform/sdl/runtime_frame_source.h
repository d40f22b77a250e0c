/*
 * Passes the window loop's calls straight on to the runtime and adds one thing, a flag raised when
 * a scene loads and lowered when it is read. The runtime is held by reference, so it has to
 * outlive this object.
 */
#pragma once

#include <string>
#include <utility>

#include "platform/scene/runtime.h"
#include "platform/sdl/frame_source.h"

namespace Engine {

// The engine's runtime as the window loop drives it.
class RuntimeFrameSource final : public FrameSource {
 public:
  explicit RuntimeFrameSource(Runtime& runtime)
      : runtime_(runtime),
        sceneLoaded_(
            runtime.SceneLoaded.Subscribe([this](const std::string&) { sceneChanged_ = true; })) {}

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
  // Reads and clears in one step: two loads before a call still give a single true, and the next
  // call gives false unless another scene has loaded.
  bool TakeSceneChange() override { return std::exchange(sceneChanged_, false); }

 private:
  Runtime& runtime_;
  // Declared before the subscription, so the flag is already set to false when the handler that
  // writes it is registered.
  bool sceneChanged_ = false;
  Subscription sceneLoaded_;
};

}  // namespace Engine
