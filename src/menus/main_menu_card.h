#pragma once

#include <vector>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "rules/game_enums.h"

// The base of every card of the menus' carousels: a tap plays the tap sound and raises one event
// with the card as sender; the menu that made the card decides what the tap means.
class MainMenuCard : public Engine::Component {
 public:
  Engine::Event<MainMenuCard&> EventHandler;
  Tallowen::MenuCardType type = Tallowen::MenuCardType::GameMode;

  virtual void CardTapped();

 protected:
  // Makes the button's clicks tap this card.
  void BindTap(Engine::Button& button);
};

// Two small cards stacked in the room of one: the first added goes to the top section, every
// later one to the bottom.
class DualMenuCard final : public MainMenuCard {
 public:
  static DualMenuCard& Create(Engine::Node& parent);

  void AddCard(MainMenuCard& card);
  std::size_t Count() const { return cards_.size(); }
  const std::vector<Engine::Handle<MainMenuCard>>& Cards() const { return cards_; }

 private:
  Engine::Handle<Engine::Node> topSection_;
  Engine::Handle<Engine::Node> bottomSection_;
  std::vector<Engine::Handle<MainMenuCard>> cards_;
};

// The menus' card colours, one a mode.
Engine::Color ModeCardColor(Tallowen::GameMode mode);
