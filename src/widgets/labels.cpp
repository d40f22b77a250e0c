/*
 * Makes text nodes in the interface's type styles. Label does the shared work: it adds a child
 * node, takes face and size from StyleOf and sets the common properties. NameLabel, Paragraph and
 * Icon call it first and then change what differs, so an edit to Label reaches them too.
 */
#include "widgets/labels.h"

namespace Widgets {

TextStyle StyleOf(TextRole role) {
  switch (role) {
    case TextRole::Display:
      return {Type::kTitleFace, Type::kDisplay};
    case TextRole::Title:
      return {Type::kTitleFace, Type::kTitle};
    case TextRole::Score:
      return {Type::kTitleFace, Type::kScore};
    case TextRole::Heading:
      return {Type::kTitleFace, Type::kHeading};
    case TextRole::Body:
      return {Type::kBodyFace, Type::kBody};
    case TextRole::Strong:
      return {Type::kStrongFace, Type::kBody};
    case TextRole::Caption:
      return {Type::kStrongFace, Type::kCaption};
  }
  // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
  // default case, which lets a compiler warn when a new role is left out.
  return {Type::kBodyFace, Type::kBody};
}

Engine::Text& Label(Engine::Node& parent, std::string name, std::string text, TextRole role,
                    Engine::Vec2 size, Engine::Color color) {
  Engine::Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta(size);
  auto& label = node.AddComponent<Engine::Text>();
  TextStyle style = StyleOf(role);
  label.SetFace(style.face);
  label.SetFontSize(style.size);
  label.SetAlignment(Engine::Text::Align::Center);
  label.SetColor(color);
  label.SetRaycastTarget(false);
  label.SetText(std::move(text));
  return label;
}

Engine::Text& NameLabel(Engine::Node& parent, std::string name, std::string text, TextRole role,
                        Engine::Vec2 size, Engine::Color color) {
  Engine::Text& label = Label(parent, std::move(name), std::move(text), role, size, color);
  // A label in the Caption role already starts at this limit, so it cannot shrink and goes
  // straight to the ellipsis.
  label.SetShrinkToFit(Type::kCaption);
  label.SetEllipsis(true);
  return label;
}

Engine::Text& Paragraph(Engine::Node& parent, std::string name, std::string text, Engine::Vec2 size,
                        Engine::Color color) {
  Engine::Text& label =
      Label(parent, std::move(name), std::move(text), TextRole::Body, size, color);
  label.SetWrap(true);
  label.SetShrinkToFit(Type::kCaption);
  label.SetEllipsis(true);
  return label;
}

Engine::Text& Icon(Engine::Node& parent, std::string name, char32_t codePoint, float size,
                   Engine::Color color) {
  Engine::Text& icon =
      Label(parent, std::move(name), IconText(codePoint), TextRole::Body, {size, size}, color);
  // The Body role only fills Label's parameter; its face and size are both replaced here.
  icon.SetFace(Type::kIconFace);
  icon.SetFontSize(size);
  return icon;
}

}  // namespace Widgets
