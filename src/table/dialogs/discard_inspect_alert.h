#pragma once

#include "animation/pop.h"
#include "cards/card_collection.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "table/cards/card_fan_controller.h"

// Shows the whole discard pile face up in one row, from the bottom card on the left to the top
// card on the right. Its card views are its own and go with it; the cards stay the board's.
class DiscardInspectAlert final : public Engine::Component {
 public:
  static constexpr float kCardSpacing = 100;  // fewer cards spread no wider than this

  // A full-size child of `parent`, named "DiscardInspectAlert", sliding in. The scene's card
  // factory makes the card views.
  static DiscardInspectAlert& Create(Engine::Node& parent);

  Engine::Event<> AlertDone;

  void LoadCards(const CardLibrary::CardCollection& cards);
  // Bound to the Done button.
  void ContinueSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

  CardFanController* CardFan() const { return cardFan_.Get(); }

 private:
  Engine::Handle<Pop> pop_;
  Engine::Handle<CardFanController> cardFan_;
  Engine::Handle<Engine::Node> cardBoxTransform_;
  Engine::Handle<Engine::Text> countLabel_;
  bool leaving_ = false;
};
