/*
 * Shows a dialog with a single point and closes it through Dismiss, which both the Continue button
 * and the routine begun in Start call. Whichever comes first starts the slide-out; the alert
 * raises AlertDone at its end but does not remove itself.
 */
#include "table/dialogs/joker_intro_alert.h"

#include "table/dialogs/intro_points.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/panels.h"

namespace {

constexpr float kFrameWidth = 960;

}  // namespace

JokerIntroAlert& JokerIntroAlert::Create(Engine::Node& parent) {
  JokerIntroAlert* made = nullptr;
  parent.AddChild("JokerIntroAlert", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<JokerIntroAlert>();
    Engine::Handle<JokerIntroAlert> self(made);
    const std::vector<TableDialogs::IntroPoint> points{
        {"Two jokers for you",
         "On your turn, tap the Joker button to add a joker to your hand. Jokers stand in for any "
         "card.",
         {"0J"}},
    };
    Widgets::Dialog dialog =
        TableDialogs::IntroPointsDialog(root, "Jokers", points, 1, kFrameWidth);
    auto buttons = Widgets::DialogButtons(dialog, {{"Continue", "Continue"}});
    buttons[0]->Clicked.Bind(self, &JokerIntroAlert::ContinueButtonTapped);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &JokerIntroAlert::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

void JokerIntroAlert::Start() {
  StartRoutine(ContinueSelected());
}

Engine::Routine JokerIntroAlert::ContinueSelected() {
  // Continue does not cancel this wait. If it came first, the routine calls Dismiss later anyway
  // and finds isDismissed_ set.
  co_await Engine::Seconds(kShowSeconds);
  Dismiss();
}

void JokerIntroAlert::ContinueButtonTapped() {
  Dismiss();
}

void JokerIntroAlert::Dismiss() {
  if (isDismissed_) return;
  // Set before BumpOut, so a second call cannot start the slide-out again.
  isDismissed_ = true;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void JokerIntroAlert::DismissAnimationDone() {
  AlertDone.Raise();
}
