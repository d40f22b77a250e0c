#include "menus/game_in_progress_alert.h"

#include "core/sound_manager.h"
#include "menus/menu_dialogs.h"
#include "widgets/labels.h"
#include "widgets/panels.h"

namespace {

constexpr Engine::Vec2 kFrameSize{1000, 500};

}  // namespace

GameInProgressAlert& GameInProgressAlert::Create(Engine::Node& parent) {
  GameInProgressAlert* made = nullptr;
  parent.AddChild("GameInProgressAlert", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<GameInProgressAlert>();
    Engine::Handle<GameInProgressAlert> self(made);
    Widgets::Dialog dialog =
        Widgets::DialogFrame(root, "Shade", "A game is in progress", kFrameSize);
    Widgets::Paragraph(dialog.body, "Message",
                       "Carry on with your saved game, or start a new one? A new game replaces "
                       "the saved one.",
                       {kFrameSize.x - 2 * Widgets::DialogLayout::kPadding, 0},
                       Widgets::DialogText(dialog))
        .GetNode()
        .Stretch();
    auto buttons = Widgets::DialogButtons(
        dialog,
        {{"ResumeButton", "Resume"}, {"NewGameButton", "New game"}, {"CancelButton", "Back"}});
    buttons[0]->Clicked.Bind(self, &GameInProgressAlert::ResumeSelected);
    buttons[1]->Clicked.Bind(self, &GameInProgressAlert::NewGameSelected);
    buttons[2]->Clicked.Bind(self, &GameInProgressAlert::CancelSelected);
    Pop& pop = MenuDialogs::AddSlide(root, dialog);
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
  leaving_ = true;
  isNew_ = isNew;
  isResume_ = isResume;
  if (Pop* pop = pop_.Get()) pop->BumpOut();
}

void GameInProgressAlert::DismissAnimationDone() {
  if (isNew_) {
    NewGame.Raise();
  } else if (isResume_) {
    ResumeGame.Raise();
  } else {
    CancelGame.Raise();
  }
}
