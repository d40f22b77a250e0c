/*
 * Builds the strip that scrolls sideways and lays cards in it. Build hands back the content and
 * its scroll; Place, given both, sizes the content and moves the cards into it, so it can run
 * again when the cards or the width change.
 */
#include "menus/menu_carousel.h"

#include <algorithm>

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"

namespace MenuCarousel {

Parts Build(Engine::Node& root, float height, float y) {
  Engine::Node& carousel = root.AddChild("Carousel");
  carousel.SetAnchors({0, 0.5f}, {1, 0.5f});
  carousel.SetSizeDelta({0, height});
  carousel.SetAnchoredPosition({0, y});
  carousel.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0});
  carousel.AddComponent<Engine::RectMask>();
  auto& scroll = carousel.AddComponent<Engine::ScrollRect>();
  scroll.vertical = false;
  Engine::Node& content = carousel.AddChild("Content");
  content.SetAnchors({0, 0}, {0, 1});
  content.SetPivot({0, 0.5f});
  scroll.SetContent(&content);
  return {content, scroll};
}

void Place(Engine::Node& content, const Engine::ScrollRect& scroll,
           const std::vector<Engine::Handle<MainMenuCard>>& cards, float slot, float width) {
  width = std::max(width, scroll.Viewport().Size().x);
  content.SetSizeDelta({width, content.SizeDelta().y});
  const float row = slot * static_cast<float>(cards.size());
  // The first card's centre. With width 1200, slot 300 and three cards the row is 900, so x starts
  // at 150 + 150 = 300 and the others follow at 600 and 900.
  float x = (width - row) / 2 + slot / 2;
  for (const auto& handle : cards) {
    MainMenuCard* card = handle.Get();
    if (card == nullptr) continue;
    Engine::Node& node = card->GetNode();
    node.SetParent(content, false);
    node.SetAnchors({0, 0.5f}, {0, 0.5f});
    node.SetAnchoredPosition({x, 0});
    x += slot;
  }
}

}  // namespace MenuCarousel
