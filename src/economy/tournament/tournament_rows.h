#pragma once

#include <string>

#include "account/tournament_records.h"
#include "platform/base/handle.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// One entry of the weekly board on the leaderboard card: position, name and chips won.
class TournamentScoreRow final : public Engine::Component {
 public:
  static constexpr float kHeight = 56;

  // A row of `width` under `parent`; the player's own row is lit in gold.
  static TournamentScoreRow& Create(Engine::Node& parent, std::string name, float width,
                                    bool own = false);

  Engine::Handle<Engine::Text> nameLabel;
  Engine::Handle<Engine::Text> rankLabel;
  Engine::Handle<Engine::Text> scoreLabel;

  // The rank shows from 1; the score with its thousands grouped.
  void LoadTournamentScore(const Tallowen::TournamentScore& score);
};

// One row of the prize table: the ranks, and the coins and chips they win; an amount of 0 leaves
// its group fully transparent.
class TournamentPrizeTableRow final : public Engine::Component {
 public:
  static constexpr float kHeight = 60;

  static TournamentPrizeTableRow& Create(Engine::Node& parent, std::string name, float width,
                                         bool striped);

  Engine::Handle<Engine::Text> positionLabel;
  Engine::Handle<Engine::Text> coinsLabel;
  Engine::Handle<Engine::Text> chipsLabel;
  Engine::Handle<Engine::CanvasGroup> coinsCanvasGroup;
  Engine::Handle<Engine::CanvasGroup> chipsCanvasGroup;

  void LoadTournamentPrize(const Tallowen::TournamentPrizeRow& row);
};
