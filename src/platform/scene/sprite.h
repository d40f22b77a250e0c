#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/geometry.h"

namespace Engine {

// Insets of a nine-sliced picture, in canvas units.
struct Border {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
  friend bool operator==(const Border&, const Border&) = default;
};

// A picture: a packaged image, or a part of one (a sheet's frame), with an optional nine-slice
// border. The texture is loaded at the scale it is shown at.
struct Sprite {
  Sprite() = default;
  Sprite(std::string resourcePath, Rect part = {0, 0, 1, 1}, Border slices = {})  // NOLINT
      : path(std::move(resourcePath)), uv(part), border(slices) {}

  std::string path;     // "Cards/AS"; empty draws flat colour
  Rect uv{0, 0, 1, 1};  // the part of the image, 0 to 1, v down
  Border border;

  bool Empty() const { return path.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;

  // The frames of a sheet laid out in a grid, numbered row by row from the top left.
  static std::vector<Sprite> Grid(const std::string& path, int columns, int rows);
};

inline std::vector<Sprite> Sprite::Grid(const std::string& path, int columns, int rows) {
  std::vector<Sprite> frames;
  if (columns <= 0 || rows <= 0) return frames;
  float w = 1.0f / static_cast<float>(columns), h = 1.0f / static_cast<float>(rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      frames.push_back(
          {path, {static_cast<float>(column) * w, static_cast<float>(row) * h, w, h}, {}});
    }
  }
  return frames;
}

}  // namespace Engine
