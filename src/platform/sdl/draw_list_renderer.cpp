#include "platform/sdl/draw_list_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/base/log.h"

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

// SDL 2.26's software triangle filler overflows, reading outside the texture, once a textured
// triangle's bounding box (in pixels) times the texels it spans passes about 5e8. Triangles above
// a quarter of that are halved, longest edge first, until they pass.
constexpr double kSoftwareTriangleLimit = 1.2e8;
constexpr int kMaxSplits = 10;

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  const auto mean = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {mean(a.color.r, b.color.r), mean(a.color.g, b.color.g), mean(a.color.b, b.color.b),
           mean(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

float Span(float a, float b, float c) {
  return std::max({a, b, c}) - std::min({a, b, c});
}

void DrawSoftwareTriangle(SDL_Renderer* renderer, SDL_Texture* texture, int textureWidth,
                          int textureHeight, const std::array<SDL_Vertex, 3>& corners, int depth) {
  const auto& [a, b, c] = corners;
  const double pixels = static_cast<double>(Span(a.position.x, b.position.x, c.position.x)) *
                        Span(a.position.y, b.position.y, c.position.y);
  const double texels = std::max(
      Span(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x) * static_cast<float>(textureWidth),
      Span(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y) * static_cast<float>(textureHeight));
  if (pixels * texels < kSoftwareTriangleLimit || depth >= kMaxSplits) {
    SDL_RenderGeometry(renderer, texture, corners.data(), 3, nullptr, 0);
    return;
  }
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

}  // namespace

void DrawListRenderer::Draw(SDL_Renderer* renderer, const DrawList& list, Rgba background) {
  textures_.NextFrame();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
  SDL_RenderClear(renderer);
  if (list.vertices.empty()) return;

  // SDL's software renderer takes one triangle at a time, cut down where it would overflow.
  SDL_RendererInfo info{};
  const bool software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
  const int vertexCount = static_cast<int>(list.vertices.size());
  for (const DrawCommand& command : list.commands) {
    if (command.indexCount == 0) continue;
    if (std::size_t{command.firstIndex} + command.indexCount > list.indices.size()) {
      Log::Error("DrawListRenderer: a command reaches past the index list; skipped");
      continue;
    }
    SDL_Texture* texture = nullptr;
    if (command.texture != kNoTexture) {
      texture = textures_.Use(command.texture);
      if (texture == nullptr) continue;
    }
    if (command.clip) {
      const PixelRect& clip = *command.clip;
      if (clip.width <= 0 || clip.height <= 0) continue;
      const SDL_Rect rect{clip.x, clip.y, clip.width, clip.height};
      SDL_RenderSetClipRect(renderer, &rect);
    } else {
      SDL_RenderSetClipRect(renderer, nullptr);
    }
    const int* indices = list.indices.data() + command.firstIndex;
    const auto count = static_cast<int>(command.indexCount);
    if (!software) {
      SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, count);
      continue;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    if (texture != nullptr) {
      SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    }
    for (int first = 0; first + 3 <= count; first += 3) {
      std::array<SDL_Vertex, 3> corners{};
      bool valid = true;
      for (int corner = 0; corner < 3; ++corner) {
        const int index = indices[first + corner];
        valid = valid && index >= 0 && index < vertexCount;
        if (valid) corners[static_cast<std::size_t>(corner)] = vertices[index];
      }
      if (valid) DrawSoftwareTriangle(renderer, texture, textureWidth, textureHeight, corners, 0);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace Engine
