#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/draw_list.h"
#include "platform/scene/geometry.h"

namespace Engine {

class Graphics;

// Triangles in a node's own space (canvas units, y up), grouped by texture.
class MeshBuilder {
 public:
  struct LocalVertex {
    Vec2 position;
    Rgba color;
    Vec2 uv;
  };
  struct Batch {
    TextureId texture = kNoTexture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };

  void Clear();
  // Later vertices and triangles use this texture.
  void SetTexture(TextureId texture);
  std::uint32_t AddVertex(Vec2 position, Rgba color, Vec2 uv = {});
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // A quad from the lower left corner, counter-clockwise; `uv` gives the texture's part with v
  // down (top left at uv.Min()).
  void AddQuad(Rect rect, Rgba color, Rect uv = {0, 0, 1, 1});
  // Four corners in order around the quad.
  void AddQuad(const Vec2 (&corners)[4], Rgba color, const Vec2 (&uvs)[4]);

  const std::vector<LocalVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  const std::vector<Batch>& Batches() const { return batches_; }
  bool Empty() const { return indices_.empty(); }

 private:
  std::vector<LocalVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Batch> batches_;
  TextureId texture_ = kNoTexture;
};

// What a graphic may use while it fills its mesh.
struct FillContext {
  Graphics* graphics = nullptr;  // null when headless
  float pixelsPerUnit = 1;       // window pixels per canvas unit
};

// A drawn component: it fills a mesh in its node's space, which the runtime places, tints by the
// canvas groups above it, clips and adds to the draw list. The mesh is kept until something marks
// it dirty. A raycast target can be hit by the pointer, and blocks what lies under it.
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color);
  // A second colour multiplied in, set by buttons for their states.
  Color Tint() const { return tint_; }
  void SetTint(Color tint);
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  // The mesh is rebuilt before it is next drawn.
  void SetDirty();

  // The runtime calls these while it builds the draw list.
  const MeshBuilder& Mesh(const FillContext& context);
  Rgba VertexColor(float groupAlpha) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Fills the mesh; vertex colours are multiplied by the colour, the tint and the group alpha.
  virtual void Fill(MeshBuilder& mesh, const FillContext& context) = 0;
  // Asked before each draw: true when the kept mesh is stale for a reason of the graphic's own
  // (text whose line textures the backend has had to make again).
  virtual bool NeedsRefill(const FillContext& /*context*/) { return false; }

 private:
  Color color_;
  Color tint_;
  bool raycastTarget_ = true;
  bool dirty_ = true;
  float filledScale_ = 0;
  Rect filledRect_;
  MeshBuilder mesh_;
};

}  // namespace Engine
