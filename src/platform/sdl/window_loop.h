#pragma once

#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/frame_source.h"
#include "platform/sdl/input_translator.h"
#include "platform/sdl/retained_frame.h"
#include "platform/sdl/window.h"

namespace Engine {

// The program's main loop: sleeps in SDL_WaitEventTimeout until the next frame is due or an event
// comes, feeds input, runs one frame at the source's target rate, and draws only when the source
// says something changed or the window needs repainting. The last frame is kept, so that a frame
// in which little changed draws only what did.
//
// A minimised or hidden window pauses the source, as a phone app is paused when it goes to the
// background; it resumes when the window shows again. Losing the focus does not pause: the window
// is still in sight, so the game goes on. While paused, frames still run (timers and the network
// keep going) but nothing is drawn.
//
// Closing the window, SIGINT and SIGTERM arrive as SDL's quit event: the source is told to quit,
// finishes that frame, and the loop returns.
class WindowLoop {
 public:
  WindowLoop(Window& window, DrawListRenderer& renderer, Rgba background);

  void Run(FrameSource& source);

  // Frames drawn so far; for measurements.
  long DrawnFrames() const { return drawnFrames_; }
  // What the last frame drew again; for measurements.
  const FrameDamage& LastDamage() const { return frame_.LastDamage(); }

 private:
  void Handle(const SDL_Event& event, FrameSource& source);
  void UpdateSize(FrameSource& source);
  void UpdatePaused(FrameSource& source);
  void UpdateTextInput(const FrameSource& source);

  Window& window_;
  RetainedFrame frame_;
  Rgba background_;
  InputTranslator input_;
  bool repaint_ = true;
  bool paused_ = false;
  bool quitting_ = false;
  bool textInput_ = true;  // SDL starts with text input on
  long drawnFrames_ = 0;
};

}  // namespace Engine
