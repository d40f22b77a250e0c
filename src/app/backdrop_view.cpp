/*
 * Draws a felt background that fills the window, as a gradient with an optional picture over it. A
 * new window size sets the changed flag, and building the list clears it, so a redraw is asked for
 * once per change. The list is rebuilt from empty each time, gradient first, because later
 * commands draw over earlier ones.
 */
#include "app/backdrop_view.h"

#include <algorithm>

namespace {

using Engine::DrawList;
using Engine::Rgba;

// The canvas the game is laid out on, in units.
constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;
constexpr Rgba kFeltLight{0x1d, 0x7a, 0x63, 255};
constexpr Rgba kFeltDark{0x0a, 0x35, 0x2e, 255};

void AddQuad(DrawList& list, Engine::TextureId texture, float x0, float y0, float x1, float y1) {
  // Indices count from the start of the shared vertex list: after the gradient's five vertices the
  // quad uses 5, 6, 7 and 5, 7, 8.
  const auto first = static_cast<int>(list.vertices.size());
  list.vertices.push_back({x0, y0, {}, 0, 0});
  list.vertices.push_back({x1, y0, {}, 1, 0});
  list.vertices.push_back({x1, y1, {}, 1, 1});
  list.vertices.push_back({x0, y1, {}, 0, 1});
  const auto start = static_cast<std::uint32_t>(list.indices.size());
  for (int corner : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + corner);
  list.commands.push_back({texture, start, 6, std::nullopt});
}

// Light in the middle, dark at the edges: a fan of four triangles around the centre.
void AddGradient(DrawList& list, float width, float height) {
  const auto first = static_cast<int>(list.vertices.size());
  list.vertices.push_back({width / 2, height / 2, kFeltLight, 0, 0});
  list.vertices.push_back({0, 0, kFeltDark, 0, 0});
  list.vertices.push_back({width, 0, kFeltDark, 0, 0});
  list.vertices.push_back({width, height, kFeltDark, 0, 0});
  list.vertices.push_back({0, height, kFeltDark, 0, 0});
  const auto start = static_cast<std::uint32_t>(list.indices.size());
  for (int side = 0; side < 4; ++side) {
    list.indices.push_back(first);
    list.indices.push_back(first + 1 + side);
    // The modulo closes the fan: side 3 joins the last corner back to the first.
    list.indices.push_back(first + 1 + (side + 1) % 4);
  }
  list.commands.push_back({Engine::kNoTexture, start, 12, std::nullopt});
}

}  // namespace

void BackdropView::SetWindowSize(int pixelWidth, int pixelHeight) {
  // An unchanged size must not trigger a redraw.
  if (pixelWidth == width_ && pixelHeight == height_) return;
  width_ = pixelWidth;
  height_ = pixelHeight;
  changed_ = true;
}

const Engine::DrawList& BackdropView::BuildDrawList() {
  list_.Clear();
  changed_ = false;
  const auto width = static_cast<float>(width_);
  const auto height = static_cast<float>(height_);
  AddGradient(list_, width, height);
  // Cover the window, centred, as the canvas does when the window is not 16:9.
  const float pixelsPerUnit = std::max(width / kCanvasWidth, height / kCanvasHeight);
  if (auto backdrop = graphics_.LoadImage(kBackdropPath, pixelsPerUnit)) {
    const float shownWidth = backdrop->unitWidth * pixelsPerUnit;
    const float shownHeight = backdrop->unitHeight * pixelsPerUnit;
    // The larger ratio covers both axes. At 1600x1200, a 1920x1080-unit picture is drawn about
    // 2133x1200, from x -267 to 1867, its sides cut off evenly. Clamping to 1 means it is never
    // shrunk.
    const float scale = std::max(width / shownWidth, height / shownHeight);
    const float w = shownWidth * std::max(scale, 1.0f);
    const float h = shownHeight * std::max(scale, 1.0f);
    AddQuad(list_, backdrop->id, (width - w) / 2, (height - h) / 2, (width + w) / 2,
            (height + h) / 2);
  }
  return list_;
}
