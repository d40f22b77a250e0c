/*
 * Opens the window and then a renderer on it, since SDL ties a renderer to an existing window, and
 * throws if either step fails. The size queries ask SDL each time instead of caching, so their
 * answers follow a resize.
 */
#include "platform/sdl/window.h"

#include <stdexcept>
#include <string>

#include "platform/base/log.h"

namespace Engine {

Window::Window(const WindowOptions& options) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, options.width, options.height, flags));
  if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());

  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!renderer_) {
    Log::Warning("Window: no hardware renderer ({}); drawing in software", SDL_GetError());
    // The window's own pixels then, not a GL texture standing in for them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer_) throw std::runtime_error(std::string("cannot draw: ") + SDL_GetError());
  // Covers fills and lines only; each texture carries its own blend mode.
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    Log::Info("Window: drawing with {}", info.name);
  }
}

PixelSize Window::DrawableSize() const {
  PixelSize size;
  SDL_GetRendererOutputSize(renderer_.get(), &size.width, &size.height);
  return size;
}

float Window::PixelsPerPoint() const {
  int points = 0;
  int ignored = 0;
  SDL_GetWindowSize(window_.get(), &points, &ignored);
  // Avoids dividing by zero, and treats one point as one pixel.
  if (points <= 0) return 1;
  // A drawable 2560 pixels wide in a window 1280 points wide gives 2.
  return static_cast<float>(DrawableSize().width) / static_cast<float>(points);
}

bool Window::Minimised() const {
  // Either flag alone is enough to count as minimised.
  return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

}  // namespace Engine
