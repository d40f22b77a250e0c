/*
 * Draws each frame into a kept texture and then copies that texture whole to the window. The
 * tracker says which areas differ from the frame before, which holds only while the texture really
 * contains that frame. So each path that replaces, loses or bypasses the texture also resets the
 * tracker. When no texture can be had, the list is drawn straight to the window.
 */
#include "platform/sdl/retained_frame.h"

#include "platform/base/log.h"

namespace Engine {

namespace {

// The window's own format where it has one, so that blending rounds as it does on the window.
Uint32 TargetFormat(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  // A renderer made on a surface has no window, so it takes the fallback format.
  const Uint32 format = window != nullptr ? SDL_GetWindowPixelFormat(window) : 0;
  return format != 0 ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

}  // namespace

bool RetainedFrame::EnsureTarget(SDL_Renderer* renderer, int width, int height) {
  // Lack of support is remembered, so it is logged once and not asked again. Failure to create the
  // textures is not remembered, and the next frame tries again.
  if (unavailable_) return false;
  if (target_ && scratch_ && width == width_ && height == height_) return true;
  // The old textures go before the new ones are made, so both sizes never take up memory together.
  target_.reset();
  scratch_.reset();
  tracker_.Reset();
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
    Log::Info("RetainedFrame: the renderer cannot draw into textures; every frame drawn whole");
    unavailable_ = true;
    return false;
  }
  const Uint32 format = TargetFormat(renderer);
  target_.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height));
  scratch_.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!target_ || !scratch_) {
    Log::Warning("RetainedFrame: no {}x{} textures to keep frames in ({}); drawing them whole",
                 width, height, SDL_GetError());
    target_.reset();
    scratch_.reset();
    return false;
  }
  // Copied over the window as it stands, never blended with what the window held.
  SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
  // Without blending, an area copied to the target replaces the old pixels, even where the new
  // ones are translucent.
  SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_NONE);
  width_ = width;
  height_ = height;
  return true;
}

void RetainedFrame::Draw(SDL_Renderer* renderer, const DrawList& list, Rgba background) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  if (!EnsureTarget(renderer, width, height) || SDL_SetRenderTarget(renderer, target_.get()) != 0) {
    // The kept texture misses this frame, so later differences could not be measured against it.
    tracker_.Reset();
    renderer_.Draw(renderer, list, background);
    lastDamage_ = {};
    return;
  }
  lastDamage_ = tracker_.Next(list, width, height);
  if (lastDamage_.full) {
    renderer_.Draw(renderer, list, background);
  } else {
    renderer_.KeepTextures(list);
    for (const PixelRect& area : lastDamage_.areas) {
      SDL_SetRenderTarget(renderer, scratch_.get());
      renderer_.DrawArea(renderer, list, background, area);
      SDL_SetRenderTarget(renderer, target_.get());
      // Both textures have the window's size, so one rectangle serves as source and destination,
      // and what spilled outside it stays behind on the scratch texture.
      const SDL_Rect rect{area.x, area.y, area.width, area.height};
      SDL_RenderCopy(renderer, scratch_.get(), &rect, &rect);
    }
  }
  // The window must be the target again before the copy, and stays so for the caller to present.
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderCopy(renderer, target_.get(), nullptr, nullptr);
}

void RetainedFrame::Invalidate(bool deviceLost) {
  tracker_.Reset();
  if (deviceLost) {
    target_.reset();
    scratch_.reset();
  }
}

}  // namespace Engine
