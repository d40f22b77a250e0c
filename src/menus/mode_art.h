#pragma once

#include "platform/scene/node.h"
#include "rules/game_enums.h"

// The picture of each mode on its menu cards, made of the game's own cards: a heart run for
// Regular, a set of three for Three Players, two pairs for the partnerships, four jokers for
// Persian, the dealer's joker on the stock for Dealer's Gambit and a quick spread for Speed.
namespace ModeArt {

// Fills `art` (a rectangle) with the mode's picture, centred; `scale` of the hand size.
void Build(Engine::Node& art, Tallowen::GameMode mode, float scale);

// The online entry's picture: a globe.
void BuildOnline(Engine::Node& art, float size);

}  // namespace ModeArt
