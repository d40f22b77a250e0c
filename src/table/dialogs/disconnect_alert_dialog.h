#pragma once

#include <string>

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

namespace Tallowen {
class RummyBoard;
}
namespace Widgets {
struct Dialog;
}

// Shown once when an online game loses its opponent: the player finishes the game against the
// computer, or settles it now as a win, a draw or a loss, as the scores allow. The end of the
// slide-out raises `AlertDone`; the first choice stands.
class DisconnectAlertDialog final : public Engine::Component {
 public:
  // The explanation as written for the template; "[Player]" becomes the opponent's name.
  static constexpr std::string_view kInfoText =
      "[Player] has left the game. Finish it against the computer, or end it now?";
  static constexpr std::string_view kBackgroundedText =
      "You closed the connection by Backgrounding the game. Would you like to complete the game "
      "or end it now?";

  // A full-size child of `parent`, named "DisconnectAlertDialog", sliding in.
  static DisconnectAlertDialog& Create(Engine::Node& parent);

  Engine::Event<> AlertDone;

  // Fills the texts and picks the choices from the board's scores and the bet level.
  void LoadGame(const Tallowen::RummyBoard& board);

  // Bound to the buttons.
  void ContinueSelected();
  void WinSelected();
  void DrawSelected();
  void LoseSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

  Tallowen::OutcomeType Outcome() const { return outcome_; }

 private:
  struct Choice {
    Engine::Handle<Engine::Node> button;
    Engine::Handle<Engine::Node> chips;
    Engine::Handle<Engine::Text> amount;
    Engine::Handle<Engine::Node> friendly;
  };

  void Choose(Tallowen::OutcomeType outcome);
  // `friendlyText` null: the choice pays nothing and says nothing above its button.
  static Choice BuildChoice(Widgets::Dialog& dialog, Engine::Handle<DisconnectAlertDialog> self,
                            const char* name, const char* label, const char* friendlyText,
                            void (DisconnectAlertDialog::*handler)());

  Engine::Handle<Pop> pop_;
  Engine::Handle<Engine::Text> infoLabel_;
  Choice win_;
  Choice draw_;
  Choice lose_;
  Tallowen::OutcomeType outcome_ = Tallowen::OutcomeType::None;
};
