/*
 * Collects triangles into batches by texture and keeps each graphic's mesh between draws. A change
 * of colour or tint only marks the node changed, because VertexColor supplies those separately;
 * SetDirty also forces the mesh to be filled again.
 */
#include "platform/scene/graphic.h"

#include "platform/scene/node.h"

namespace Engine {

void MeshBuilder::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  texture_ = kNoTexture;
}

void MeshBuilder::SetTexture(TextureId texture) {
  texture_ = texture;
}

std::uint32_t MeshBuilder::AddVertex(Vec2 position, Rgba color, Vec2 uv) {
  vertices_.push_back({position, color, uv});
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Only the last batch is compared, which preserves painting order: textures A, B, A give three
  // batches.
  if (batches_.empty() || batches_.back().texture != texture_) {
    batches_.push_back({texture_, static_cast<std::uint32_t>(indices_.size()), 0});
  }
  indices_.insert(indices_.end(), {a, b, c});
  batches_.back().indexCount += 3;
}

void MeshBuilder::AddQuad(Rect rect, Rgba color, Rect uv) {
  // Both arrays run lower left, upper left, upper right, lower right, so the bottom corner gets
  // the larger v.
  const Vec2 corners[4] = {
      rect.Min(), {rect.x, rect.y + rect.height}, rect.Max(), {rect.x + rect.width, rect.y}};
  // Texture v runs down while layout y runs up.
  const Vec2 uvs[4] = {{uv.x, uv.y + uv.height}, uv.Min(), {uv.x + uv.width, uv.y}, uv.Max()};
  AddQuad(corners, color, uvs);
}

void MeshBuilder::AddQuad(const Vec2 (&corners)[4], Rgba color, const Vec2 (&uvs)[4]) {
  std::uint32_t first = AddVertex(corners[0], color, uvs[0]);
  for (int i = 1; i < 4; ++i) AddVertex(corners[i], color, uvs[i]);
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
}

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  GetNode().MarkChanged();
}

void Graphic::SetTint(Color tint) {
  if (tint == tint_) return;
  tint_ = tint;
  GetNode().MarkChanged();
}

void Graphic::SetDirty() {
  dirty_ = true;
  GetNode().MarkChanged();
}

void Graphic::OnEnable() {
  GetNode().MarkChanged();
}

void Graphic::OnDisable() {
  GetNode().MarkChanged();
}

const MeshBuilder& Graphic::Mesh(const FillContext& context) {
  Rect rect = GetNode().LocalRect();
  // A new scale or rectangle also makes the mesh stale. NeedsRefill comes last and is asked only
  // when the other checks pass.
  if (dirty_ || filledScale_ != context.pixelsPerUnit || !(filledRect_ == rect) ||
      NeedsRefill(context)) {
    mesh_.Clear();
    Fill(mesh_, context);
    dirty_ = false;
    filledScale_ = context.pixelsPerUnit;
    filledRect_ = rect;
  }
  return mesh_;
}

Rgba Graphic::VertexColor(float groupAlpha) const {
  Color c = color_ * tint_;
  // Channels are clamped only in ToRgba, so a tint above 1 can brighten a darker colour.
  c.a *= groupAlpha;
  return c.ToRgba();
}

}  // namespace Engine
