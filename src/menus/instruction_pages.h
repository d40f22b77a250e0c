#pragma once

#include "platform/scene/node.h"

// The six pages of the help, written for a player, with pictures of the cards. Each builds its
// content from the top of `page` down and gives `page` the height it needs.
namespace InstructionPages {

void Overview(Engine::Node& page, float width);
void GamePlay(Engine::Node& page, float width);
void Scoring(Engine::Node& page, float width);
void Credits(Engine::Node& page, float width);
void GameTypes(Engine::Node& page, float width);
void Online(Engine::Node& page, float width);

}  // namespace InstructionPages
