#pragma once

#include <string>

#include "platform/sdl/sdl_handles.h"

namespace Engine {

struct WindowOptions {
  int width = 1280;  // in window coordinates; the drawable may hold more pixels
  int height = 720;
  bool fullscreen = false;
  std::string title = "Tallowen";
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

// A resizable window, sharp on dense screens, with a hardware renderer where there is one and
// SDL's software renderer otherwise.
class Window {
 public:
  // Throws std::runtime_error when neither the window nor any renderer can be made.
  explicit Window(const WindowOptions& options);

  SDL_Window* Handle() const { return window_.get(); }
  SDL_Renderer* Renderer() const { return renderer_.get(); }

  // The size to draw at, in pixels.
  PixelSize DrawableSize() const;
  // Drawable pixels per window coordinate: above 1 on dense screens.
  float PixelsPerPoint() const;
  bool Minimised() const;

  void Present() { SDL_RenderPresent(renderer_.get()); }

 private:
  WindowHandle window_;
  RendererHandle renderer_;
};

}  // namespace Engine
