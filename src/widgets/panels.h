#pragma once

#include <string>
#include <vector>

#include "platform/scene/button.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

namespace Widgets {

// A dark panel of `size` units, for seat panels, headers and bars. Its picture ("Art") draws the
// shadow outside the rectangle.
Engine::Node& Panel(Engine::Node& parent, std::string name, Engine::Vec2 size);
// The outlined area that holds melds on the table.
Engine::Node& Area(Engine::Node& parent, std::string name, Engine::Vec2 size);

// A shade over the whole of `parent` that dims what lies under it and stops the taps on it.
Engine::Node& Shade(Engine::Node& parent, std::string name = "Shade");

// Paper for dialogs over menus; dark for dialogs over the table.
enum class DialogTheme { Paper, Dark };

// A dialog: a shade over the whole of `parent` that dims and blocks what lies under it, and the
// frame in its middle with a title, a body to fill and a row for the buttons. The screen slides
// `frame` in and out with the animation behaviours; nothing here moves it.
struct Dialog {
  Engine::Node& shade;
  Engine::Node& frame;
  Engine::Text& title;
  Engine::Node& body;
  Engine::Node& buttons;
  DialogTheme theme;
};

struct DialogLayout {
  static constexpr float kPadding = 48;  // from the frame's edge to its content
  static constexpr float kTitleHeight = 96;
  static constexpr float kButtonGap = 32;
};

// `size` is the frame as it shows, shadow not counted.
Dialog DialogFrame(Engine::Node& parent, std::string name, std::string title, Engine::Vec2 size,
                   DialogTheme theme = DialogTheme::Paper);

// The dialog's buttons, left to right in its button row: the first is the gold one, the rest are
// secondary, so that a dialog never has two.
struct ButtonSpec {
  std::string name;
  std::string label;
};
std::vector<Engine::Button*> DialogButtons(Dialog& dialog, std::vector<ButtonSpec> buttons);

// A round close button in the frame's upper right corner ("Close").
Engine::Button& DialogCloseButton(Dialog& dialog);

// The text colours for content on a dialog's surface.
Engine::Color DialogText(const Dialog& dialog);
Engine::Color DialogMutedText(const Dialog& dialog);

}  // namespace Widgets
