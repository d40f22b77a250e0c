#pragma once

#include "platform/scene/draw_list.h"
#include "platform/sdl/texture_store.h"

namespace Engine {

// Draws a frame's draw list on an SDL renderer: one SDL_RenderGeometry call a command, clipped
// to the command's rectangle. A command whose texture is unknown is skipped, not drawn flat. On a
// software renderer, quads that are rectangles (turned or mirrored at will) go through SDL's copy
// and fill paths, and only the rest through its triangle filler.
class DrawListRenderer {
 public:
  explicit DrawListRenderer(TextureStore& textures) : textures_(textures) {}

  // Clears to `background`, then draws `list` over it; the caller presents.
  void Draw(SDL_Renderer* renderer, const DrawList& list, Rgba background = {0, 0, 0, 255});

 private:
  static void DrawSoftware(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                           int vertexCount, const int* indices, int count);

  TextureStore& textures_;
};

}  // namespace Engine
