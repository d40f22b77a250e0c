#pragma once

#include <string>

#include "platform/scene/button.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

namespace Widgets {

enum class Currency { Coins, Chips };

// A balance: the currency's icon, the amount ("Amount") and a plus button ("Plus") to buy more.
struct BalancePill {
  Engine::Node& root;
  Engine::Text& amount;
  Engine::Button& plus;
};
BalancePill MakeBalancePill(Engine::Node& parent, std::string name, Currency currency,
                            std::string amount, float width = 280);

// A gold count in the upper right corner of `owner` (a button); hidden while the count is 0.
Engine::Text& Badge(Engine::Node& owner, int count);
void SetBadgeCount(Engine::Text& badge, int count);
// Shows the badge with this text, whatever it is, the badge as wide as its characters need.
void SetBadgeText(Engine::Text& badge, std::string text);

// A seat's colour dot and its player's name ("Name"), which shrinks or ends in an ellipsis.
Engine::Text& SeatMarker(Engine::Node& parent, std::string name, int seat, std::string player,
                         float width);

// A bar that fills from the left: experience towards the next level.
struct ProgressBar {
  Engine::Node& root;
  Engine::Node& fill;
};
ProgressBar MakeProgressBar(Engine::Node& parent, std::string name, Engine::Vec2 size);
// `amount` from 0 to 1, clamped.
void SetProgress(ProgressBar& bar, float amount);
float Progress(const ProgressBar& bar);

}  // namespace Widgets
