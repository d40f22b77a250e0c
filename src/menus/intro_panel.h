#pragma once

#include <initializer_list>
#include <string>

#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "rules/game_enums.h"

// The introduction that a menu shows on a first visit in place of its cards: a panel with a
// picture on the left, a title and a paragraph on the right, and the caller's buttons under them.
namespace IntroPanel {

// The panel `name` under `root`, with its title ("Title") and paragraph ("Message"); the caller
// adds the picture and the buttons to it.
Engine::Node& Build(Engine::Node& root, std::string name, std::string title, std::string message);

// The left column's picture: the mode's art ("Art").
void AddModeArt(Engine::Node& panel, Tallowen::GameMode mode);
// The left column's picture: sprites `size` units square, stacked in it from the top.
struct Picture {
  const char* name;
  const char* sprite;
};
void AddPictures(Engine::Node& panel, std::initializer_list<Picture> pictures, float size);

// The rows of buttons under the paragraph, from the top; the last row sits along the bottom.
enum class Row { First, Second, Bottom };
// Puts `buttons` side by side under the text, centred on it.
void PlaceRow(std::initializer_list<Engine::Button*> buttons, Row row);

}  // namespace IntroPanel
