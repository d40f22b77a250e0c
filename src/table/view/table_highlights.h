#pragma once

#include "platform/scene/component.h"
#include "rules/moves.h"

class TableView;

// The highlight frames of the table view (stock, pile, hand, staging area, discard target, joker
// pick, dealer's joker) and the meld tables' highlights, and the two hint displays.
class TableHighlights : public Engine::Component {
 public:
  explicit TableHighlights(TableView& view) : view_(view) {}

  void ClearAll();
  // Fits the hand highlight to the current seat's hand after the delay, shown when asked.
  void ResizeHandHighlight(float delay, bool present);
  void PresentHandHighlight(float delay);
  void PresentDiscardHighlight();
  void PresentDealerHighlight(bool present);
  // Hints show only on the player's own open turn, for the stage they were computed for.
  void DisplayDrawMoveHint(const Tallowen::DrawMove& move);
  void DisplayMeldMoveHint(const Tallowen::Move& move);

 private:
  Engine::Routine ResizeAfter(float delay, bool present);
  Engine::Routine PresentAfter(float delay);
  bool FitHandHighlight();
  bool IsOwnTurn(Tallowen::PlayerId mover) const;

  TableView& view_;
};
