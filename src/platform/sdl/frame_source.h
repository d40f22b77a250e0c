#pragma once

#include "platform/scene/draw_list.h"
#include "platform/scene/input_events.h"

namespace Engine {

// What the window loop drives each frame: the engine's runtime, or anything shaped like it.
class FrameSource {
 public:
  virtual ~FrameSource() = default;

  virtual void SetWindowSize(int pixelWidth, int pixelHeight) = 0;
  virtual void HandleInput(const InputEvent& event) = 0;
  virtual void BeginFrame(double elapsedSeconds) = 0;
  // Something visible changed since the last draw.
  virtual bool NeedsRedraw() const = 0;
  virtual const DrawList& BuildDrawList() = 0;
  virtual void EndFrame() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual double TargetFrameRate() const = 0;
  // Typed text is wanted (a text field has the focus): the window turns text input and the
  // desktop's input method on while this holds.
  virtual bool WantsTextInput() const = 0;
  // The frame just ended replaced the scene: the next frame should run at once rather than on
  // the schedule, so the new scene shows without waiting a frame interval. Asked once a frame.
  virtual bool TakeSceneChange() { return false; }
};

}  // namespace Engine
