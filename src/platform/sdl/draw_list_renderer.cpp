#include "platform/sdl/draw_list_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/base/log.h"
#include "platform/sdl/frame_damage.h"

namespace Engine {

// The draw list's vertices go to SDL as they are.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position.x));
static_assert(offsetof(Vertex, y) == offsetof(SDL_Vertex, position.y));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord.x));
static_assert(offsetof(Vertex, v) == offsetof(SDL_Vertex, tex_coord.y));
static_assert(sizeof(Rgba) == sizeof(SDL_Color));

namespace {

// SDL 2.26's software triangle filler keeps a corner's texel coordinate times twice the triangle's
// area (in half pixels) in an int, and reads far outside the texture once that passes 2^31: a
// bounding box (in pixels) times the largest texel coordinate reached must stay below ~5.4e8.
// Textured triangles above half of that are halved, longest edge first, until they pass.
constexpr double kSoftwareTriangleLimit = 2.5e8;
constexpr int kMaxSplits = 14;

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  const auto mean = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {mean(a.color.r, b.color.r), mean(a.color.g, b.color.g), mean(a.color.b, b.color.b),
           mean(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

// Where a pixel edge cuts the pixels at `x`: pixel i is covered from i + 0.5 on, the rule that
// triangle rasterisers follow for pixel centres (ties go left and up, as their top-left rule has
// it).
float PixelEdge(float x) {
  return std::ceil(x - 0.5f);
}

float Span(float a, float b, float c) {
  return std::max({a, b, c}) - std::min({a, b, c});
}

void DrawSoftwareTriangle(SDL_Renderer* renderer, SDL_Texture* texture, int textureWidth,
                          int textureHeight, const std::array<SDL_Vertex, 3>& corners, int depth) {
  const auto& [a, b, c] = corners;
  // SDL truncates corners to whole pixels, which can widen the box by a pixel each way.
  const double pixels = (static_cast<double>(Span(a.position.x, b.position.x, c.position.x)) + 2) *
                        (static_cast<double>(Span(a.position.y, b.position.y, c.position.y)) + 2);
  const double texel = std::max(
      std::max({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x}) * static_cast<float>(textureWidth),
      std::max({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y}) * static_cast<float>(textureHeight));
  if (texture == nullptr || pixels * texel < kSoftwareTriangleLimit) {
    // SDL's software filler truncates corners to whole pixels; on pixel edges already, it covers
    // the pixels that the copy and fill paths cover for the same edge, so neighbours meet.
    std::array<SDL_Vertex, 3> snapped = corners;
    for (SDL_Vertex& corner : snapped) {
      corner.position = {PixelEdge(corner.position.x), PixelEdge(corner.position.y)};
    }
    SDL_RenderGeometry(renderer, texture, snapped.data(), 3, nullptr, 0);
    return;
  }
  // Past this the triangle is left out rather than read outside its texture.
  if (depth >= kMaxSplits) return;
  const auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    const float dx = p.position.x - q.position.x;
    const float dy = p.position.y - q.position.y;
    return dx * dx + dy * dy;
  };
  // Rotate so that the longest edge runs from the first corner to the second.
  std::array<SDL_Vertex, 3> t = corners;
  if (length(b, c) >= length(a, b) && length(b, c) >= length(c, a))
    t = {b, c, a};
  else if (length(c, a) >= length(a, b))
    t = {c, a, b};
  const SDL_Vertex middle = Midpoint(t[0], t[1]);
  DrawSoftwareTriangle(renderer, texture, textureWidth, textureHeight, {t[0], middle, t[2]},
                       depth + 1);
  DrawSoftwareTriangle(renderer, texture, textureWidth, textureHeight, {middle, t[1], t[2]},
                       depth + 1);
}

// SDL's copy and fill paths cut a rectangle's corners down to whole pixels; moving its edges to
// pixel edges instead covers the pixels whose centres it covers, as the triangle paths do.
SDL_FRect OnPixelEdges(float x0, float y0, float x1, float y1) {
  const float left = PixelEdge(x0), top = PixelEdge(y0);
  return {left, top, PixelEdge(x1) - left, PixelEdge(y1) - top};
}

bool SameColour(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The four corners of two triangles that share an edge (the first's own corner, the two shared,
// the second's own); none when they do not share exactly two corners.
std::optional<std::array<int, 4>> QuadCorners(const int* first, const int* second) {
  std::array<int, 4> corners{};
  int shared = 0;
  int lone = -1;
  for (int corner = 0; corner < 3; ++corner) {
    const int index = first[corner];
    const bool inSecond = std::find(second, second + 3, index) != second + 3;
    if (inSecond)
      ++shared;
    else
      lone = index;
  }
  if (shared != 2 || first[0] == first[1] || first[1] == first[2] || first[0] == first[2]) {
    return std::nullopt;
  }
  int other = -1;
  for (int corner = 0; corner < 3; ++corner) {
    if (std::find(first, first + 3, second[corner]) == first + 3) other = second[corner];
  }
  if (other < 0) return std::nullopt;
  std::size_t next = 0;
  corners[next++] = lone;
  for (int corner = 0; corner < 3; ++corner) {
    if (first[corner] != lone) corners[next++] = first[corner];
  }
  corners[next] = other;
  return corners;
}

// A textured quad that SDL's copy path draws: a rectangle, turned about its centre and maybe
// mirrored, showing an axis-aligned part of the texture.
struct RectangleCopy {
  SDL_Rect source{};
  SDL_FRect target{};
  double degrees = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
};

constexpr float kTexCoordTolerance = 1e-5f;
constexpr float kPixelTolerance = 0.05f;

// The part of the texture from `from` to `to` (texture coordinates) along an axis of `size`
// texels: {first texel, count}. A part under a texel wide, such as the middle of a sliced sprite
// whose borders meet, is the texel that it lies on, stretched.
std::pair<int, int> TexelSpan(float from, float to, int size) {
  const auto first = static_cast<int>(std::lround(from * static_cast<float>(size)));
  const auto last = static_cast<int>(std::lround(to * static_cast<float>(size)));
  if (last > first) return {first, last - first};
  const auto texel = static_cast<int>(std::floor(from * static_cast<float>(size)));
  return {std::clamp(texel, 0, std::max(size - 1, 0)), 1};
}

// The corners at the texture's top left, top right, bottom left and bottom right; none when the
// quad does not map a rectangle of it. Along an axis that the quad does not span in the texture,
// the corners are told apart by where they stand, unmirrored.
std::optional<std::array<const SDL_Vertex*, 4>> TextureCorners(
    const std::array<const SDL_Vertex*, 4>& corners, float u0, float u1, float v0, float v1) {
  const bool flatU = u1 - u0 <= kTexCoordTolerance;
  const bool flatV = v1 - v0 <= kTexCoordTolerance;
  if (flatU && flatV) return std::nullopt;
  std::array<const SDL_Vertex*, 4> at{};
  for (const SDL_Vertex* corner : corners) {
    const float t = flatU ? corner->tex_coord.y : corner->tex_coord.x;
    const float low = flatU ? v0 : u0;
    const float high = flatU ? v1 : u1;
    const bool atLow = std::abs(t - low) <= kTexCoordTolerance;
    const bool atHigh = std::abs(t - high) <= kTexCoordTolerance;
    if (atLow == atHigh) return std::nullopt;
    std::size_t slot = atHigh ? 1U : 0U;
    if (flatU) {
      slot *= 2;  // the spanned axis is v: low is top
    } else if (!flatV) {
      const bool top = std::abs(corner->tex_coord.y - v0) <= kTexCoordTolerance;
      const bool bottom = std::abs(corner->tex_coord.y - v1) <= kTexCoordTolerance;
      if (top == bottom) return std::nullopt;
      slot += bottom ? 2U : 0U;
    }
    // On a flat axis the first corner met on each side takes the low slot, the next the high one.
    const std::size_t flatStep = flatU ? 1U : 2U;
    if ((flatU || flatV) && at[slot] != nullptr) slot += flatStep;
    if (at[slot] != nullptr) return std::nullopt;
    at[slot] = corner;
  }
  if (!flatU && !flatV) return at;
  // Pair the corners across the spanned axis by distance, then undo any mirroring.
  const auto distance = [](const SDL_Vertex* p, const SDL_Vertex* q) {
    return std::hypot(p->position.x - q->position.x, p->position.y - q->position.y);
  };
  if (flatU) {
    if (distance(at[0], at[3]) < distance(at[0], at[2])) std::swap(at[2], at[3]);
  } else if (distance(at[0], at[3]) < distance(at[0], at[1])) {
    std::swap(at[1], at[3]);
  }
  const SDL_FPoint across{at[1]->position.x - at[0]->position.x,
                          at[1]->position.y - at[0]->position.y};
  const SDL_FPoint down{at[2]->position.x - at[0]->position.x,
                        at[2]->position.y - at[0]->position.y};
  if (across.x * down.y - across.y * down.x < 0) {
    if (flatU) {
      std::swap(at[0], at[1]);
      std::swap(at[2], at[3]);
    } else {
      std::swap(at[0], at[2]);
      std::swap(at[1], at[3]);
    }
  }
  return at;
}

// How the quad `corners` maps the texture, when it is a copy of a rectangle of it; none otherwise.
std::optional<RectangleCopy> AsRectangleCopy(const std::array<const SDL_Vertex*, 4>& corners,
                                             int textureWidth, int textureHeight) {
  float u0 = corners[0]->tex_coord.x, u1 = u0, v0 = corners[0]->tex_coord.y, v1 = v0;
  for (const SDL_Vertex* corner : corners) {
    u0 = std::min(u0, corner->tex_coord.x);
    u1 = std::max(u1, corner->tex_coord.x);
    v0 = std::min(v0, corner->tex_coord.y);
    v1 = std::max(v1, corner->tex_coord.y);
  }
  const auto found = TextureCorners(corners, u0, u1, v0, v1);
  if (!found) return std::nullopt;
  const std::array<const SDL_Vertex*, 4>& at = *found;
  const SDL_FPoint origin = at[0]->position;
  const SDL_FPoint across{at[1]->position.x - origin.x, at[1]->position.y - origin.y};
  const SDL_FPoint down{at[2]->position.x - origin.x, at[2]->position.y - origin.y};
  const float width = std::hypot(across.x, across.y);
  const float height = std::hypot(down.x, down.y);
  if (width < kPixelTolerance || height < kPixelTolerance) return std::nullopt;
  // A rectangle: right angles, and the fourth corner where the other three put it.
  const float dot = across.x * down.x + across.y * down.y;
  if (std::abs(dot) > 1e-4f * width * height) return std::nullopt;
  if (std::abs(origin.x + across.x + down.x - at[3]->position.x) > kPixelTolerance ||
      std::abs(origin.y + across.y + down.y - at[3]->position.y) > kPixelTolerance) {
    return std::nullopt;
  }

  RectangleCopy copy;
  const auto [left, columns] = TexelSpan(u0, u1, textureWidth);
  const auto [top, rows] = TexelSpan(v0, v1, textureHeight);
  copy.source = {left, top, columns, rows};
  // SDL turns clockwise on screen (y down): the texture's x axis points along `across`, and its
  // y axis a quarter turn on from it unless the quad is mirrored.
  double degrees = std::atan2(across.y, across.x) * 180.0 / std::numbers::pi;
  const bool mirrored = across.x * down.y - across.y * down.x < 0;
  int flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  // A half turn is both mirrors, which SDL copies without turning.
  if (std::abs(std::abs(degrees) - 180.0) < 1e-3) {
    degrees = 0;
    flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  } else if (std::abs(degrees) < 1e-3) {
    degrees = 0;
  }
  copy.degrees = degrees;
  copy.flip = static_cast<SDL_RendererFlip>(flip);
  const float centreX = origin.x + (across.x + down.x) / 2;
  const float centreY = origin.y + (across.y + down.y) / 2;
  copy.target = {centreX - width / 2, centreY - height / 2, width, height};
  if (degrees == 0) {
    copy.target =
        OnPixelEdges(copy.target.x, copy.target.y, copy.target.x + width, copy.target.y + height);
  }
  return copy;
}

// An axis-aligned flat rectangle, for SDL's rectangle fill.
std::optional<SDL_FRect> AsFlatRectangle(const std::array<const SDL_Vertex*, 4>& corners) {
  float x0 = corners[0]->position.x, x1 = x0, y0 = corners[0]->position.y, y1 = y0;
  for (const SDL_Vertex* corner : corners) {
    x0 = std::min(x0, corner->position.x);
    x1 = std::max(x1, corner->position.x);
    y0 = std::min(y0, corner->position.y);
    y1 = std::max(y1, corner->position.y);
  }
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return std::nullopt;
  unsigned seen = 0;
  for (const SDL_Vertex* corner : corners) {
    const bool left = corner->position.x == x0;
    const bool right = corner->position.x == x1;
    const bool top = corner->position.y == y0;
    const bool bottom = corner->position.y == y1;
    if (left == right || top == bottom) return std::nullopt;
    seen |= 1U << ((right ? 1U : 0U) + (bottom ? 2U : 0U));
  }
  if (seen != 0xF) return std::nullopt;
  return OnPixelEdges(x0, y0, x1, y1);
}

}  // namespace

// While an area is drawn again in software, everything is cut to it, but for the copies that SDL
// samples on another grid once they are cut (stretched or turned ones): those are drawn whole,
// under the command's own clip, and the caller keeps only the area.
struct DrawListRenderer::AreaClips {
  SDL_Rect cut{};
  std::optional<SDL_Rect> own;
};

namespace {

// Draws one quad through SDL's copy or fill path; false when it is not a rectangle that they draw.
bool DrawRectangle(SDL_Renderer* renderer, SDL_Texture* texture, int textureWidth,
                   int textureHeight, const std::array<const SDL_Vertex*, 4>& corners,
                   const DrawListRenderer::AreaClips* area) {
  const SDL_Color colour = corners[0]->color;
  for (const SDL_Vertex* corner : corners) {
    if (!SameColour(corner->color, colour)) return false;
  }
  if (texture == nullptr) {
    const auto rect = AsFlatRectangle(corners);
    if (!rect) return false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer, &*rect);
    return true;
  }
  const auto copy = AsRectangleCopy(corners, textureWidth, textureHeight);
  if (!copy) return false;
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  const bool straight = copy->degrees == 0 && copy->flip == SDL_FLIP_NONE;
  const bool whole =
      area != nullptr && (!straight || copy->source.w != static_cast<int>(copy->target.w) ||
                          copy->source.h != static_cast<int>(copy->target.h));
  if (whole) SDL_RenderSetClipRect(renderer, area->own ? &*area->own : nullptr);
  if (straight) {
    SDL_RenderCopyF(renderer, texture, &copy->source, &copy->target);
  } else {
    SDL_RenderCopyExF(renderer, texture, &copy->source, &copy->target, copy->degrees, nullptr,
                      copy->flip);
  }
  if (whole) SDL_RenderSetClipRect(renderer, &area->cut);
  // The geometry path tints by vertex colours alone.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

}  // namespace

void DrawListRenderer::DrawBatch(SDL_Renderer* renderer, bool software, SDL_Texture* texture,
                                 const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int count, const AreaClips* area) {
  int textureWidth = 0;
  int textureHeight = 0;
  if (texture != nullptr)
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
  const auto valid = [&](const int* triangle) {
    return std::all_of(triangle, triangle + 3,
                       [&](int index) { return index >= 0 && index < vertexCount; });
  };
  // Consecutive triangles that are not rectangles, drawn together.
  int runStart = 0;
  int runEnd = 0;
  const auto flush = [&] {
    if (runEnd <= runStart) return;
    if (!software) {
      SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices + runStart,
                         runEnd - runStart);
    } else {
      for (int at = runStart; at < runEnd; at += 3) {
        const int* t = indices + at;
        DrawSoftwareTriangle(renderer, texture, textureWidth, textureHeight,
                             {vertices[t[0]], vertices[t[1]], vertices[t[2]]}, 0);
      }
    }
  };
  int first = 0;
  while (first + 3 <= count) {
    const int* triangle = indices + first;
    if (!valid(triangle)) {
      flush();
      first += 3;
      runStart = runEnd = first;
      continue;
    }
    if (first + 6 <= count && valid(triangle + 3)) {
      if (const auto quad = QuadCorners(triangle, triangle + 3)) {
        const std::array<const SDL_Vertex*, 4> corners{&vertices[(*quad)[0]], &vertices[(*quad)[1]],
                                                       &vertices[(*quad)[2]],
                                                       &vertices[(*quad)[3]]};
        flush();
        if (DrawRectangle(renderer, texture, textureWidth, textureHeight, corners, area)) {
          first += 6;
          runStart = runEnd = first;
          continue;
        }
        runStart = runEnd = first;
      }
    }
    if (runEnd != first) {
      flush();
      runStart = first;
    }
    first += 3;
    runEnd = first;
  }
  flush();
}

void DrawListRenderer::Draw(SDL_Renderer* renderer, const DrawList& list, Rgba background) {
  textures_.NextFrame();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
  SDL_RenderClear(renderer);
  DrawCommands(renderer, list, std::nullopt);
  SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawListRenderer::KeepTextures(const DrawList& list) {
  textures_.NextFrame();
  for (const DrawCommand& command : list.commands) {
    if (command.texture != kNoTexture) textures_.Use(command.texture);
  }
}

void DrawListRenderer::DrawArea(SDL_Renderer* renderer, const DrawList& list, Rgba background,
                                const PixelRect& area) {
  if (area.width <= 0 || area.height <= 0) return;
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
  SDL_RenderFillRect(renderer, &rect);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  DrawCommands(renderer, list, area);
  SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawListRenderer::DrawCommands(SDL_Renderer* renderer, const DrawList& list,
                                    std::optional<PixelRect> area) {
  if (list.vertices.empty()) return;
  // SDL's software triangle filler is slow and overflows on large triangles: there, the triangles
  // that are not rectangles are also split where they would overflow.
  SDL_RendererInfo info{};
  const bool software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  int width = 0;
  int height = 0;
  if (area) SDL_GetRendererOutputSize(renderer, &width, &height);
  const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
  const int vertexCount = static_cast<int>(list.vertices.size());
  for (const DrawCommand& command : list.commands) {
    if (command.indexCount == 0) continue;
    if (std::size_t{command.firstIndex} + command.indexCount > list.indices.size()) {
      Log::Error("DrawListRenderer: a command reaches past the index list; skipped");
      continue;
    }
    std::optional<PixelRect> clip = command.clip;
    std::optional<AreaClips> clips;
    if (area) {
      // Only what reaches into the area is drawn, and only there where SDL allows it.
      const PixelRect reach = Intersection(CommandBounds(list, command, width, height), *area);
      if (reach.width <= 0 || reach.height <= 0) continue;
      clip = clip ? Intersection(*clip, *area) : *area;
    }
    // Hardware samples the same under any clip; SDL's software copies do not.
    if (area && software) {
      clips.emplace();
      clips->cut = {clip->x, clip->y, clip->width, clip->height};
      if (command.clip) {
        clips->own =
            SDL_Rect{command.clip->x, command.clip->y, command.clip->width, command.clip->height};
      }
    }
    SDL_Texture* texture = nullptr;
    if (command.texture != kNoTexture) {
      texture = textures_.Use(command.texture);
      if (texture == nullptr) continue;
    }
    if (clip) {
      if (clip->width <= 0 || clip->height <= 0) continue;
      const SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
      SDL_RenderSetClipRect(renderer, &rect);
    } else {
      SDL_RenderSetClipRect(renderer, nullptr);
    }
    const int* indices = list.indices.data() + command.firstIndex;
    const auto count = static_cast<int>(command.indexCount);
    DrawBatch(renderer, software, texture, vertices, vertexCount, indices, count,
              clips ? &*clips : nullptr);
  }
}

}  // namespace Engine
