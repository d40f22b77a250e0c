#pragma once

#include "platform/base/event.h"
#include "rules/moves.h"
#include "rules/rummy_board.h"

// What the scene controller sees of the table view: the view turns the player's taps and drags
// into moves and animates every move that the controller applies; the controller drives the
// game. The view never changes the board's game state itself (only the player's hand order and
// sort option); every draw, meld, lay-off, discard and joker block leaves it on `MoveHandler`.
class GameView {
 public:
  // The view's input mode. Draw also stands for "no turn of the player is open".
  enum class GameViewMode { Draw = 0, Meld = 1, Layoff = 2, Joker = 3 };

  GameView() = default;
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;
  virtual ~GameView() = default;

  // The player made a draw, meld, lay-off, discard or joker block.
  Engine::Event<const Tallowen::Move&> MoveHandler;
  // The player tapped undo; carries the board's current draw.
  Engine::Event<const Tallowen::DrawMove&> UndoMoveHandler;
  // The animation of the move last handed to `ApplyMove` or `UndoMove` has finished.
  Engine::Event<> GameViewMoveCompleted;
  // `DisplayHandOver` has closed the hand.
  Engine::Event<> GameViewShowHandSummary;
  // The player tapped the compacted discard pile while melding.
  Engine::Event<> GameViewShowDiscardInspect;

  // Binds the board (which must outlive the binding) and rebuilds the whole table from it.
  virtual void LoadGame(Tallowen::RummyBoard& board) = 0;
  // Animates a move that the board has just applied (as the board resolved it). Ends with
  // `GameViewMoveCompleted`.
  virtual void ApplyMove(const Tallowen::Move& move) = 0;
  // Animates a draw that the board has just undone. Ends with `GameViewMoveCompleted`.
  virtual void UndoMove(const Tallowen::DrawMove& move) = 0;
  // Closes melding mode, plays the end-of-hand sound and raises `GameViewShowHandSummary`.
  virtual void DisplayHandOver() = 0;
  // Opens the player's turn at the board's stage and turns input on.
  virtual void EnableMove() = 0;
  // Turns input off and leaves any open pick (the turn timer ran out).
  virtual void DisableTouch() = 0;

  // Clears the highlights and shows that another seat is thinking or playing.
  virtual void DisplayWaitingIndicator() = 0;
  virtual void HideWaitingIndicators() = 0;
  // Meld 0 and score 0 on every seat panel, and the names "Me" and "Opponent".
  virtual void DisplayDefaultScores() = 0;
  // The local seat's turn timer; nothing when no board is bound.
  virtual void UpdateMoveTimer(float secondsLeft, bool active) = 0;
  // Whether the undo button of melding mode takes taps (online games allow three undos a turn).
  virtual void SetUndoInteractable(bool interactable) = 0;

  // Hints for the player's own turn: bounce the card to draw or discard, or stage the meld.
  virtual void DisplayDrawMoveHint(const Tallowen::DrawMove& move) = 0;
  virtual void DisplayMeldMoveHint(const Tallowen::Move& move) = 0;
};
