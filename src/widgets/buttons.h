#pragma once

#include <string>

#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

namespace Widgets {

// Gold for the one main action of a view; dark for the rest.
enum class ButtonKind { Primary, Secondary };

struct ButtonSize {
  static constexpr float kHeight = 120;  // what takes the pointer; the pill shows 88 of it
  static constexpr float kWidth = 360;
  static constexpr float kRound = 120;  // round buttons, as tall as they are wide
  static constexpr float kMinimumTap = 88;
};

// A pill button with a centred label ("Label"), in the baked hover, pressed and disabled looks.
Engine::Button& TextButton(Engine::Node& parent, std::string name, std::string label,
                           ButtonKind kind, float width = ButtonSize::kWidth);
inline Engine::Button& PrimaryButton(Engine::Node& parent, std::string name, std::string label,
                                     float width = ButtonSize::kWidth) {
  return TextButton(parent, std::move(name), std::move(label), ButtonKind::Primary, width);
}
inline Engine::Button& SecondaryButton(Engine::Node& parent, std::string name, std::string label,
                                       float width = ButtonSize::kWidth) {
  return TextButton(parent, std::move(name), std::move(label), ButtonKind::Secondary, width);
}

// A round button with an icon ("Icon") and, when given, a caption ("Caption") under it, outside
// the part that takes the pointer.
Engine::Button& RoundButton(Engine::Node& parent, std::string name, char32_t icon,
                            std::string caption = {});

// The button's label (or icon), for screens that change it.
Engine::Text* ButtonLabel(const Engine::Button& button);

// Keeps a button's label in the colour of the button's state (dimmed while disabled).
class ButtonLabelLook : public Engine::Component {
 public:
  ButtonLabelLook(Engine::Color normal, Engine::Color disabled)
      : normal_(normal), disabled_(disabled) {}
  // A tab shows the page that is open as its one disabled button, in this colour.
  void SetDisabledColour(Engine::Color disabled) {
    disabled_ = disabled;
    applied_ = false;
  }

 protected:
  void Update() override;

 private:
  Engine::Color normal_, disabled_;
  bool shownDisabled_ = false;
  bool applied_ = false;
};

}  // namespace Widgets
