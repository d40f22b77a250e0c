#pragma once

#include <optional>

#include "platform/scene/geometry.h"
#include "platform/scene/pointer.h"

class CardController;
class CardFanController;
class TableView;
namespace Engine {
class Node;
}

// Turns the pointer events of the table surface into the player's moves: draws from the stock
// or the pile, staging and unstaging, reordering the hand, lay-offs by drag, discards, joker
// blocks and the joker that splits the pile. A drag shorter than the view's threshold is a tap.
class PointerInput {
 public:
  explicit PointerInput(TableView& view) : view_(view) {}

  void OnBeginDrag(const Engine::PointerEvent& event);
  void OnDrag(const Engine::PointerEvent& event);
  void OnEndDrag(const Engine::PointerEvent& event);
  void OnClick(const Engine::PointerEvent& event);
  // Lowers a joker raised to split the pile.
  void LeaveSplitMode();

 private:
  std::optional<Engine::Vec2> ToLocal(Engine::Vec2 pixel) const;
  CardController* PickCard(Engine::Vec2 point) const;
  // The fans a dragged card goes back to when it is dropped nowhere.
  void ReturnCards();

  void HandleDragForDraw();
  void HandleEndDragForDraw();
  void HandleDragForMeld();
  void HandleEndDragForMeld();
  void HandleClickForDrawStage(Engine::Vec2 point);
  void HandleClickForMeldStage(Engine::Vec2 point);
  void AfterMeldDrop();
  // A card dropped into the hand takes the place where it was dropped, on the board as shown.
  void ReorderInHand(CardFanController& hand, CardController& card);

  struct MeldTargets;
  MeldTargets ComputeMeldTargets(CardController& card) const;

  TableView& view_;
};
