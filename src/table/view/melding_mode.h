#pragma once

#include <vector>

#include "platform/scene/geometry.h"
#include "rules/game_enums.h"
#include "rules/moves.h"
#include "rules/rummy_meld.h"

class CardController;
class CardFanController;
class TableView;

// The player's turn on the table view: the marks of the draw stage, and melding mode with its
// staging area (the staging fan mirrored by the view's current meld), the commit, recall,
// discard and undo buttons, the lay-off pick and the joker pick. Staging is the view's own
// business: the board learns of it only when a move is raised.
class MeldingMode {
 public:
  explicit MeldingMode(TableView& view) : view_(view) {}

  // Back to the draw surface with nothing staged (a game is loaded).
  void Reset();
  void EnableMove();
  void EnableMeldingMode();
  void UpdateCurrentMeld();
  void CloseMeldingMode(Tallowen::PlayerId player);
  // Leaves the lay-off or joker pick for melding mode (a meld move is animated).
  void LeavePicks();

  void RecallButtonTapped();
  void RecallMeldingCards();
  void CommitButtonTapped();
  void CommitLayoffMove(Tallowen::MeldMove move);
  void HighlightPossibleMelds(const std::vector<const Tallowen::RummyMeld*>& melds);
  void HandleClickForLayoff(Engine::Vec2 point);
  void DisplayJokerSelection(const Tallowen::RummyMeld& meld);
  void HandleClickForJokerSelection(Engine::Vec2 point);
  void RecallExtraCards(const Tallowen::MeldMove& move);
  void DiscardButtonTapped();
  void UndoButtonTapped();

  // Staging: a card joins the current meld and the staging fan, leaving `from`.
  void StageCard(CardController& card, CardFanController* from);
  // A staged card goes back to the dealer's fan (the dealer's joker) or to the hand.
  void UnstageCard(CardController& card);
  // The dealer's joker while the board lets the dealer meld it.
  bool IsMeldableDealerJoker(const CardLibrary::PlayingCard& card) const;
  // Whether the board's deep pile card is staged as the meld requires (always true outside the
  // MeldDiscard stage).
  bool HoldsMeldCard(const Tallowen::RummyMeld& meld) const;
  bool IsMeldCard(const CardLibrary::PlayingCard& card) const;
  void Raise(const Tallowen::Move& move);

 private:
  void EnsureCurrentMeld();
  bool DiscardLive() const;
  void ShowButton(bool commit, bool recall, bool undo);
  // The staged views' card copies follow the current meld again (jokers valued or not).
  void RefreshStagedFaces();

  TableView& view_;
};
