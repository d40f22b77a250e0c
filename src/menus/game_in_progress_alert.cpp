/*
 * Asks what to do about a saved game and reports the answer once the dialog has slid away. Create
 * builds the dialog, with a slot for the saved game's card, and binds its three buttons. Each
 * button goes through Leave, which records the answer and starts the slide; DismissAnimationDone
 * then raises the matching event.
 */
#include "menus/game_in_progress_alert.h"

#include "core/sound_manager.h"
#include "menus/main_menu_scroll_manager.h"
#include "menus/resume_game_menu_card.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1000, 660};

}  // namespace

GameInProgressAlert& GameInProgressAlert::Create(Engine::Node& parent) {
  GameInProgressAlert* made = nullptr;
  parent.AddChild("GameInProgressAlert", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<GameInProgressAlert>();
    Engine::Handle<GameInProgressAlert> self(made);
    Widgets::Dialog dialog =
        Widgets::DialogFrame(root, "Shade", "A game is in progress", kFrameSize);
    const float width = kFrameSize.x - 2 * Widgets::DialogLayout::kPadding;
    Engine::Text& message = Widgets::Paragraph(
        dialog.body, "Message",
        "Carry on with your saved game, or start a new one? A new game replaces the saved one.",
        {width, 100}, Widgets::DialogText(dialog));
    message.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
    message.GetNode().SetPivot({0.5f, 1});
    // The saved game, shown by the scroll manager when there is one.
    Engine::Node& slot = dialog.body.AddChild("SavedGame");
    slot.SetAnchors({0.5f, 0}, {0.5f, 0});
    slot.SetPivot({0.5f, 0});
    slot.SetSizeDelta(ResumeGameMenuCard::kSize);
    // The slot is anchored by its foot, 20 units above the bottom of the dialog's body, while the
    // message hangs from the top.
    slot.SetAnchoredPosition({0, 20});
    ResumeGameMenuCard::Create(slot);
    root.AddComponent<MainMenuScrollManager>().mainMenuCards.emplace_back(&slot);
    auto buttons = Widgets::DialogButtons(
        dialog,
        {{"ResumeButton", "Resume"}, {"NewGameButton", "New game"}, {"CancelButton", "Back"}});
    // The indexes follow the order of the list above, so reordering the buttons means reordering
    // these bindings too.
    buttons[0]->Clicked.Bind(self, &GameInProgressAlert::ResumeSelected);
    buttons[1]->Clicked.Bind(self, &GameInProgressAlert::NewGameSelected);
    buttons[2]->Clicked.Bind(self, &GameInProgressAlert::CancelSelected);
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &GameInProgressAlert::DismissAnimationDone);
    made->pop_ = &pop;
  });
  return *made;
}

void GameInProgressAlert::NewGameSelected() {
  Leave(true, false);
}

void GameInProgressAlert::ResumeSelected() {
  Leave(false, true);
}

void GameInProgressAlert::CancelSelected() {
  Leave(false, false);
}

void GameInProgressAlert::Leave(bool isNew, bool isResume) {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  // A second tap while the alert slides out does not change the answer.
  if (leaving_) return;
  // Never reset, so one alert gives one answer; asking again takes a new alert.
  leaving_ = true;
  isNew_ = isNew;
  isResume_ = isResume;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void GameInProgressAlert::DismissAnimationDone() {
  // At most one of the flags is set, as Leave's callers never pass true twice. With both false the
  // answer is to go back.
  if (isNew_) {
    NewGame.Raise();
  } else if (isResume_) {
    ResumeGame.Raise();
  } else {
    CancelGame.Raise();
  }
}
