#pragma once

#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/text.h"
#include "rules/rummy_configuration.h"

// The panel of one seat: its name on a dot of the seat's colour, the total score, the points
// melded this hand, the points left in hand, the target score, and a turn indicator that is a
// waiting sign or the turn timer's countdown. The optional parts may be absent on a panel.
class PlayerInfo : public Engine::Component {
 public:
  // Parts of the panel, set by its template.
  Engine::Handle<Engine::Text> playerName;
  Engine::Handle<Engine::Text> scoreLabel;
  Engine::Handle<Engine::Text> deadwoodLabel;
  Engine::Handle<Engine::Text> meldLabel;
  Engine::Handle<Engine::Text> winScoreLabel;
  Engine::Handle<Engine::Node> timerIndicator;
  Engine::Handle<Engine::Text> timerLabel;
  Engine::Handle<Engine::Image> baseImage;
  // The frame that shows whose turn it is.
  Engine::Handle<Engine::Node> turnMarker;

  void LoadPlayer(const Tallowen::Player& player);
  void UpdateScore(int score);
  void SetMeld(int points);
  void SetDeadwood(int points);
  void UpdateWinScore(int score);
  void UpdateWaitingIndicator(bool active);
  void UpdateTimer(float timeLeft, bool active);
  void SetTurn(bool current);
  bool IsTurn() const;

  // A seat panel under `parent`: the tall one of the player at the bottom, or the compact one
  // of another seat.
  static PlayerInfo& Build(Engine::Node& parent, std::string name, bool local);
  static constexpr Engine::Vec2 kLocalSize{300, 220};
  static constexpr Engine::Vec2 kOtherSize{360, 112};

 protected:
  void Awake() override;
};
