#pragma once

#include "platform/scene/graphics.h"
#include "platform/sdl/frame_source.h"

// The felt the window opens on: the packaged backdrop scaled to cover the window, over a felt
// gradient that shows while the picture loads or when it is missing. It stands in for the scene
// until the engine's runtime drives the window.
class BackdropView final : public Engine::FrameSource {
 public:
  static constexpr const char* kBackdropPath = "Backdrops/Felt";

  explicit BackdropView(Engine::Graphics& graphics) : graphics_(graphics) {}

  void SetWindowSize(int pixelWidth, int pixelHeight) override;
  void HandleInput(const Engine::InputEvent&) override {}
  void BeginFrame(double) override {}
  bool NeedsRedraw() const override { return changed_; }
  const Engine::DrawList& BuildDrawList() override;
  void EndFrame() override {}
  void SetPaused(bool) override {}
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  double TargetFrameRate() const override { return 30; }
  bool WantsTextInput() const override { return false; }

 private:
  Engine::Graphics& graphics_;
  Engine::DrawList list_;
  int width_ = 0;
  int height_ = 0;
  bool changed_ = true;
  bool quit_ = false;
};
