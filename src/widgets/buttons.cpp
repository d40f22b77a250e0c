/*
 * Builds pill and round buttons as scene nodes that carry an image, a button and a
 * ButtonLabelLook. Both builders go through UseLooks for the pictures of the states, then add text
 * children under fixed names. Those names tie the parts together: ButtonLabel and
 * ButtonLabelLook::Update find the texts by them, so a child renamed in one place only would no
 * longer be recoloured.
 */
#include "widgets/buttons.h"

#include <algorithm>

#include "platform/scene/image.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace Widgets {
namespace {

// The four looks of a baked button family ("Buttons/Primary", "Buttons/PrimaryHover", ...).
void UseLooks(Engine::Button& button, Engine::Image& image, const std::string& family,
              Engine::Border border) {
  auto look = [&](const char* state) {
    return Engine::Sprite("Buttons/" + family + state, {0, 0, 1, 1}, border);
  };
  image.SetSprite(look(""));
  // A family without insets, such as Round, is drawn as one plain picture; the pills pass insets
  // of 60, so their ends keep their shape at any width.
  image.SetType(border.Empty() ? Engine::Image::Type::Simple : Engine::Image::Type::Sliced);
  button.SetTargetGraphic(&image);
  button.SetSprites({look("Hover"), look("Pressed"), look("Disabled")});
}

}  // namespace

Engine::Button& TextButton(Engine::Node& parent, std::string name, std::string label,
                           ButtonKind kind, float width) {
  const bool primary = kind == ButtonKind::Primary;
  Engine::Node& node = parent.AddChild(std::move(name));
  // The node is at least as wide as it is high: a requested width of 50 becomes 120. The label has
  // its own floor of 40 for the same case, since 50 - 80 would be negative.
  node.SetSizeDelta({std::max(width, ButtonSize::kHeight), ButtonSize::kHeight});
  auto& image = node.AddComponent<Engine::Image>();
  auto& button = node.AddComponent<Engine::Button>();
  UseLooks(button, image, primary ? "Primary" : "Secondary", {60, 60, 60, 60});
  const Engine::Color ink = primary ? Palette::kTextOnGold : Palette::kTextOnDark;
  // The pill sits 2 units above the picture's centre; its label follows.
  Engine::Text& text = NameLabel(node, "Label", std::move(label), TextRole::Strong,
                                 {std::max(width - 80, 40.0f), 60}, ink);
  // Replaces the size that the Strong role gave the label.
  text.SetFontSize(Type::kButton);
  text.GetNode().SetAnchoredPosition({0, 2});
  // The disabled gold pill is grey, light enough to keep the ink; the dark one dims its label.
  node.AddComponent<ButtonLabelLook>(ink, primary ? ink : Palette::kTextMutedOnDark);
  return button;
}

Engine::Button& RoundButton(Engine::Node& parent, std::string name, char32_t icon,
                            std::string caption) {
  Engine::Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta({ButtonSize::kRound, ButtonSize::kRound});
  auto& image = node.AddComponent<Engine::Image>();
  auto& button = node.AddComponent<Engine::Button>();
  UseLooks(button, image, "Round", {});
  Icon(node, "Icon", icon, Type::kIcon).GetNode().SetAnchoredPosition({0, 2});
  if (!caption.empty()) {
    Engine::Text& text =
        NameLabel(node, "Caption", std::move(caption), TextRole::Caption, {160, 36});
    // Half of the button's 120 units plus 14 gives -74, which puts the caption under the circle.
    text.GetNode().SetAnchoredPosition({0, -ButtonSize::kRound / 2 - 14});
  }
  node.AddComponent<ButtonLabelLook>(Palette::kTextOnDark, Palette::kTextMutedOnDark);
  return button;
}

// Tries "Label" before "Icon", so one call serves both pill and round buttons. The result is null
// when neither child exists, so callers have to check it.
Engine::Text* ButtonLabel(const Engine::Button& button) {
  for (const char* child : {"Label", "Icon"}) {
    if (Engine::Node* node = button.GetNode().FindChild(child)) {
      return node->GetComponent<Engine::Text>();
    }
  }
  return nullptr;
}

// Recolours the texts only when the button's state differs from the one last shown. While applied_
// is false, at the start and after SetDisabledColour, a pass is made even if the state is the
// same. A colour that other code gives a text lasts until the next such pass.
void ButtonLabelLook::Update() {
  auto* button = GetNode().GetComponent<Engine::Selectable>();
  if (!button) return;
  bool disabled = !button->IsInteractable();
  if (applied_ && disabled == shownDisabled_) return;
  applied_ = true;
  shownDisabled_ = disabled;
  for (const char* child : {"Label", "Icon", "Caption"}) {
    if (Engine::Node* node = GetNode().FindChild(child)) {
      if (auto* text = node->GetComponent<Engine::Text>()) {
        text->SetColor(disabled ? disabled_ : normal_);
      }
    }
  }
}

}  // namespace Widgets
