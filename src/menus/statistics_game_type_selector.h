#pragma once

#include <array>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// The mode selector of the statistics dialog: a stack of the six modes' cards with the current
// mode in the middle, the next above and the previous below, the rest hidden behind. Advancing
// moves every card one place down, gliding at each fixed step.
class StatisticsGameTypeSelector final : public Engine::Component {
 public:
  static constexpr int kPositions = 6;
  static constexpr int kTop = 0, kMid = 1, kBot = 2;
  static constexpr float kSpacing = 0.18f;  // of the container's height, between places
  static constexpr float kSettled = 0.05f;  // a step shorter than this ends the glide

  struct cCard {  // NOLINT(readability-identifier-naming): the selector's own record name
    Engine::Handle<Engine::Node> Obj;
    int Cycle = 0;
    bool Moving = false;
    Engine::Vec2 Target;
    float TAlpha = 1;
    Engine::Vec3 TScale{1, 1, 1};
    Engine::Handle<Engine::CanvasGroup> Cg;
  };

  // A child of `parent` named "StatisticsGameTypeSelector", `size` units, with one card a mode.
  static StatisticsGameTypeSelector& Create(Engine::Node& parent, Engine::Vec2 size);

  Engine::Event<int> GameTypeChanged;

  void MoveToIndex(int type);
  // Bound to the control that advances to the next mode.
  void HandleCycle();
  void PlaceCard(std::size_t i, int cycle);

  int Current() const { return current_; }
  const std::vector<cCard>& Cards() const { return card_; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  int PositionOf(std::size_t i) const;
  void Aim(std::size_t i, int position);

  Engine::Handle<Engine::Node> container_;
  std::array<Engine::Handle<Engine::Node>, kPositions> boxes_;
  std::vector<cCard> card_;
  std::array<Engine::Vec2, kPositions> positions_{};
  std::array<float, kPositions> scales_{};
  std::array<float, kPositions> alphas_{};
  std::array<float, kPositions> speeds_{};
  int current_ = 0;
  bool isInitialized_ = false;
};
