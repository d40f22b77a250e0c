/*
 * Shows a single point about jokers with one button, and reports in two steps. The tap raises
 * `PowerupSelected` and then starts the slide-out; the end of the slide raises `AlertDone`. A
 * listener that grants the joker belongs on the first event, one that waits for the dialog to be
 * gone on the second.
 */
#include "table/dialogs/powerup_intro_dialog.h"

#include "core/sound_manager.h"
#include "table/dialogs/intro_points.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/panels.h"

namespace {

constexpr float kFrameWidth = 960;

}  // namespace

PowerupIntroDialog& PowerupIntroDialog::Create(Engine::Node& parent) {
  PowerupIntroDialog* made = nullptr;
  parent.AddChild("PowerupIntroDialog", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<PowerupIntroDialog>();
    Engine::Handle<PowerupIntroDialog> self(made);
    const std::vector<TableDialogs::IntroPoint> points{
        {"A joker on the house",
         "A joker stands in for any card. Take this one for free, and two more to play later with "
         "the Joker button.",
         {"9C 0J=10C JC"}},
    };
    Widgets::Dialog dialog =
        TableDialogs::IntroPointsDialog(root, "Jokers", points, 1, kFrameWidth);
    auto buttons = Widgets::DialogButtons(dialog, {{"UseJoker", "Take the joker"}});
    buttons[0]->Clicked.Bind(self, &PowerupIntroDialog::PowerupSelectionDone);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &PowerupIntroDialog::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

// `selected_` is set before the event is raised, so neither a second tap during the slide-out nor
// a call made from a listener can raise `PowerupSelected` twice.
void PowerupIntroDialog::PowerupSelectionDone() {
  if (selected_) return;
  selected_ = true;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // The joker is played while the dialog leaves, so the player sees it arrive in the hand.
  PowerupSelected.Raise();
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void PowerupIntroDialog::DismissAnimationDone() {
  AlertDone.Raise();
}
