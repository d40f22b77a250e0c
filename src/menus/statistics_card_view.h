#pragma once

#include <vector>

#include "menus/statistics_card.h"
#include "platform/scene/scroll_rect.h"

// The row of difficulty cards of the statistics dialog: it scrolls sideways, opens on the
// stored difficulty and snaps to a resting place after each drag.
class StatisticsCardView final : public Engine::Component {
 public:
  static constexpr float kSnapSpeedLimit = 250;
  static constexpr float kSnapTimeFactor = 2;
  static constexpr float kMaximumSnapTime = 0.3f;

  // A child of `parent` named "StatisticsCardView" filling it, with a card per difficulty.
  static StatisticsCardView& Create(Engine::Node& parent);

  void DifficultySelected(Tallowen::Difficulty difficulty);
  void GameModeSelected(Tallowen::GameMode mode);
  // Bound to the end of a drag on the row.
  void OnEndDrag();
  // Where a drag released at `start` comes to rest, for a row of `cards` cards.
  static float SnapTarget(float start, std::size_t cards);
  static float DifficultyPosition(Tallowen::Difficulty difficulty, std::size_t cards);

  Engine::ScrollRect* Scroll() const { return scrollRect_.Get(); }
  const std::vector<Engine::Handle<StatisticsCard>>& Cards() const { return cards_; }

 protected:
  void Start() override;

 private:
  Engine::Routine SnapRect();

  Engine::Handle<Engine::ScrollRect> scrollRect_;
  std::vector<Engine::Handle<StatisticsCard>> cards_;
};
