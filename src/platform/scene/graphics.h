#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/draw_list.h"

namespace Engine {

// A texture as loaded for one display scale. `unitWidth` and `unitHeight` give its size in
// canvas units, whatever the scale it was loaded at.
struct Texture {
  TextureId id = kNoTexture;
  int pixelWidth = 0;
  int pixelHeight = 0;
  float unitWidth = 0;
  float unitHeight = 0;
};

// Title: Roboto Slab Bold (titles, ranks, scores); Body and BodyStrong: Inter Regular and SemiBold;
// Icons: Material Icons, addressed by code point.
enum class FontFace { Title, Body, BodyStrong, Icons };

struct FontMetrics {
  float ascent = 0;      // pixels above the baseline
  float descent = 0;     // pixels below the baseline, positive
  float lineHeight = 0;  // pixels from one baseline to the next
};

// What the scene needs of the drawing backend: images by resource path, and text drawn and
// measured in pixels. The scene lays text out (wrapping, shrinking, ellipsis) by measuring; the
// backend only draws single lines. Calls are cheap after the first: the backend caches.
class Graphics {
 public:
  virtual ~Graphics() = default;

  // A packaged image ("Cards/AS", without extension) reduced once to `pixelsPerUnit`; none when
  // the resource is missing or unreadable, which is logged once with its path.
  virtual std::optional<Texture> LoadImage(std::string_view resourcePath, float pixelsPerUnit) = 0;
  // The packaged images directly inside a resource folder ("Sprites/Sparkle"): the frames of a
  // sheet kept as a folder. Resource paths in name order; empty when there are none.
  virtual std::vector<std::string> ImagesIn(std::string_view /*folder*/) { return {}; }

  virtual FontMetrics Metrics(FontFace face, float pixelSize) = 0;
  // The advance width of one line of UTF-8 text, in pixels.
  virtual float MeasureText(FontFace face, float pixelSize, std::string_view utf8) = 0;
  // One line of UTF-8 text drawn in white, so that a vertex colour tints it. Its unit size is its
  // pixel size: the caller scales.
  virtual Texture RenderText(FontFace face, float pixelSize, std::string_view utf8) = 0;
};

}  // namespace Engine
