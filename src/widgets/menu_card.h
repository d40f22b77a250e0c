#pragma once

#include <string>

#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

namespace Widgets {

// The face of a menu card: a tappable rounded card in one of the card colours, with a title in
// its lower part ("Title") and the room above it for the card's picture or lock ("Art"). What a
// tap means is the menu's business.
struct MenuCardFace {
  Engine::Node& root;
  Engine::Button& button;
  Engine::Text& title;
  Engine::Node& art;
};

struct MenuCardSize {
  static constexpr float kWidth = 440;
  static constexpr float kHeight = 560;
  static constexpr float kHalfHeight = 268;  // two stacked in the room of one
};

MenuCardFace MakeMenuCard(Engine::Node& parent, std::string name, Engine::Color color,
                          std::string title,
                          Engine::Vec2 size = {MenuCardSize::kWidth, MenuCardSize::kHeight});

}  // namespace Widgets
