/*
 * Appends flat or textured rectangles to a draw list as unclipped six-index commands, and keeps an
 * overlay listed with the runtime between its enable and disable hooks.
 */
#include "platform/scene/overlay.h"

#include "platform/scene/runtime.h"

namespace Engine {

void OverlayPainter::Fill(Rect pixels, Rgba color, TextureId texture) {
  // Indices count from the list's current end: with four vertices present, the triangles are 4, 5,
  // 6 and 4, 6, 7.
  auto first = static_cast<int>(list_.vertices.size());
  float x0 = pixels.x, y0 = pixels.y, x1 = pixels.x + pixels.width, y1 = pixels.y + pixels.height;
  list_.vertices.push_back({x0, y0, color, 0, 0});
  list_.vertices.push_back({x1, y0, color, 1, 0});
  list_.vertices.push_back({x1, y1, color, 1, 1});
  list_.vertices.push_back({x0, y1, color, 0, 1});
  auto start = static_cast<std::uint32_t>(list_.indices.size());
  list_.indices.insert(list_.indices.end(),
                       {first, first + 1, first + 2, first, first + 2, first + 3});
  list_.commands.push_back({texture, start, 6, std::nullopt});
}

void Overlay::OnEnable() {
  GetRuntime().AddOverlay(*this);
}

void Overlay::OnDisable() {
  GetRuntime().RemoveOverlay(*this);
}

}  // namespace Engine
