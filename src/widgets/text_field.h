#pragma once

#include <string>

#include "platform/scene/input_field.h"
#include "platform/scene/node.h"

namespace Widgets {

enum class FieldKind { Text, Password };

struct FieldSize {
  static constexpr float kHeight = 96;
};

// A one-line text field on paper: a rounded well, the typed text ("Text") with its caret, and a
// muted placeholder ("Placeholder") while it is empty. A password field shows dots.
Engine::InputField& TextField(Engine::Node& parent, std::string name, std::string placeholder,
                              float width, FieldKind kind = FieldKind::Text);

}  // namespace Widgets
