/*
 * Builds a dialog of three icon-and-text rows with one button, and closes it in two steps. A tap
 * on the button starts the slide-out through the `Pop` handle kept by `Create`, and the end of
 * that slide leads to `AlertDone`.
 */
#include "menus/online_intro_dialog.h"

#include "core/sound_manager.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/panels.h"
#include "widgets/type.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1100, 760};
// Distance from one row's top to the next. Rows are 20 shorter, so they are 130 high, with tops at
// 0, -150 and -300.
constexpr float kPointStep = 150;
constexpr float kIconSize = 64;

struct Point {
  const char* name;
  char32_t icon;
  const char* words;
};

constexpr Point kPoints[] = {
    {"Match", Widgets::Icons::kPublic,
     "Pick a mode and we find you a player at the same stake. If nobody turns up, you can play "
     "the computer."},
    {"Stake", Widgets::Icons::kTrophy,
     "Both players put in the stake. The first to 250 points takes the pot; leaving the game "
     "gives it away."},
    {"Friends", Widgets::Icons::kPerson,
     "To play a friend, one of you makes a game and shares its name; the other joins with that "
     "name."},
};

}  // namespace

OnlineIntroDialog& OnlineIntroDialog::Create(Engine::Node& parent) {
  OnlineIntroDialog* made = nullptr;
  parent.AddChild("OnlineIntroDialog", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<OnlineIntroDialog>();
    Engine::Handle<OnlineIntroDialog> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "Playing online", kFrameSize);
    const float width = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;
    float y = 0;
    for (const Point& point : kPoints) {
      Engine::Node& row = dialog.body.AddChild(point.name);
      row.SetAnchors({0.5f, 1}, {0.5f, 1});
      row.SetPivot({0.5f, 1});
      row.SetSizeDelta({width, kPointStep - 20});
      row.SetAnchoredPosition({0, -y});
      Engine::Text& icon =
          Widgets::Icon(row, "Icon", point.icon, kIconSize, Widgets::Palette::kSeatInk[0]);
      // Puts the icon's left edge 8 in from the row's left edge, so it ends at 72. The words are
      // 104 narrower than the row and shifted right by 52: they start at 104 and end at the row's
      // right edge.
      icon.GetNode().SetAnchoredPosition({-width / 2 + kIconSize / 2 + 8, 0});
      Engine::Text& words =
          Widgets::Paragraph(row, "Words", point.words, {width - kIconSize - 40, kPointStep - 20},
                             Widgets::DialogText(dialog));
      words.SetAlignment(Engine::Text::Align::Left);
      words.GetNode().SetAnchoredPosition({(kIconSize + 40) / 2, 0});
      y += kPointStep;
    }
    auto buttons = Widgets::DialogButtons(dialog, {{"ContinueButton", "Got it"}});
    buttons[0]->Clicked.Bind(self, &OnlineIntroDialog::ContinueTapped);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &OnlineIntroDialog::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

void OnlineIntroDialog::ContinueTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // A second tap during the slide still clicks, but must not start `BumpOut` again. The flag is
  // never reset, so a dialog leaves once.
  if (leaving_) return;
  leaving_ = true;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void OnlineIntroDialog::DismissAnimationDone() {
  AlertDone.Raise();
}
