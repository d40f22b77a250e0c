#pragma once

#include <memory>

#include "engagement/challenge.h"
#include "engagement/challenge_panels.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The main menu's entry to the daily challenge: a pill with the task and its progress and time
// left, the wait before the next one, or the prize waiting to be claimed.
class ChallengeButton final : public Engine::Component {
 public:
  static constexpr Engine::Vec2 kSize{820, 96};

  // A child of `parent` named "ChallengeButton", `kSize` large, with layers "Progress",
  // "Loading" and "Completed".
  static ChallengeButton& Create(Engine::Node& parent);

  Engine::Button& GetButton() const { return *button_.Get(); }
  void Refresh();

 protected:
  void Start() override;
  void Update() override;

 private:
  Engine::Handle<Engine::Button> button_;
  Engine::Handle<Engine::Text> descriptionLabel_;
  Engine::Handle<Engine::Text> completedDescriptionLabel_;
  Engine::Handle<Engine::Text> progressLabel_;
  ChallengePanels panels_;
  std::shared_ptr<Tallowen::Challenge> active_;
};
