#pragma once

#include <vector>

#include "menus/main_menu_card.h"
#include "platform/base/handle.h"
#include "platform/scene/node.h"
#include "platform/scene/scroll_rect.h"

// The horizontal carousels of the menus: a clear strip across the screen that takes the
// drags starting between the cards and masks the row that scrolls in it.
namespace MenuCarousel {

struct Parts {
  Engine::Node& content;
  Engine::ScrollRect& scroll;
};

// A strip named "Carousel" under `root`, `height` tall, its centre `y` from the middle.
Parts Build(Engine::Node& root, float height, float y);

// Puts `cards` under `content` left to right, `slot` apart, in a row `width` wide (at least the
// strip's own width), the cards centred in it.
void Place(Engine::Node& content, const Engine::ScrollRect& scroll,
           const std::vector<Engine::Handle<MainMenuCard>>& cards, float slot, float width);

}  // namespace MenuCarousel
