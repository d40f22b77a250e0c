#pragma once

#include "platform/scene/geometry.h"
#include "platform/scene/image.h"
#include "widgets/menu_card.h"

// A nine-sliced picture lit from above: lighter at its top edge, deeper at its foot.
class ShadedImage final : public Engine::Image {
 public:
  static constexpr float kTopLight = 1.16f;
  static constexpr float kFootShade = 0.78f;

 protected:
  void Fill(Engine::MeshBuilder& mesh, const Engine::FillContext& context) override;
};

// Gives a menu card its finished face: a soft shadow under it, a fine light edge and a shaded
// face in the card's colour, which shows the button's hover and pressed looks.
namespace CardLook {

void Finish(Widgets::MenuCardFace& face, Engine::Color color);
// A card that only shows something: its button takes no taps and keeps the normal look.
void ShowOnly(Widgets::MenuCardFace& face);
// A finished card's colour.
void SetColor(Engine::Node& card, Engine::Color color);

}  // namespace CardLook
