#pragma once

#include <memory>

#include "animation/pop.h"
#include "engagement/challenge.h"
#include "engagement/challenge_panels.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The daily challenge's dialog: the running challenge with its progress and time left, the wait
// before the next one, or the completed one with its claim; and the offer to replace the
// challenge, or end the wait, for coins or a rewarded video. It raises `AlertDone` once it has
// slid out; the presenter then destroys it.
class ChallengeAlert final : public Engine::Component {
 public:
  static constexpr float kLargeProgress = 75;
  static constexpr float kSmallProgress = 55;
  // Progress texts shorter than this take the large size.
  static constexpr std::size_t kLargeProgressLength = 6;

  // A full-size child of `parent` named "ChallengeAlert", sliding in. Panels "Progress",
  // "Loading", "Completed" and "GetNew"; buttons "ClaimButton", "GetNewButton",
  // "SkipWaitButton", "VideoButton", "CoinButton", "NoThanksButton", "ContinueButton",
  // "WaitContinueButton" and "Close"; the coin shower "ShowerEffect".
  static ChallengeAlert& Create(Engine::Node& parent);

  Engine::Event<> AlertDone;

  void UpdateChallenge();
  void ClaimButtonTapped();
  void GetNewChallengeButtonTapped();
  void VideoButtonTapped();
  void CoinButtonTapped();
  void NoThanksButtonTapped();
  void ContinueSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

 protected:
  void Start() override;
  void Update() override;

 private:
  void DisplayStore();
  void DisplayNoVideos();
  void LoadCoinsEarnedAlert(int earned);
  // Skips the challenge shown, or its wait, as it reads now.
  void Skip(bool spendCurrency);

  Engine::Handle<Pop> pop_;
  ChallengePanels panels_;
  Engine::Handle<Engine::Node> getNewTransform_;
  Engine::Handle<Engine::Text> progresLabel_;
  Engine::Handle<Engine::Text> progressTypeLabel_;
  Engine::Handle<Engine::Text> descriptionLabel_;
  Engine::Handle<Engine::Text> completedDescriptionLabel_;
  Engine::Handle<Engine::Text> getNewLabel_;
  // The coin shower poured over the dialog by a claim.
  Engine::Handle<Engine::Node> showerEffect_;
  std::shared_ptr<Tallowen::Challenge> active_;
  bool leaving_ = false;
};
