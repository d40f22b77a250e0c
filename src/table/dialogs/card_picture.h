#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"

// Pictures of cards for the introductions, made of the table's own card views.
namespace TableDialogs {

struct CardPictureSize {
  static constexpr float kOverlap = 80;  // from one card of a meld to the next, at scale 1
  static constexpr float kGroupGap = 70;
};

// A row of card groups centred in a new child of `parent`. Each group is a meld's cards in short
// form, apart by blanks ("7H 7S 7D"); "0J=10D" is a joker standing for the ten of diamonds, and
// a trailing "*" shows the card's back. Without the scene's card factory the row stays empty.
Engine::Node& CardPicture(Engine::Node& parent, std::string name,
                          const std::vector<std::string_view>& groups, float scale = 1);

}  // namespace TableDialogs
