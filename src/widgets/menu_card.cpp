/*
 * Builds a menu card as a tinted, sliced button with a title near its lower edge and an empty node
 * for the art above it. One height test picks between tall and compact measures.
 */
#include "widgets/menu_card.h"

#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

namespace Widgets {

MenuCardFace MakeMenuCard(Engine::Node& parent, std::string name, Engine::Color color,
                          std::string title, Engine::Vec2 size) {
  Engine::Node& root = parent.AddChild(std::move(name));
  root.SetSizeDelta(size);
  auto& face = root.AddComponent<Engine::Image>();
  face.SetSprite(Art::Rounded());
  face.SetType(Engine::Image::Type::Sliced);
  face.SetColor(color);
  auto& button = root.AddComponent<Engine::Button>();
  button.SetTargetGraphic(&face);

  // The extra unit keeps a card of exactly 268 in the compact layout despite small rounding
  // errors.
  const bool tall = size.y > MenuCardSize::kHalfHeight + 1;
  const float titleHeight = tall ? 96 : 72;
  Engine::Text& heading =
      NameLabel(root, "Title", std::move(title), tall ? TextRole::Title : TextRole::Heading,
                {size.x - 48, titleHeight}, Palette::kTextOnCard);
  heading.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
  heading.GetNode().SetPivot({0.5f, 0});
  heading.GetNode().SetAnchoredPosition({0, tall ? 120.0f : 56.0f});

  Engine::Node& art = root.AddChild("Art");
  // The bottom inset is the title's offset plus its height, so the art starts where the title
  // ends: 120 + 96 = 216 on a tall card, 56 + 72 = 128 on a compact one.
  art.Stretch(24, (tall ? 120.0f : 56.0f) + titleHeight, 24, 24);
  return {root, button, heading, art};
}

}  // namespace Widgets
