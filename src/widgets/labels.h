#pragma once

#include <string>

#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace Widgets {

// What a piece of text is, which fixes its face and size.
enum class TextRole { Display, Title, Score, Heading, Body, Strong, Caption };

struct TextStyle {
  Engine::FontFace face;
  float size;
};
TextStyle StyleOf(TextRole role);

// A text of `size` units under `parent`, centred, in the role's face and size. Labels take no
// pointer: they never block what is under them.
Engine::Text& Label(Engine::Node& parent, std::string name, std::string text, TextRole role,
                    Engine::Vec2 size, Engine::Color color = Palette::kTextOnDark);

// A player's or a table's name: shrinks down to the caption size, then ends in an ellipsis.
Engine::Text& NameLabel(Engine::Node& parent, std::string name, std::string text, TextRole role,
                        Engine::Vec2 size, Engine::Color color = Palette::kTextOnDark);

// A paragraph: wraps, and shrinks down to the caption size when it is still too long.
Engine::Text& Paragraph(Engine::Node& parent, std::string name, std::string text, Engine::Vec2 size,
                        Engine::Color color = Palette::kTextOnDark);

// An icon of Material Icons, `size` units square.
Engine::Text& Icon(Engine::Node& parent, std::string name, char32_t codePoint, float size,
                   Engine::Color color = Palette::kTextOnDark);

}  // namespace Widgets
