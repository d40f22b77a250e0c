/*
 * Builds panels, areas, shades and dialogs out of nested nodes. Framed puts the picture on a child
 * of its own, so callers lay out by the visible size and leave the shadow out of their sums.
 * DialogFrame hangs the frame under a shade and returns references to the parts, which the other
 * dialog functions then fill or read. Title, body and button row are placed by separate sums over
 * the same constants, so a changed offset in one has to be carried into the body's insets.
 */
#include "widgets/panels.h"

#include <algorithm>

#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace Widgets {
namespace {

// A sliced picture whose shadow lies outside the node's rectangle.
Engine::Node& Framed(Engine::Node& parent, std::string name, Engine::Vec2 size,
                     const Engine::Sprite& sprite, float shadow) {
  Engine::Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta(size);
  Engine::Node& art = node.AddChild("Art");
  // Negative insets push the art past the node's edges: with a shadow of 32, a frame 1000 wide
  // gets a picture 1064 wide.
  art.Stretch(-shadow, -shadow, -shadow, -shadow);
  auto& image = art.AddComponent<Engine::Image>();
  image.SetSprite(sprite);
  image.SetType(Engine::Image::Type::Sliced);
  return node;
}

}  // namespace

Engine::Node& Panel(Engine::Node& parent, std::string name, Engine::Vec2 size) {
  return Framed(parent, std::move(name), size, Art::Panel(), Art::kPanelShadow);
}

Engine::Node& Area(Engine::Node& parent, std::string name, Engine::Vec2 size) {
  return Framed(parent, std::move(name), size, Art::Area(), 0);
}

Engine::Node& Shade(Engine::Node& parent, std::string name) {
  Engine::Node& shade = parent.AddChild(std::move(name));
  shade.Stretch();
  // A raycast target over everything: taps on what lies under it stop here.
  shade.AddComponent<Engine::Image>().SetColor(Palette::kShade);
  return shade;
}

Dialog DialogFrame(Engine::Node& parent, std::string name, std::string title, Engine::Vec2 size,
                   DialogTheme theme) {
  // The caller's name goes to the shade, the outermost node of the dialog; the node inside it is
  // called "Frame" in every dialog.
  Engine::Node& shade = Shade(parent, std::move(name));

  const bool paper = theme == DialogTheme::Paper;
  Engine::Node& frame =
      Framed(shade, "Frame", size, paper ? Art::Dialog() : Art::DialogDark(), Art::kDialogShadow);
  const float pad = DialogLayout::kPadding;
  const Engine::Color ink = paper ? Palette::kTextOnPaper : Palette::kTextOnDark;

  // Room for a round button is left on both sides, so the centred title stays clear of the close
  // button: 1000 - 96 - 240 = 664. The height of 0 is replaced below, once the anchors are set.
  Engine::Text& heading = NameLabel(frame, "Title", std::move(title), TextRole::Title,
                                    {size.x - 2 * pad - 2 * ButtonSize::kRound, 0}, ink);
  heading.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
  heading.GetNode().SetPivot({0.5f, 1});
  heading.GetNode().SetSizeDelta(
      {size.x - 2 * pad - 2 * ButtonSize::kRound, DialogLayout::kTitleHeight});
  heading.GetNode().SetAnchoredPosition({0, -pad + 8});

  Engine::Node& buttons = frame.AddChild("Buttons");
  buttons.SetAnchors({0, 0}, {1, 0});
  buttons.SetPivot({0.5f, 0});
  // The anchors span the frame's width, so this width is relative to it: a frame of 1000 gives a
  // row of 904.
  buttons.SetSizeDelta({-2 * pad, ButtonSize::kHeight});
  buttons.SetAnchoredPosition({0, pad - 16});

  Engine::Node& body = frame.AddChild("Body");
  // Leaves 8 units to each neighbour. The button row ends 32 + 120 = 152 above the frame's bottom
  // and the body starts at 160; the title ends 40 + 96 = 136 below the top and the body starts at
  // 144.
  body.Stretch(pad, pad - 16 + ButtonSize::kHeight + 8, pad,
               pad - 8 + DialogLayout::kTitleHeight + 8);
  return {shade, frame, heading, body, buttons, theme};
}

// The returned pointers follow the order of the specs. Each call centres its own row and makes its
// own gold button, so all the buttons of a dialog belong in one call.
std::vector<Engine::Button*> DialogButtons(Dialog& dialog, std::vector<ButtonSpec> specs) {
  std::vector<Engine::Button*> made;
  if (specs.empty()) return made;
  const float count = static_cast<float>(specs.size());
  const float gap = DialogLayout::kButtonGap;
  const float room = dialog.buttons.Size().x;
  // In a row of 904, two buttons keep the full 360, while three get (904 - 64) / 3 = 280 each.
  const float width = std::min(ButtonSize::kWidth, (room - gap * (count - 1)) / count);
  // Centre of the first button, with the group centred on 0: two of 360 stand at -376 + 180 = -196
  // and, 392 further on, at 196.
  float x = -(width * count + gap * (count - 1)) / 2 + width / 2;
  bool first = true;
  for (ButtonSpec& spec : specs) {
    Engine::Button& button = TextButton(dialog.buttons, std::move(spec.name), std::move(spec.label),
                                        first ? ButtonKind::Primary : ButtonKind::Secondary, width);
    button.GetNode().SetAnchoredPosition({x, 0});
    x += width + gap;
    first = false;
    made.push_back(&button);
  }
  return made;
}

Engine::Button& DialogCloseButton(Dialog& dialog) {
  Engine::Button& close = RoundButton(dialog.frame, "Close", Icons::kClose);
  Engine::Node& node = close.GetNode();
  node.SetAnchors({1, 1}, {1, 1});
  // Both offsets come to -24 - 60 + 12 = -72 from the frame's upper right corner.
  node.SetAnchoredPosition({-DialogLayout::kPadding / 2 - ButtonSize::kRound / 2 + 12,
                            -DialogLayout::kPadding / 2 - ButtonSize::kRound / 2 + 12});
  if (dialog.theme == DialogTheme::Paper) {
    // On paper the dark circle stays; the cross is drawn in the paper colour.
    if (Engine::Text* icon = ButtonLabel(close)) icon->SetColor(Palette::kTextOnDark);
  }
  return close;
}

// Makes the same choice as DialogFrame does for the title, so content in this colour matches the
// heading.
Engine::Color DialogText(const Dialog& dialog) {
  return dialog.theme == DialogTheme::Paper ? Palette::kTextOnPaper : Palette::kTextOnDark;
}

Engine::Color DialogMutedText(const Dialog& dialog) {
  return dialog.theme == DialogTheme::Paper ? Palette::kTextMutedOnPaper
                                            : Palette::kTextMutedOnDark;
}

}  // namespace Widgets
