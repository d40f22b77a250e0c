#pragma once

#include "platform/scene/draw_list.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/sdl_handles.h"

namespace Engine {

// Keeps the last frame in a texture of the window's size, so that a frame in which little changed
// draws only the parts that did (see DamageTracker) before the texture goes to the window. Each
// part is drawn on a scratch texture and copied in, since drawing it can spill past it. The
// whole frame is drawn when the size changes, after Invalidate, and where the renderer has no
// such texture (then straight to the window, every frame).
class RetainedFrame {
 public:
  explicit RetainedFrame(DrawListRenderer& renderer) : renderer_(renderer) {}

  // Draws `list` on the window of `renderer`; the caller presents.
  void Draw(SDL_Renderer* renderer, const DrawList& list, Rgba background);
  // The kept frame may be gone (lost render targets, a new device): the next frame is whole. On a
  // new device the texture itself is made again.
  void Invalidate(bool deviceLost = false);

  // What the last frame drew; for tests and measurements.
  const FrameDamage& LastDamage() const { return lastDamage_; }

 private:
  bool EnsureTarget(SDL_Renderer* renderer, int width, int height);

  DrawListRenderer& renderer_;
  DamageTracker tracker_;
  TextureHandle target_;
  TextureHandle scratch_;
  int width_ = 0;
  int height_ = 0;
  bool unavailable_ = false;  // the renderer cannot draw into textures
  FrameDamage lastDamage_;
};

}  // namespace Engine
