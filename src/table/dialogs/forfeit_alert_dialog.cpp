/*
 * Builds a dialog with two answers, Keep playing and Leave, and reports the one tapped. Both
 * buttons go through Leave, which stores the answer and starts the slide-out. The answer is raised
 * as an event only at the end of the slide, so the owner can take the dialog down then.
 */
#include "table/dialogs/forfeit_alert_dialog.h"

#include "core/sound_manager.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kFrameSize{820, 480};

}  // namespace

ForfeitAlertDialog& ForfeitAlertDialog::Create(Engine::Node& parent) {
  ForfeitAlertDialog* made = nullptr;
  parent.AddChild("ForfeitAlertDialog", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<ForfeitAlertDialog>();
    Engine::Handle<ForfeitAlertDialog> self(made);
    Widgets::Dialog dialog = Widgets::DialogFrame(root, "Shade", "Leave the game?", kFrameSize,
                                                  Widgets::DialogTheme::Dark);
    Widgets::Paragraph(
        dialog.body, "Message", "If you leave now, the game ends and counts as a loss.",
        {kFrameSize.x - 2 * Widgets::DialogLayout::kPadding, 0}, Widgets::DialogText(dialog))
        .GetNode()
        .Stretch();
    // The safe answer is the gold one.
    auto buttons = Widgets::DialogButtons(dialog, {{"Stay", "Keep playing"}, {"Forfeit", "Leave"}});
    // The buttons come back in the order of the list above, so swapping the entries there means
    // swapping these bindings too.
    buttons[0]->Clicked.Bind(self, &ForfeitAlertDialog::CancelSelected);
    buttons[1]->Clicked.Bind(self, &ForfeitAlertDialog::ForfeitSelected);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &ForfeitAlertDialog::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

void ForfeitAlertDialog::ForfeitSelected() {
  Leave(true);
}

void ForfeitAlertDialog::CancelSelected() {
  Leave(false);
}

void ForfeitAlertDialog::Leave(bool forfeit) {
  // A second tap while the dialog slides out must not turn the answer round.
  if (leaving_) return;
  leaving_ = true;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // Stored before the slide-out starts, since DismissAnimationDone reads it to pick which of the
  // two events to raise.
  isForfeit_ = forfeit;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void ForfeitAlertDialog::DismissAnimationDone() {
  if (isForfeit_) {
    ForfeitAccepted.Raise();
  } else {
    ForfeitCanceled.Raise();
  }
}
