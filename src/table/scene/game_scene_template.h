#pragma once

#include "platform/scene/node.h"
#include "table/scene/game_scene_script.h"

// The controller's own objects over the table view, under `parent` (the scene's canvas): the
// menu button at the top left; at the bottom right, from the right edge, the Joker and Hint
// buttons (the view's Sort button takes the third slot); the joker confirmation above the Joker
// button; the waiting text above the player's hand; and the default theme's overlays.
GameSceneObjects BuildGameSceneObjects(Engine::Node& parent);
