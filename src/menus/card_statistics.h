#pragma once

#include <string>

#include "platform/base/handle.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"
#include "widgets/pie_chart.h"

// What the statistics cards of the menus show: a never-played layer, or a statistics layer with
// a two-slice pie of the games won and the won and lost counts.
struct CardStatistics {
  Engine::Handle<Engine::Node> neverPlayedLayer;
  Engine::Handle<Engine::Node> gameStatsLayer;
  Engine::Handle<Widgets::PieChart> pieChart;
  Engine::Handle<Engine::Text> wonLabel;
  Engine::Handle<Engine::Text> lostLabel;

  // The wins' slice is wins x 100 / games; with no games the never-played layer shows instead.
  void Show(int games, int wins, int losses) const;
  void Hide() const;

  // Both layers under `parent`, centred `y` units above its centre, `width` wide.
  static CardStatistics Build(Engine::Node& parent, float y, float width);
};

// The local statistics of a mode: at one difficulty, or summed over the four.
struct ModeRecord {
  int games = 0;
  int wins = 0;
  int losses = 0;

  static ModeRecord Of(Tallowen::GameMode mode, Tallowen::Difficulty difficulty);
  static ModeRecord OfAllDifficulties(Tallowen::GameMode mode);
  // The online statistics summed over the six modes.
  static ModeRecord Online();
};
