#pragma once

#include <optional>

#include "platform/scene/graphic.h"
#include "platform/scene/sprite.h"

namespace Engine {

// Shows a sprite over the node's rectangle, tinted by the colour: whole (simple), nine-sliced
// (the border keeps its size, the middle stretches) or filled from the left by `FillAmount`.
// Without a sprite it fills the rectangle with flat colour.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, FilledHorizontal };

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite sprite);
  Type GetType() const { return type_; }
  void SetType(Type type);
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // The sprite's own size in canvas units; none without a sprite or without graphics.
  std::optional<Vec2> NativeSize() const;
  // Gives the node the sprite's own size.
  void SetNativeSize();

 protected:
  void Fill(MeshBuilder& mesh, const FillContext& context) override;

 private:
  Sprite sprite_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
};

}  // namespace Engine
