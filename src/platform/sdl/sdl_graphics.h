#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/base/resources.h"
#include "platform/scene/graphics.h"
#include "platform/sdl/image_prefetch.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/texture_store.h"

namespace Engine {

// Graphics on SDL: baked PNGs reduced once to the scale asked, and text through SDL_ttf.
//
// Baked art holds 2 pixels per canvas unit, backdrops (anything under a Backdrops/ folder) 1.
// A picture is kept at no more than two scales at once (a resized window moves to a new one);
// pictures and lines obey one rule: what no recent frame drew or asked for may be released, so a
// texture stays valid while it is drawn or asked for in every frame.
// Line textures are cached up to a bound; past it, the lines that no frame drew or asked for
// longest are released. Ask for a texture again when building a frame rather than keeping its id.
class SdlGraphics final : public Graphics {
 public:
  static constexpr std::size_t kDefaultLineCacheLimit = 512;
  static constexpr std::size_t kScalesPerImage = 2;

  // `renderer`, `textures` and `prefetch` outlive this object. Pictures that `prefetch` has
  // prepared at the scale asked are taken from it rather than decoded again.
  SdlGraphics(SDL_Renderer* renderer, TextureStore& textures, Resources resources,
              std::size_t lineCacheLimit = kDefaultLineCacheLimit,
              ImagePrefetch* prefetch = nullptr);
  ~SdlGraphics() override;
  SdlGraphics(const SdlGraphics&) = delete;
  SdlGraphics& operator=(const SdlGraphics&) = delete;

  std::optional<Texture> LoadImage(std::string_view resourcePath, float pixelsPerUnit) override;
  std::vector<std::string> ImagesIn(std::string_view folder) override;
  FontMetrics Metrics(FontFace face, float pixelSize) override;
  float MeasureText(FontFace face, float pixelSize, std::string_view utf8) override;
  Texture RenderText(FontFace face, float pixelSize, std::string_view utf8) override;

  std::size_t CachedLineCount() const { return lines_.size(); }

  // The resource path of each face's font file.
  static std::string_view FontPath(FontFace face);
  // Pixels per canvas unit at which a resource was baked.
  static float BakedScale(std::string_view resourcePath);

 private:
  struct FontKey {
    FontFace face;
    int size;
    auto operator<=>(const FontKey&) const = default;
  };
  struct LineKey {
    FontFace face;
    int size;
    std::string text;
    auto operator<=>(const LineKey&) const = default;
  };

  TTF_Font* Font(FontFace face, float pixelSize);
  std::optional<Texture> MakeImage(std::string_view resourcePath, int scaleKey);
  void TrimLines();
  void TrimScales(std::string_view resourcePath);
  void ReportMissing(std::string_view resourcePath, std::string_view reason);

  SDL_Renderer* renderer_;
  TextureStore& textures_;
  Resources resources_;
  std::size_t lineCacheLimit_;
  ImagePrefetch* prefetch_;
  std::map<std::pair<std::string, int>, Texture, std::less<>> images_;
  std::map<FontKey, FontHandle> fonts_;
  std::map<LineKey, Texture> lines_;
  std::set<std::string, std::less<>> missing_;
};

}  // namespace Engine
