/*
 * Loads a picture, converts it to 32-bit RGBA and shrinks it to the wanted scale, either on the
 * caller's thread or ahead of time on a worker. Start files the running work under its path and
 * Take collects it. Scales travel as whole-number keys, so work started for one scale is handed
 * out only for a request that rounds to the same key. The pending map has no lock: workers leave
 * it alone, and Start and Take must not run at the same time.
 */
#include "platform/sdl/image_prefetch.h"

#include <SDL_image.h>

// The one place that reduces pictures holds the resizer.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image_resize.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kScaleSteps = 32;
}  // namespace

int ImageScaleKey(float pixelsPerUnit) {
  // A scale of 1.5 gives exactly 48, while 1.51 gives 48.32 and goes up to 49, which stands for
  // 1.53125. The small amount taken off stops float error just above a whole step from costing a
  // further step.
  return std::max(1, static_cast<int>(std::ceil(pixelsPerUnit * kScaleSteps - 1e-3f)));
}

float ImageScaleOfKey(int scaleKey) {
  return static_cast<float>(scaleKey) / kScaleSteps;
}

PreparedImage PrepareImage(const Resources& resources, std::string_view resourcePath,
                           float bakedScale, float pixelsPerUnit) {
  PreparedImage result;
  const auto file = resources.Find(resourcePath, ResourceKind::Image);
  if (!file) {
    result.error = "no such image";
    return result;
  }
  SurfaceHandle loaded(IMG_Load(file->c_str()));
  if (!loaded) {
    result.error = SDL_GetError();
    return result;
  }
  SurfaceHandle source(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!source) {
    result.error = SDL_GetError();
    return result;
  }
  // Unit sizes come from the full-size art, so they stay the same at each scale. Art 200 pixels
  // wide baked at 2 is 100 units: at 1.5 pixels per unit it shrinks to 150, and at 3 the 300 is
  // held to 200.
  result.unitWidth = static_cast<float>(source->w) / bakedScale;
  result.unitHeight = static_cast<float>(source->h) / bakedScale;
  const int width =
      std::clamp(static_cast<int>(std::lround(result.unitWidth * pixelsPerUnit)), 1, source->w);
  const int height =
      std::clamp(static_cast<int>(std::lround(result.unitHeight * pixelsPerUnit)), 1, source->h);
  if (width == source->w && height == source->h) {
    result.pixels = std::move(source);
    return result;
  }
  SurfaceHandle reduced(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!reduced) {
    result.error = SDL_GetError();
    return result;
  }
  SDL_LockSurface(source.get());
  SDL_LockSurface(reduced.get());
  // Rows are stepped by pitch because surfaces may pad them. The 4 and 3 mean four channels with
  // alpha last, so transparent pixels do not bleed their colour into the edges.
  stbir_resize_uint8_srgb(static_cast<const unsigned char*>(source->pixels), source->w, source->h,
                          source->pitch, static_cast<unsigned char*>(reduced->pixels), width,
                          height, reduced->pitch, 4, 3, 0);
  SDL_UnlockSurface(reduced.get());
  SDL_UnlockSurface(source.get());
  result.pixels = std::move(reduced);
  return result;
}

void ImagePrefetch::Start(std::string resourcePath, float bakedScale, float pixelsPerUnit) {
  // Written as a negation so that NaN is refused too. A path already pending keeps its first
  // scale.
  if (!(pixelsPerUnit > 0) || pending_.contains(resourcePath)) return;
  const int key = ImageScaleKey(pixelsPerUnit);
  // The worker reads resources_ through this. The futures are declared after resources_, so they
  // are destroyed first and wait for their workers.
  auto work = std::async(std::launch::async, [this, path = resourcePath, bakedScale, key] {
    PreparedImage prepared = PrepareImage(resources_, path, bakedScale, ImageScaleOfKey(key));
    // SDL frees its per-thread data (such as the error text) only on threads it made.
    SDL_TLSCleanup();
    return prepared;
  });
  pending_.emplace(std::move(resourcePath), std::pair{key, std::move(work)});
}

std::optional<PreparedImage> ImagePrefetch::Take(std::string_view resourcePath, int scaleKey) {
  auto found = pending_.find(resourcePath);
  if (found == pending_.end()) return std::nullopt;
  auto [key, work] = std::move(found->second);
  pending_.erase(found);
  if (key != scaleKey) {
    // A future from std::async blocks in its destructor until the work ends, so it is kept rather
    // than let go here.
    dropped_.push_back(std::move(work));
    return std::nullopt;
  }
  return work.get();
}

}  // namespace Engine
