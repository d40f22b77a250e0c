#include "platform/sdl/draw_list_renderer.h"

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

void DrawListRenderer::Draw(SDL_Renderer* renderer, const DrawList& list, Rgba background) {
  textures_.NextFrame();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
  SDL_RenderClear(renderer);
  if (list.vertices.empty()) return;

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
    SDL_RenderGeometry(renderer, texture, vertices, vertexCount,
                       list.indices.data() + command.firstIndex,
                       static_cast<int>(command.indexCount));
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace Engine
