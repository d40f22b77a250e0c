#pragma once

#include <optional>

#include "platform/scene/draw_list.h"
#include "platform/sdl/texture_store.h"

namespace Engine {

// Draws a frame's draw list on an SDL renderer, each command clipped to its rectangle. A command
// whose texture is unknown is skipped, not drawn flat. Quads that are rectangles (turned or
// mirrored at will, and those that stretch one line of texels) go through SDL's copy and fill
// paths, on pixel edges where they are not turned; the rest goes through SDL's geometry path in
// runs, whose corners the software renderer gets on pixel edges too, so that neighbours meet.
// Copies keep thin rectangles such as lines of text sharp: some drivers sample the two triangles
// of a wide, low quad a fraction of a texel apart, which shows as a seam across the text.
class DrawListRenderer {
 public:
  explicit DrawListRenderer(TextureStore& textures) : textures_(textures) {}

  // Clears to `background`, then draws `list` over it; the caller presents.
  void Draw(SDL_Renderer* renderer, const DrawList& list, Rgba background = {0, 0, 0, 255});
  // Starts a frame that draws only areas of `list`: every texture in it counts as used, drawn or
  // not, since what is left on screen still shows it.
  void KeepTextures(const DrawList& list);
  // Draws `list` again within `area`: clears it to `background` and draws the commands that reach
  // into it. Pixels outside the area may be drawn over too: draw on a scratch target and keep
  // only the area. Inside it, they are the pixels that Draw gives.
  void DrawArea(SDL_Renderer* renderer, const DrawList& list, Rgba background,
                const PixelRect& area);

  struct AreaClips;

 private:
  void DrawCommands(SDL_Renderer* renderer, const DrawList& list, std::optional<PixelRect> area);
  static void DrawBatch(SDL_Renderer* renderer, bool software, SDL_Texture* texture,
                        const SDL_Vertex* vertices, int vertexCount, const int* indices, int count,
                        const AreaClips* area);

  TextureStore& textures_;
};

}  // namespace Engine
