#pragma once

#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "rules/game_enums.h"

class TableView;
namespace Engine {
class Node;
}

// The table view of every scene kind, full size under `parent`: a fan and a panel per seat of
// the mode (the player at the bottom, the others along the top), both meld areas, the stock and
// pile, the staging area with its buttons, the joker pick, the sort button and, for the dealer's
// mode, the dealer's joker. The top left corner (the menu) and the two right-most round-button
// slots at the bottom right (hint and joker) stay free for the scene's controller.
TableView& BuildTableView(Engine::Node& parent, Tallowen::GameMode variant);

// Places the table's objects for the size of the view whenever it changes (from 4:3 to 21:9
// nothing overlaps or leaves the window), and lays the cards out again.
class TableLayout : public Engine::Component {
 public:
  struct Seat {
    Engine::Handle<Engine::Node> hand, panel, deal, jokerLocation;
  };

  static constexpr float kMargin = 40;
  // Room kept for the controller's round buttons, from the right edge.
  static constexpr float kButtonSlot = 176;
  static constexpr float kMenuRoom = 200;

  Tallowen::GameMode variant = Tallowen::GameMode::Regular;
  std::vector<Seat> seats;  // the bottom seat first, then the top ones left to right
  Engine::Handle<Engine::Node> ourMelds, theirMelds;
  Engine::Handle<Engine::Node> stock, pile, stockGlow, pileGlow;
  Engine::Handle<Engine::Node> compactPile, inspect, staging, stagedCards, stagingGlow;
  Engine::Handle<Engine::Node> commit, recall, undo, discardTarget, discardGlow;
  Engine::Handle<Engine::Node> jokerCard, jokerValues, jokerRest, jokerCaption, jokerGlow;
  Engine::Handle<Engine::Node> handGlow, sort;
  Engine::Handle<Engine::Node> jokerBase, dealerCards, dealerGlow, splitLabel;
  Engine::Handle<Engine::Node> playerPower, opponentPower;

  // Places everything for a view of this size (canvas units).
  void Apply(Engine::Vec2 size);

 protected:
  void Update() override;

 private:
  Engine::Vec2 applied_{0, 0};
};
