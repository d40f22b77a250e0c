#pragma once

#include "platform/scene/component.h"
#include "platform/scene/draw_list.h"
#include "platform/scene/geometry.h"
#include "platform/scene/graphics.h"

namespace Engine {

// Draws in window pixels in front of every canvas.
class OverlayPainter {
 public:
  OverlayPainter(DrawList& list, Vec2 screenSize) : list_(list), screen_(screenSize) {}

  Vec2 ScreenSize() const { return screen_; }
  // A rectangle in window pixels (y down), textured or flat.
  void Fill(Rect pixels, Rgba color, TextureId texture = kNoTexture);

 private:
  DrawList& list_;
  Vec2 screen_;
};

// A component that paints in the full-screen pass drawn in front of everything (the scene fade).
// It is painted while it is active and enabled; it asks for redraws itself while it changes.
class Overlay : public Component {
 public:
  virtual void Paint(OverlayPainter& painter) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
