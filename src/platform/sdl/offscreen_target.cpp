/*
 * Pairs a 32-bit RGBA surface with a software renderer that draws into it, so that single pixels
 * and PNG files are read from the surface's own memory.
 */
#include "platform/sdl/offscreen_target.h"

#include <SDL_image.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/base/log.h"

namespace Engine {

OffscreenTarget::OffscreenTarget(int pixelWidth, int pixelHeight)
    : surface_(
          SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32)) {
  if (!surface_) throw std::runtime_error(std::string("Offscreen surface: ") + SDL_GetError());
  // The renderer draws into the surface and must go first; declaring surface_ before renderer_
  // gives that order.
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) throw std::runtime_error(std::string("Software renderer: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

Rgba OffscreenTarget::PixelAt(int x, int y) const {
  // Positions outside the picture read as transparent black.
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  Rgba pixel;
  // SDL_PIXELFORMAT_RGBA32 stores bytes as R, G, B, A on any machine, so Rgba has to keep that
  // four-byte layout.
  std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
  return pixel;
}

bool OffscreenTarget::WritePng(const std::filesystem::path& path) const {
  if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
    Log::Error("Offscreen: cannot write {}: {}", path.string(), SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace Engine
