#pragma once

#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/resources.h"
#include "platform/sdl/sdl_handles.h"

namespace Engine {

// A baked picture decoded and reduced to one scale, ready to become a texture; or why it could
// not be. Making one needs no renderer, so it may run on any thread once SDL_image is set up.
struct PreparedImage {
  SurfaceHandle pixels;
  float unitWidth = 0;
  float unitHeight = 0;
  std::string error;
};

// Scales go up to the next 1/32 of a pixel per unit, so that a window being resized reuses its
// pictures rather than reducing them again every frame. The key counts in those steps.
int ImageScaleKey(float pixelsPerUnit);
float ImageScaleOfKey(int scaleKey);

// Decodes `resourcePath` and reduces it to `pixelsPerUnit`: art is only ever reduced, a larger
// scale keeps the baked pixels.
PreparedImage PrepareImage(const Resources& resources, std::string_view resourcePath,
                           float bakedScale, float pixelsPerUnit);

// Pictures prepared on worker threads before anything draws them, such as the first scene's
// backdrop while the window opens.
class ImagePrefetch {
 public:
  explicit ImagePrefetch(Resources resources) : resources_(std::move(resources)) {}
  // Waits for the workers still running.
  ~ImagePrefetch() = default;
  ImagePrefetch(const ImagePrefetch&) = delete;
  ImagePrefetch& operator=(const ImagePrefetch&) = delete;

  void Start(std::string resourcePath, float bakedScale, float pixelsPerUnit);
  // The picture prepared for this path at this scale key, waiting for its worker; once only.
  // A picture asked for at another scale is dropped, as nothing will ask for it again.
  std::optional<PreparedImage> Take(std::string_view resourcePath, int scaleKey);

 private:
  Resources resources_;
  std::map<std::string, std::pair<int, std::future<PreparedImage>>, std::less<>> pending_;
  // Work asked for at another scale finishes here rather than holding up a frame.
  std::vector<std::future<PreparedImage>> dropped_;
};

}  // namespace Engine
