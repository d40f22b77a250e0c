#pragma once

#include "platform/scene/component.h"
#include "rules/game_enums.h"
#include "rules/moves.h"

class TableView;

// Plays every applied move on the table as a timed sequence and raises the view's
// `GameViewMoveCompleted` once at its end. The sequences read the board after the move; their
// waits follow the game speed read when each starts.
class MoveAnimator : public Engine::Component {
 public:
  explicit MoveAnimator(TableView& view) : view_(view) {}

  void Apply(const Tallowen::Move& move);
  void Undo(const Tallowen::DrawMove& move);
  bool Running() const { return running_ > 0; }

  // Seconds of the waits at a game speed.
  static float MoveWait(Tallowen::GameSpeed speed);
  static float DiscardWait(Tallowen::GameSpeed speed);
  static float DealDelay(Tallowen::GameSpeed speed);
  static constexpr float kDealerJokerWait = 0.5f;
  static constexpr float kJokerFaceWait = 0.3f;

 private:
  void Begin() { ++running_; }
  void Complete();
  void StartSequence(Engine::Routine routine);

  Engine::Routine Deal(Tallowen::DealMove move);
  Engine::Routine Upturn(Tallowen::UpturnMove move);
  Engine::Routine Draw(Tallowen::DrawMove move);
  Engine::Routine UndoDraw(Tallowen::DrawMove move);
  Engine::Routine Discard(Tallowen::DiscardMove move);
  Engine::Routine Meld(Tallowen::MeldMove move);
  Engine::Routine Powerup(Tallowen::PowerupMove move);
  Engine::Routine DealerJoker(Tallowen::DealerJokerMove move);
  Engine::Routine JokerBlock(Tallowen::JokerBlockMove move);

  TableView& view_;
  int running_ = 0;
};
