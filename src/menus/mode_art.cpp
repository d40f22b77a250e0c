/*
 * Composes a mode's picture from card images and, for some modes, an icon. Build picks a list of
 * placements, Lay turns it into nodes, and Badge adds the mark after the cards. Nothing is cleared
 * first, so a caller that redraws must empty the node itself.
 */
#include "menus/mode_art.h"

#include <string>
#include <vector>

#include "platform/scene/image.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

using Tallowen::GameMode;

namespace {

constexpr Engine::Vec2 kCardSize{180, 252};
constexpr char32_t kBoltIcon = 0xea0b;
constexpr char32_t kStarIcon = 0xe838;

// Offsets are from the centre of the picture at full size; Lay applies the scale.
struct Placed {
  const char* card;
  float x;
  float y;
  float turn;  // degrees, anticlockwise
};

void Lay(Engine::Node& art, const std::vector<Placed>& cards, float scale) {
  int index = 0;
  for (const Placed& placed : cards) {
    Engine::Node& card = art.AddChild("Card" + std::to_string(index++));
    card.SetSizeDelta(kCardSize);
    card.SetLocalScale({scale, scale, 1});
    // The node's own scale shrinks the card but not its offset, so the offset is scaled here. At
    // 0.75 a card at x -120 moves to -90 and shows as 135 by 189.
    card.SetAnchoredPosition({placed.x * scale, placed.y * scale});
    card.SetLocalRotation({0, 0, placed.turn});
    auto& image = card.AddComponent<Engine::Image>();
    image.SetSprite(Engine::Sprite(std::string("Cards/") + placed.card));
    image.SetRaycastTarget(false);
  }
}

void Badge(Engine::Node& art, char32_t icon, float x, float y, float size) {
  Engine::Text& mark = Widgets::Icon(art, "Mark", icon, size, Widgets::Palette::kGold);
  mark.GetNode().SetAnchoredPosition({x, y});
}

}  // namespace

namespace ModeArt {

void Build(Engine::Node& art, GameMode mode, float scale) {
  switch (mode) {
    case GameMode::Regular:
      Lay(art, {{"QH", -120, -10, 14}, {"KH", 0, 8, 0}, {"AH", 120, -10, -14}}, scale);
      break;
    case GameMode::ThreePlayers:
      Lay(art, {{"7C", -110, 0, 10}, {"7D", 0, 10, 0}, {"7S", 110, 0, -10}}, scale);
      break;
    case GameMode::Partnership:
      Lay(art, {{"9S", -150, 0, 8}, {"10S", -70, 8, 0}, {"9H", 70, 8, 0}, {"10H", 150, 0, -8}},
          scale);
      break;
    case GameMode::Persian:
      Lay(art,
          {{"Joker", -150, -12, 18},
           {"Joker", -52, 6, 6},
           {"Joker", 52, 6, -6},
           {"Joker", 150, -12, -18}},
          scale);
      break;
    case GameMode::DealerGambit:
      Lay(art, {{"Back", -70, -6, 8}, {"Back", -58, 0, 8}, {"Joker", 80, 10, -8}}, scale);
      // Badge knows no scale, so place and size are scaled by the caller: at 0.75 the star stands
      // at 127.5, 97.5 with size 48.
      Badge(art, kStarIcon, 170 * scale, 130 * scale, 64 * scale);
      break;
    case GameMode::Speed:
      Lay(art, {{"10C", -150, -20, 0}, {"JC", -75, -10, 0}, {"QC", 0, 0, 0}, {"KC", 75, 10, 0}},
          scale);
      Badge(art, kBoltIcon, 150 * scale, 60 * scale, 120 * scale);
      break;
  }
}

void BuildOnline(Engine::Node& art, float size) {
  Engine::Text& globe =
      Widgets::Icon(art, "Globe", Widgets::Icons::kPublic, size, Widgets::Palette::kTextOnCard);
  globe.SetRaycastTarget(false);
}

}  // namespace ModeArt
