/*
 * Gives a menu card its depth: a soft shadow, a thin rim and a face that darkens towards its foot.
 * Finish adds these as three children behind the card's content and makes the face the button's
 * target graphic. ShadedImage colours that face while its mesh is filled. SetColor finds the face
 * again by its name, so it has an effect only on a card that Finish has treated.
 */
#include "menus/card_look.h"

#include <algorithm>

#include "widgets/art.h"
#include "widgets/palette.h"

namespace {

constexpr float kShadowSpread = 14;
constexpr float kShadowDrop = 8;
constexpr float kEdge = 2;

std::uint8_t Scaled(std::uint8_t channel, float factor) {
  // Clamped before the cast, as a float outside the byte's range has no defined conversion: 250 *
  // 1.1 gives 255, while 200 * 1.1 stays near 220.
  return static_cast<std::uint8_t>(std::clamp(static_cast<float>(channel) * factor, 0.0f, 255.0f));
}

}  // namespace

// Lets the base class draw into a scratch mesh, then copies it with each vertex tinted by its
// height. Positions, texture coordinates, textures and alpha stay as they were, so slicing still
// works.
void ShadedImage::Fill(Engine::MeshBuilder& mesh, const Engine::FillContext& context) {
  Engine::MeshBuilder plain;
  Image::Fill(plain, context);
  const auto& vertices = plain.Vertices();
  if (vertices.empty()) return;
  float bottom = vertices.front().position.y;
  float top = bottom;
  for (const auto& vertex : vertices) {
    bottom = std::min(bottom, vertex.position.y);
    top = std::max(top, vertex.position.y);
  }
  // At least 1, so a flat shape does not divide by zero.
  const float height = std::max(top - bottom, 1.0f);
  for (const auto& batch : plain.Batches()) {
    mesh.SetTexture(batch.texture);
    for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 3) {
      std::uint32_t made[3];
      for (int k = 0; k < 3; ++k) {
        const auto& vertex = vertices[plain.Indices()[i + static_cast<std::uint32_t>(k)]];
        const float lift = (vertex.position.y - bottom) / height;
        // The lowest vertex gets kFootShade, the highest kTopLight, and one halfway up their mean.
        const float factor = kFootShade + (kTopLight - kFootShade) * lift;
        Engine::Rgba color{Scaled(vertex.color.r, factor), Scaled(vertex.color.g, factor),
                           Scaled(vertex.color.b, factor), vertex.color.a};
        // Each triangle gets three vertices of its own; sharing between triangles is given up for
        // a plain copy.
        made[k] = mesh.AddVertex(vertex.position, color, vertex.uv);
      }
      mesh.AddTriangle(made[0], made[1], made[2]);
    }
  }
}

namespace CardLook {

// The root must have its final size by now, because the sizes of the layers are computed from it
// once. Call it once per card, as each call adds three more children.
void Finish(Widgets::MenuCardFace& face, Engine::Color color) {
  Engine::Node& root = face.root;
  const Engine::Vec2 size = root.SizeDelta();
  // The root's own picture only takes the pointer now.
  if (auto* plain = root.GetComponent<Engine::Image>()) plain->SetColor({0, 0, 0, 0});

  Engine::Node& shadow = root.AddChild("Shadow");
  // A card of 300 by 200 gets a shadow of 328 by 228. Moved down by 8, it shows 14 at the sides, 6
  // above and 22 below.
  shadow.SetSizeDelta({size.x + 2 * kShadowSpread, size.y + 2 * kShadowSpread});
  shadow.SetAnchoredPosition({0, -kShadowDrop});
  auto& shadowImage = shadow.AddComponent<Engine::Image>();
  shadowImage.SetSprite(Widgets::Art::Panel());
  shadowImage.SetType(Engine::Image::Type::Sliced);
  shadowImage.SetColor(Widgets::Palette::kCardShadow);
  shadowImage.SetRaycastTarget(false);
  // Indexes 0, 1 and 2 put shadow, rim and face in that order behind whatever the card already
  // holds.
  shadow.SetSiblingIndex(0);

  Engine::Node& edge = root.AddChild("Edge");
  edge.SetSizeDelta({size.x + 2 * kEdge, size.y + 2 * kEdge});
  auto& edgeImage = edge.AddComponent<Engine::Image>();
  edgeImage.SetSprite(Widgets::Art::Rounded());
  edgeImage.SetType(Engine::Image::Type::Sliced);
  edgeImage.SetColor(Widgets::Palette::kCardRim);
  edgeImage.SetRaycastTarget(false);
  edge.SetSiblingIndex(1);

  Engine::Node& shaded = root.AddChild("Face");
  shaded.SetSizeDelta(size);
  auto& faceImage = shaded.AddComponent<ShadedImage>();
  faceImage.SetSprite(Widgets::Art::Rounded());
  faceImage.SetType(Engine::Image::Type::Sliced);
  faceImage.SetColor(color);
  faceImage.SetRaycastTarget(false);
  shaded.SetSiblingIndex(2);
  // The root's picture is now transparent, so the button's tints have to go to the face to be
  // seen.
  face.button.SetTargetGraphic(&faceImage);
}

void ShowOnly(Widgets::MenuCardFace& face) {
  Engine::Selectable::Tints tints;
  // A button that is not interactable takes the disabled tint; making it equal to the normal one
  // keeps the card from looking greyed out.
  tints.disabled = tints.normal;
  face.button.SetTints(tints);
  face.button.SetInteractable(false);
}

void SetColor(Engine::Node& card, Engine::Color color) {
  if (Engine::Node* shaded = card.FindChild("Face")) {
    if (auto* image = shaded->GetComponent<ShadedImage>()) image->SetColor(color);
  }
}

}  // namespace CardLook
