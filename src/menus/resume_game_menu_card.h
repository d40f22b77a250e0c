#pragma once

#include "menus/game_menu_card.h"
#include "platform/scene/text.h"

// The saved game on a card: its mode, its difficulty and the running totals of the seats.
class ResumeGameMenuCard final : public GameMenuCard {
 public:
  static constexpr Engine::Vec2 kSize{640, 190};

  static ResumeGameMenuCard& Create(Engine::Node& parent);

  void SetBoard(const Tallowen::RummyBoard& board);
  bool HasBoard() const { return hasBoard_; }

 protected:
  void Start() override {}

 private:
  bool hasBoard_ = false;
  Engine::Handle<Engine::Text> gameModeLabel_;
  Engine::Handle<Engine::Text> difficultyLabel_;
  Engine::Handle<Engine::Text> playerLabel_;
  Engine::Handle<Engine::Text> opponentLabel_;
};
