#pragma once

#include <array>

#include "animation/bump.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

// The dealer's choice of the joker's power in DealerGambit: Wild, Double or Split, with the mode's
// help. The chosen card stays while the rest of the dialog leaves; the end of that exit raises
// `JokerSelectionDone` with the choice. Online, a 30 s timer picks at random. The first choice
// stands: a later tap or the timer changes nothing.
class JokerSelectionDialog final : public Engine::Component {
 public:
  static constexpr float kMoveSeconds = 30;

  // A full-size child of `parent`, named "JokerSelectionDialog", entering from below.
  static JokerSelectionDialog& Create(Engine::Node& parent);

  Engine::Event<Tallowen::JokerType> JokerSelectionDone;

  // Bound to the three cards.
  void WildOptionSelected();
  void DoubleOptionSelected();
  void SplitOptionSelected();
  // The timer's choice.
  void RandomOptionSelected();
  // Bound to the help button: the mode's introduction over the dialog.
  void HelpOptionSelected();
  // Starts the 30 s timer of an online game.
  void StartMoveTimer();
  // Bound to the end of the dialog's exit.
  void DismissAnimationDone();

  bool MoveTimeActive() const { return moveTimeActive_; }
  float MoveTimeLeft() const { return moveTimeLeft_; }
  bool HasChosen() const { return chosen_; }
  Tallowen::JokerType Type() const { return type_; }

 protected:
  void FixedUpdate() override;
  void Update() override;

 private:
  void Choose(int index, Tallowen::JokerType type);
  void Relocate(int index);

  Engine::Handle<Engine::Node> buttonRelocationObject_;
  Engine::Handle<Bump> baseObject_;
  // [0] the timer's notice, [1] Wild, [2] Double, [3] Split.
  std::array<Engine::Handle<Engine::Node>, 4> buttonObjects_;
  std::array<Engine::Handle<Engine::Node>, 4> triggerObjects_;
  Engine::Handle<Engine::Text> timerLabel_;
  Tallowen::JokerType type_ = Tallowen::JokerType::Wild;
  bool moveTimeActive_ = false;
  float moveTimeLeft_ = 0;
  int shownSeconds_ = -1;
  bool chosen_ = false;
};
