#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

// A texture known to the drawing backend; 0 draws flat colour.
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// One corner of a triangle, in window pixels (y down) with texture coordinates 0..1. The layout
// matches SDL_Vertex so that the backend hands the list over without copying.
struct Vertex {
  float x = 0, y = 0;
  Rgba color;
  float u = 0, v = 0;
};

// A rectangle in window pixels (y down).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A run of triangles drawn with one texture and one clip rectangle.
struct DrawCommand {
  TextureId texture = kNoTexture;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::optional<PixelRect> clip;
};

// Everything that one frame shows, in painting order: what the scene builds and the backend
// draws. Indices point into `vertices`.
struct DrawList {
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<DrawCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace Engine
