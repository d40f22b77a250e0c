#pragma once

#include <vector>

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"
#include "rules/rummy_board.h"

// The score card between two hands: a row for each of the last hands (with the Persian bonus
// rows), the running totals, and Continue. An online card continues by itself after 30 s.
class ScoreCardScene : public Engine::Component {
 public:
  static constexpr int kRows = 7;  // a Persian game needs six
  static constexpr float kAutomaticContinueSeconds = 30;
  static constexpr int kPersianWinBonus = 50;

  // A full-size child of `parent`, named "ScoreCardScene", with a column for each seat that the
  // mode scores (two teams in the team modes), sliding in.
  static ScoreCardScene& Create(Engine::Node& parent, Tallowen::GameMode mode);

  Engine::Event<> DialogDone;

  // Fills the card from the board's score card; the board need not outlive the call.
  virtual void LoadGameProgress(Tallowen::RummyBoard& board);
  // Bound to the Continue button.
  virtual void ContinueTapped();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();
  // Every hand and seat cell empty, every total "0".
  void Clear();

  bool AutomaticContinueActive() const { return moveTimeActive_; }

 protected:
  // The cells of the card, one per row or column.
  struct Cells {
    std::vector<Engine::Handle<Engine::Text>> nameLabels;
    std::vector<Engine::Handle<Engine::Text>> roundLabels;
    std::vector<Engine::Handle<Engine::Text>> playerLabels;
    std::vector<Engine::Handle<Engine::Text>> opponentLabels;
    std::vector<Engine::Handle<Engine::Text>> greenLabels;  // ThreePlayers only
    std::vector<Engine::Handle<Engine::Text>> totalLabels;
  };

  // The rows and totals of a score card of `rows` rows under `parent`, top centred; its height.
  static float BuildTable(Engine::Node& parent, Tallowen::GameMode mode, int rows, float width,
                          Cells& cells);
  static float TableHeight(int rows);

  void FixedUpdate() override;
  void SlideOut();

  Cells cells_;
  Engine::Handle<Pop> pop_;
  bool isGameOver_ = false;

 private:
  void FillRows(const Tallowen::RummyBoard& board);

  bool moveTimeActive_ = false;
  float moveTimeLeft_ = 0;
  bool leaving_ = false;
};
