#pragma once

#include <cstdint>
#include <memory>

#include "engagement/challenge.h"
#include "engagement/challenge_panels.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/pointer.h"
#include "platform/scene/text.h"

// The banner of the daily challenge at the start of a game: the task, its progress and the time
// left. It leaves by itself after a while, or at once when the player swipes it upwards; then it
// raises `AlertDone` and the table destroys it. Progress made during the game shows the next time
// a banner is created.
class ChallengeNotification final : public Engine::Component, public Engine::PointerHandler {
 public:
  static constexpr float kDragThreshold = 10.0f;
  static constexpr float kLargeProgress = 125;
  static constexpr float kSmallProgress = 90;
  static constexpr std::size_t kLargeProgressLength = 6;
  static constexpr float kShownSeconds = 8;

  // A full-size child of `parent` named "ChallengeNotification", whose banner slides in from
  // above: panels "Progress" and "Completed".
  static ChallengeNotification& Create(Engine::Node& parent);

  Engine::Event<> AlertDone;

  void UpdateChallenge();
  // Bound to the end of either panel's exit.
  void BumpOutCompleted();

  std::uint32_t HandledPointerEvents() const override {
    return Engine::kBeginDrag | Engine::kDrag | Engine::kEndDrag;
  }
  void OnBeginDrag(const Engine::PointerEvent& event) override;
  void OnDrag(const Engine::PointerEvent& event) override;
  void OnEndDrag(const Engine::PointerEvent& event) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::optional<Engine::Vec2> LocalPoint(Engine::Vec2 pixel) const;

  ChallengePanels panels_;
  Engine::Handle<Engine::Text> descriptionLabel_;
  Engine::Handle<Engine::Text> completedDescriptionLabel_;
  Engine::Handle<Engine::Text> progresLabel_;
  Engine::Handle<Engine::Text> progressTypeLabel_;
  std::shared_ptr<Tallowen::Challenge> active_;
  bool isPointerPressed_ = false;
  Engine::Vec2 prevLocation_{};
  Engine::Vec2 startLocation_{};
  float moveDelta_ = 0;
  std::int64_t pointerId_ = 0;
  bool done_ = false;
};
