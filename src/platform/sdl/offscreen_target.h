#pragma once

#include <filesystem>

#include "platform/scene/draw_list.h"
#include "platform/sdl/sdl_handles.h"

namespace Engine {

// A picture in memory drawn by SDL's software renderer: what the test driver and the screen
// script draw into when asked for a picture. Needs no display.
class OffscreenTarget {
 public:
  // Throws std::runtime_error when SDL cannot make the surface or its renderer.
  OffscreenTarget(int pixelWidth, int pixelHeight);

  SDL_Renderer* Renderer() const { return renderer_.get(); }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Rgba PixelAt(int x, int y) const;
  // Writes the picture as a PNG; false (logged) when it cannot.
  bool WritePng(const std::filesystem::path& path) const;

 private:
  SurfaceHandle surface_;
  RendererHandle renderer_;
};

}  // namespace Engine
