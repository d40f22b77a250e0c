/*
 * Assembles an input field from a background image, a placeholder and a text, then hands these
 * parts to the InputField component that runs them. The image and both texts live on or under the
 * field's own node, and the component returned is the caller's handle to the whole.
 */
#include "widgets/text_field.h"

#include "platform/scene/image.h"
#include "platform/scene/text.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

namespace Widgets {
namespace {

constexpr float kInset = 28;

Engine::Text& FieldText(Engine::Node& field, std::string name, std::string text,
                        Engine::Color color) {
  Engine::Text& label = Label(field, std::move(name), std::move(text), TextRole::Body, {}, color);
  label.SetAlignment(Engine::Text::Align::Left);
  // The label gets no size of its own; it follows the field, 28 units in from the sides and 8 from
  // top and bottom. Placeholder and typed text share these insets, so they begin at the same
  // place.
  label.GetNode().Stretch(kInset, 8, kInset, 8);
  return label;
}

}  // namespace

Engine::InputField& TextField(Engine::Node& parent, std::string name, std::string placeholder,
                              float width, FieldKind kind) {
  Engine::Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta({width, FieldSize::kHeight});
  auto& well = node.AddComponent<Engine::Image>();
  well.SetSprite(Art::Rounded());
  well.SetType(Engine::Image::Type::Sliced);
  well.SetColor(Palette::kFieldFill);
  auto& field = node.AddComponent<Engine::InputField>();
  // The tints below act on the well, not on the texts.
  field.SetTargetGraphic(&well);
  // Focus and hover show as a darker well; the text keeps its contrast on every one.
  field.SetTints({.normal = {1, 1, 1, 1},
                  .highlighted = {0.97f, 0.97f, 0.97f, 1},
                  .pressed = {0.93f, 0.93f, 0.93f, 1},
                  .disabled = {1, 1, 1, 0.6f}});
  Engine::Text& placeholderText =
      FieldText(node, "Placeholder", std::move(placeholder), Palette::kTextMutedOnPaper);
  // Starts empty, so the placeholder is what a new field shows.
  Engine::Text& text = FieldText(node, "Text", {}, Palette::kTextOnPaper);
  field.SetTextComponent(&text);
  field.SetPlaceholder(&placeholderText.GetNode());
  field.SetContentType(kind == FieldKind::Password ? Engine::InputField::ContentType::Password
                                                   : Engine::InputField::ContentType::Standard);
  return field;
}

}  // namespace Widgets
