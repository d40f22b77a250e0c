/*
 * Lays out a menu's introduction: a dark panel with pictures in a left column and text and buttons
 * in a right one. Build comes first and returns the panel, which the caller passes to AddModeArt
 * or AddPictures for the left column. PlaceRow only positions buttons that the caller has already
 * made. All positions are fixed distances from the panel's centre, so the constants below have to
 * be changed with each other in mind.
 */
#include "menus/intro_panel.h"

#include <utility>

#include "menus/mode_art.h"
#include "platform/scene/image.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"

namespace {

// The panel sits under the menu's header, where the carousel's cards would be.
constexpr Engine::Vec2 kSize{1280, 680};
constexpr float kY = -175;

// The left column: the picture, centred a little above the panel's middle.
constexpr float kArtX = -420;
constexpr float kArtY = 40;
constexpr Engine::Vec2 kArtSize{440, 360};
constexpr float kArtScale = 0.8f;
constexpr float kPictureGap = 30;

// The right column: title, paragraph and the rows of buttons, all centred on kTextX.
constexpr float kTextX = 220;
// The column runs from -140 to 580, which leaves 60 units to the panel's right edge at 640.
constexpr float kTextWidth = 720;
constexpr float kTitleY = 250;
constexpr float kTitleHeight = 96;
constexpr float kMessageY = 130;
constexpr float kMessageHeight = 130;
constexpr float kFirstRowY = 0;
constexpr float kRowStep = 125;
// 90 units above the panel's lower edge at -340, and exactly where a third row would fall: 0,
// -125, -250.
constexpr float kBottomRowY = -250;
constexpr float kButtonGap = 20;

float RowY(IntroPanel::Row row) {
  switch (row) {
    case IntroPanel::Row::First:
      return kFirstRowY;
    case IntroPanel::Row::Second:
      return kFirstRowY - kRowStep;
    case IntroPanel::Row::Bottom:
      break;
  }
  return kBottomRowY;
}

}  // namespace

namespace IntroPanel {

Engine::Node& Build(Engine::Node& root, std::string name, std::string title, std::string message) {
  Engine::Node& panel = Widgets::Panel(root, std::move(name), kSize);
  panel.SetAnchoredPosition({0, kY});
  Widgets::Label(panel, "Title", std::move(title), Widgets::TextRole::Title,
                 {kTextWidth, kTitleHeight})
      .GetNode()
      .SetAnchoredPosition({kTextX, kTitleY});
  Widgets::Paragraph(panel, "Message", std::move(message), {kTextWidth, kMessageHeight},
                     Widgets::Palette::kTextMutedOnDark)
      .GetNode()
      .SetAnchoredPosition({kTextX, kMessageY});
  return panel;
}

void AddModeArt(Engine::Node& panel, Tallowen::GameMode mode) {
  Engine::Node& art = panel.AddChild("Art");
  art.SetSizeDelta(kArtSize);
  art.SetAnchoredPosition({kArtX, kArtY});
  ModeArt::Build(art, mode, kArtScale);
}

void AddPictures(Engine::Node& panel, std::initializer_list<Picture> pictures, float size) {
  const float count = static_cast<float>(pictures.size());
  // The centre of the top picture, chosen so that the stack as a whole is centred on kArtY. Two
  // pictures of size 150 go at 40 + 180 / 2 = 130 and at -50.
  float y = kArtY + ((size + kPictureGap) * (count - 1)) / 2;
  for (const Picture& picture : pictures) {
    Engine::Node& node = panel.AddChild(picture.name);
    node.SetSizeDelta({size, size});
    node.SetAnchoredPosition({kArtX, y});
    auto& image = node.AddComponent<Engine::Image>();
    image.SetSprite(Engine::Sprite(picture.sprite));
    image.SetRaycastTarget(false);
    y -= size + kPictureGap;
  }
}

// Reads each button's current width, so the buttons must have their final size before the call.
// The pointers must not be null, and the buttons are taken to be children of the panel, as the
// positions are the panel's.
void PlaceRow(std::initializer_list<Engine::Button*> buttons, Row row) {
  // Starts one gap short because the loop adds a gap for every button, one more than lies between
  // them. Widths of 300 and 200 give 520, so the row starts at -40 and the centres are 110 and
  // 380.
  float width = -kButtonGap;
  for (const Engine::Button* button : buttons)
    width += button->GetNode().SizeDelta().x + kButtonGap;
  float x = kTextX - width / 2;
  for (Engine::Button* button : buttons) {
    Engine::Node& node = button->GetNode();
    const float own = node.SizeDelta().x;
    node.SetAnchoredPosition({x + own / 2, RowY(row)});
    x += own + kButtonGap;
  }
}

}  // namespace IntroPanel
