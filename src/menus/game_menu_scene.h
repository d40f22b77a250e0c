#pragma once

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/rummy_configuration.h"

// The side menu, opened by the table's menu button and by the main menu: statistics, the
// instructions, the sound and speed switches, the contact page and quitting, and at the table
// also forfeiting and the way back to the main menu. It slides in from the left; its done event
// comes when it has left, or when a statistics or instructions dialog opened from it is done.
class GameMenuScene final : public Engine::Component {
 public:
  // Where the menu opens: the table adds the forfeit and main-menu buttons.
  enum class Place { MainMenu, Table };

  static constexpr Engine::Vec2 kPanelSize{640, 1080};

  // A full-size child of `parent`, named "GameMenuScene", sliding in.
  static GameMenuScene& Create(Engine::Node& parent, Place place);

  Engine::Event<> DialogDone;
  Engine::Event<> ReturnToMain;
  Engine::Event<> ForfeitSelected;

  // The table's menu shows the game's mode and difficulty ("Online" in an online game, which
  // also hides the way back to the main menu).
  void LoadGameConfiguration(const Tallowen::RummyConfiguration& config);

  // The buttons.
  void ForfeitTapped();
  void GameMenuDone();
  void ReturnToMainTapped();
  void StatisticsTapped();
  void InstructionsTapped();
  void StoreTapped();
  void ContactUsTapped();
  void ToggleSounds();
  void ToggleGameSpeed();
  void ExitButtonTapped();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

  void RefreshSpeedImage();
  void RefreshSoundsImage();

 protected:
  void Start() override;

 private:
  // Closing a dialog opened from the menu closes the menu too.
  void ChildDialogDone(Engine::Node* dialog);

  Engine::Handle<Pop> pop_;
  Engine::Handle<Engine::Node> panel_;
  Engine::Handle<Engine::Node> gameInfo_;
  Engine::Handle<Engine::Text> gameInfoLabel_;
  Engine::Handle<Engine::Node> mainMenuButton_;
  Engine::Handle<Engine::Button> soundButton_;
  Engine::Handle<Engine::Button> speedButton_;
  Engine::Handle<Engine::Text> soundCaption_;
  Engine::Handle<Engine::Text> speedCaption_;
  bool leaving_ = false;
};
