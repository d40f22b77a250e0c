/*
 * Turns a sprite and the node's rectangle into textured quads. The setters ignore equal values and
 * otherwise mark the mesh dirty, and Fill then rebuilds it when the graphic is next drawn. Quads
 * are white because the colour is multiplied in later.
 */
#include "platform/scene/image.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Engine {

void Image::SetSprite(Sprite sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetDirty();
}

void Image::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  SetDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so asking for 1.5 when already full rebuilds nothing.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetDirty();
}

std::optional<Vec2> Image::NativeSize() const {
  if (sprite_.Empty()) return std::nullopt;
  Runtime& runtime = GetRuntime();
  auto texture = runtime.LoadImage(sprite_.path, runtime.DisplayScale());
  if (!texture) return std::nullopt;
  // The sprite may be part of its texture: a 200 unit wide texture with uv width 0.25 gives 50.
  return Vec2{texture->unitWidth * sprite_.uv.width, texture->unitHeight * sprite_.uv.height};
}

void Image::SetNativeSize() {
  if (auto size = NativeSize()) GetNode().SetSize(*size);
}

void Image::Fill(MeshBuilder& mesh, const FillContext& context) {
  Rect rect = GetNode().LocalRect();
  const Rgba white{};
  if (sprite_.Empty()) {
    mesh.SetTexture(kNoTexture);
    if (type_ == Type::FilledHorizontal) rect.width *= fillAmount_;
    mesh.AddQuad(rect, white);
    return;
  }
  auto texture = GetRuntime().LoadImage(sprite_.path, context.pixelsPerUnit);
  // The mesh stays empty, and the load is tried again only at the next refill.
  if (!texture) return;
  mesh.SetTexture(texture->id);
  Rect uv = sprite_.uv;
  switch (type_) {
    case Type::Simple:
      mesh.AddQuad(rect, white, uv);
      return;
    case Type::FilledHorizontal: {
      rect.width *= fillAmount_;
      // Rectangle and uv shrink by the same factor, so the picture is cut off at the right, not
      // squeezed.
      uv.width *= fillAmount_;
      mesh.AddQuad(rect, white, uv);
      return;
    }
    case Type::Sliced:
      break;
  }
  // Nine slices: borders in units, shrunk together when the rectangle is smaller than they are.
  Border b = sprite_.border;
  float spriteW = texture->unitWidth * uv.width, spriteH = texture->unitHeight * uv.height;
  if (b.Empty() || spriteW <= 0 || spriteH <= 0) {
    mesh.AddQuad(rect, white, uv);
    return;
  }
  // Borders of 20 and 20 in a width of 30 scale by 0.75 to 15 each, which leaves the middle no
  // width.
  float shrinkX = b.left + b.right > rect.width ? rect.width / (b.left + b.right) : 1;
  float shrinkY = b.bottom + b.top > rect.height ? rect.height / (b.bottom + b.top) : 1;
  float xs[4] = {rect.x, rect.x + b.left * shrinkX, rect.x + rect.width - b.right * shrinkX,
                 rect.x + rect.width};
  float ys[4] = {rect.y, rect.y + b.bottom * shrinkY, rect.y + rect.height - b.top * shrinkY,
                 rect.y + rect.height};
  // Uses the unshrunk borders, so squeezed corners still show their whole artwork. A left border
  // of 20 on a 100 unit sprite ends a fifth of the way across the uv range.
  float us[4] = {uv.x, uv.x + uv.width * b.left / spriteW,
                 uv.x + uv.width * (1 - b.right / spriteW), uv.x + uv.width};
  // Texture v runs down: the bottom of the layout is the largest v.
  float vs[4] = {uv.y + uv.height, uv.y + uv.height * (1 - b.bottom / spriteH),
                 uv.y + uv.height * b.top / spriteH, uv.y};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Skips cells without area, such as the left column when that border is 0.
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      const Vec2 corners[4] = {{xs[column], ys[row]},
                               {xs[column], ys[row + 1]},
                               {xs[column + 1], ys[row + 1]},
                               {xs[column + 1], ys[row]}};
      const Vec2 uvs[4] = {{us[column], vs[row]},
                           {us[column], vs[row + 1]},
                           {us[column + 1], vs[row + 1]},
                           {us[column + 1], vs[row]}};
      mesh.AddQuad(corners, white, uvs);
    }
  }
}

}  // namespace Engine
