#pragma once

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"
#include "widgets/pie_chart.h"

// The statistics of one mode at one difficulty: games and hands played, won and lost, each with
// a pie of the share won, the high score and the best hand.
class StatisticsCard final : public Engine::Component {
 public:
  static constexpr Engine::Vec2 kSize{480, 680};

  // A card named after its difficulty, under `parent`.
  static StatisticsCard& Create(Engine::Node& parent, Tallowen::Difficulty difficulty);

  void DifficultySelected(Tallowen::GameMode mode, Tallowen::Difficulty difficulty);
  Tallowen::Difficulty Difficulty() const { return difficulty_; }
  const Widgets::PieChart* GamesChart() const { return gamesChart_.Get(); }
  const Widgets::PieChart* HandsChart() const { return handsChart_.Get(); }

 protected:
  void Start() override;

 private:
  Tallowen::Difficulty difficulty_ = Tallowen::Difficulty::Easy;
  Engine::Handle<Engine::Text> gamesPlayedLabel_, gamesWonLabel_, gamesLostLabel_;
  Engine::Handle<Engine::Text> handsPlayedLabel_, handsWonLabel_, handsLostLabel_;
  Engine::Handle<Engine::Text> highScoreLabel_, bestHandLabel_;
  Engine::Handle<Widgets::PieChart> gamesChart_, handsChart_;
};
