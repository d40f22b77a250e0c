/*
 * Hands out images, fonts and rendered lines of text from caches, making each on first request.
 * The textures live in the shared store, while images_ and lines_ keep just their ids and sizes,
 * so an eviction has to remove the entry from both places. Trimming goes by the store's record of
 * last use, which is why a cache hit reports itself with Use. A font or image that fails is noted
 * in missing_ by path, which stops both further attempts and repeated log lines.
 */
#include "platform/sdl/sdl_graphics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/base/log.h"

namespace Engine {

namespace {

int FontSize(float pixelSize) {
  // Font and RenderText both round through here, so 15.6 and 16.2 share one open font and one
  // cached line. SDL_ttf takes whole sizes, and the floor of 1 keeps tiny text from asking for
  // size 0.
  return std::max(1, static_cast<int>(std::lround(pixelSize)));
}

// Text in white, so that vertex colours tint it.
constexpr SDL_Color kWhite{255, 255, 255, 255};

}  // namespace

SdlGraphics::SdlGraphics(SDL_Renderer* renderer, TextureStore& textures, Resources resources,
                         std::size_t lineCacheLimit, ImagePrefetch* prefetch)
    : renderer_(renderer),
      textures_(textures),
      resources_(std::move(resources)),
      lineCacheLimit_(lineCacheLimit),
      prefetch_(prefetch) {}

SdlGraphics::~SdlGraphics() {
  // The store outlives these caches and would otherwise go on holding their textures.
  for (const auto& [key, texture] : images_) textures_.Remove(texture.id);
  for (const auto& [key, texture] : lines_) textures_.Remove(texture.id);
}

std::string_view SdlGraphics::FontPath(FontFace face) {
  switch (face) {
    case FontFace::Title:
      return "Fonts/RobotoSlab-Bold.otf";
    case FontFace::Body:
      return "Fonts/Inter-Regular.otf";
    case FontFace::BodyStrong:
      return "Fonts/Inter-SemiBold.otf";
    case FontFace::Icons:
      return "Fonts/MaterialIcons-Regular.ttf";
  }
  return {};
}

float SdlGraphics::BakedScale(std::string_view resourcePath) {
  // The folder counts at the start of the path or deeper in it, but "OldBackdrops/" does not
  // match. Backdrops have one pixel per unit and other art two, so a 64-pixel picture outside that
  // folder is 32 units wide.
  const bool backdrop = resourcePath.starts_with("Backdrops/") ||
                        resourcePath.find("/Backdrops/") != std::string_view::npos;
  return backdrop ? 1.0f : 2.0f;
}

void SdlGraphics::ReportMissing(std::string_view resourcePath, std::string_view reason) {
  if (missing_.contains(resourcePath)) return;
  missing_.emplace(resourcePath);
  Log::Error("Graphics: missing resource {} ({})", resourcePath, reason);
}

std::vector<std::string> SdlGraphics::ImagesIn(std::string_view folder) {
  return resources_.List(folder, ResourceKind::Image);
}

std::optional<Texture> SdlGraphics::LoadImage(std::string_view resourcePath, float pixelsPerUnit) {
  // Refuses zero, negative and NaN scales before they are turned into a key.
  if (!(pixelsPerUnit > 0)) return std::nullopt;
  const std::pair<std::string, int> key{std::string(resourcePath), ImageScaleKey(pixelsPerUnit)};
  if (auto found = images_.find(key); found != images_.end()) {
    textures_.Use(found->second.id);
    return found->second;
  }
  // Asked after the cache, so scales made earlier are still served when a later one has failed.
  if (missing_.contains(resourcePath)) return std::nullopt;
  std::optional<Texture> made = MakeImage(resourcePath, key.second);
  if (made) {
    images_.emplace(key, *made);
    TrimScales(resourcePath);
  }
  return made;
}

void SdlGraphics::TrimScales(std::string_view resourcePath) {
  const std::string path(resourcePath);
  // Keys sort by path and then by scale, so the smallest and largest int bracket exactly this
  // picture's entries.
  auto first = images_.lower_bound({path, std::numeric_limits<int>::min()});
  auto last = images_.upper_bound({path, std::numeric_limits<int>::max()});
  while (static_cast<std::size_t>(std::distance(first, last)) > kScalesPerImage) {
    auto oldest = first;
    for (auto entry = first; entry != last; ++entry) {
      if (textures_.LastUsed(entry->second.id) < textures_.LastUsed(oldest->second.id)) {
        oldest = entry;
      }
    }
    // What the current frame uses stays, even past the bound.
    if (textures_.LastUsed(oldest->second.id) >= textures_.Frame()) return;
    textures_.Remove(oldest->second.id);
    // Erasing invalidates the iterator to that entry alone, so the start of the range has to step
    // off it beforehand.
    if (oldest == first) ++first;
    images_.erase(oldest);
  }
}

std::optional<Texture> SdlGraphics::MakeImage(std::string_view resourcePath, int scaleKey) {
  std::optional<PreparedImage> prepared;
  // Take compares the path and the key but not the baked scale. Whoever calls Start must pass the
  // value BakedScale gives, or the unit sizes will differ from those made below.
  if (prefetch_ != nullptr) prepared = prefetch_->Take(resourcePath, scaleKey);
  if (!prepared) {
    prepared =
        PrepareImage(resources_, resourcePath, BakedScale(resourcePath), ImageScaleOfKey(scaleKey));
  }
  if (!prepared->pixels) {
    ReportMissing(resourcePath, prepared->error);
    return std::nullopt;
  }
  SDL_Surface* pixels = prepared->pixels.get();
  TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, pixels));
  if (!texture) {
    ReportMissing(resourcePath, SDL_GetError());
    return std::nullopt;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  // Scale keys round up, so a texture is often slightly larger than the place it is drawn in, and
  // filtering smooths that last step.
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  Texture result;
  result.pixelWidth = pixels->w;
  result.pixelHeight = pixels->h;
  result.unitWidth = prepared->unitWidth;
  result.unitHeight = prepared->unitHeight;
  result.id = textures_.Add(std::move(texture));
  return result;
}

TTF_Font* SdlGraphics::Font(FontFace face, float pixelSize) {
  const FontKey key{face, FontSize(pixelSize)};
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
  const std::string_view path = FontPath(face);
  // Failure is noted for the path and not the size, so a font that fails at one size is not tried
  // at another, though sizes already open still work.
  if (missing_.contains(path)) return nullptr;
  const auto file = resources_.Find(path, ResourceKind::Font);
  if (!file) {
    ReportMissing(path, "no such font");
    return nullptr;
  }
  FontHandle font(TTF_OpenFont(file->c_str(), key.size));
  if (!font) {
    ReportMissing(path, TTF_GetError());
    return nullptr;
  }
  // The cache owns the font; callers borrow the pointer and must not close it.
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

FontMetrics SdlGraphics::Metrics(FontFace face, float pixelSize) {
  TTF_Font* font = Font(face, pixelSize);
  if (font == nullptr) return {};
  // SDL_ttf gives the descent as a negative number, so -5 becomes a depth of 5.
  return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
          static_cast<float>(TTF_FontLineSkip(font))};
}

float SdlGraphics::MeasureText(FontFace face, float pixelSize, std::string_view utf8) {
  TTF_Font* font = Font(face, pixelSize);
  if (font == nullptr || utf8.empty()) return 0;
  const std::string text(utf8);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  return static_cast<float>(width);
}

Texture SdlGraphics::RenderText(FontFace face, float pixelSize, std::string_view utf8) {
  // Holds its own copy of the text, which also supplies the terminated string for rendering, so it
  // is moved into the cache only at the end.
  LineKey key{face, FontSize(pixelSize), std::string(utf8)};
  if (auto found = lines_.find(key); found != lines_.end()) {
    textures_.Use(found->second.id);
    return found->second;
  }
  TTF_Font* font = Font(face, pixelSize);
  // An empty line, or one that cannot be drawn, has no texture and no size.
  if (font == nullptr || utf8.empty()) return {};
  SurfaceHandle surface(TTF_RenderUTF8_Blended(font, key.text.c_str(), kWhite));
  if (!surface) {
    Log::Warning("Graphics: text cannot be drawn: {}", TTF_GetError());
    return {};
  }
  TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) {
    Log::Warning("Graphics: text texture cannot be made: {}", SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  Texture result;
  result.pixelWidth = surface->w;
  result.pixelHeight = surface->h;
  // The size asked for is already in pixels, so one unit of text is one pixel.
  result.unitWidth = static_cast<float>(surface->w);
  result.unitHeight = static_cast<float>(surface->h);
  result.id = textures_.Add(std::move(texture));
  lines_.emplace(std::move(key), result);
  TrimLines();
  return result;
}

void SdlGraphics::TrimLines() {
  if (lines_.size() <= lineCacheLimit_) return;
  // Oldest first, down to three quarters of the bound so that trimming is rare; what the current
  // frame uses stays even past the bound.
  std::vector<std::pair<std::uint64_t, const LineKey*>> byAge;
  byAge.reserve(lines_.size());
  for (const auto& [key, texture] : lines_)
    byAge.emplace_back(textures_.LastUsed(texture.id), &key);
  std::sort(byAge.begin(), byAge.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // With a limit of 400, the 401st line brings this to 401 - 300 = 101 lines to drop, and the next
  // trim is about a hundred new lines away.
  std::size_t excess = lines_.size() - lineCacheLimit_ * 3 / 4;
  std::vector<LineKey> evicted;
  for (const auto& [lastUsed, key] : byAge) {
    // The list is sorted by age, so once one entry belongs to the current frame, those after it do
    // too.
    if (excess == 0 || lastUsed >= textures_.Frame()) break;
    // Copied because the pointers in byAge lead into lines_ and die with the entries erased below.
    evicted.push_back(*key);
    --excess;
  }
  for (const LineKey& key : evicted) {
    auto found = lines_.find(key);
    textures_.Remove(found->second.id);
    lines_.erase(found);
  }
}

}  // namespace Engine
