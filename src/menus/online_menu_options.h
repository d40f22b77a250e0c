#pragma once

#include <vector>

#include "menus/main_menu_card.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/scroll_rect.h"

// The online page of the main menu: a carousel of the daily bonus, the way back to single play,
// the friendly game, the five bet levels, a running special offer, the weekly tournament's board
// and promotion cards. A tap
// that leads away makes every button of the page non-interactive first, so that one choice is
// taken. The online tutorial page is the same class with `isFirstTime` set: fixed buttons, no
// cards.
class OnlineMenuOptions final : public Engine::Component {
 public:
  static constexpr float kSlotWidth = 450;
  static constexpr float kMinimumContentWidth = 1920;
  static constexpr int kTutorialBetLevel = 0;
  static constexpr int kFriendlyBetLevel = -1;

  // A full-size child of `parent` named "OnlineMenuOptions": the carousel.
  static OnlineMenuOptions& Create(Engine::Node& parent);
  // A full-size child of `parent` named "OnlineTutorialOptions": the online tutorial page.
  static OnlineMenuOptions& CreateTutorial(Engine::Node& parent);
  // A full-size child of `parent` named "OnlineSlotTutorialOptions": the first online visit's
  // page, which leads to the daily bonus ("SlotMachineButton") or back ("TutorialBackButton").
  static OnlineMenuOptions& CreateSlotTutorial(Engine::Node& parent);

  Engine::Event<> DisplaySingleMode;
  Engine::Event<> DisplaySpecialOffer;
  Engine::Event<> DisplaySlotMachine;
  Engine::Event<> OnlineGameSelected;
  Engine::Event<> DisplayLeaderboardPrizes;
  Engine::Event<> DisplayTournamentResult;
  Engine::Event<> ConnectWithFacebook;

  void LoadMenuCards();
  void ReloadMenuCards();
  void DisableButtons();
  // The page can be used again, as after a store opened from it closes.
  void EnableButtons();

  // The tutorial page's buttons.
  void BackOptionSelected();
  void FriendOptionSelected();
  void OnlineBetSelected();
  void SlotMachineSelected();

  bool IsFirstTime() const { return isFirstTime_; }
  const std::vector<Engine::Handle<MainMenuCard>>& MainMenuCards() const { return mainMenuCards_; }
  Engine::Node* Content() const { return contentTransform_.Get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void FriendSelected();
  void BetSelected(int level);
  void PlaceCards();

  bool isFirstTime_ = false;
  bool specialOfferIncluded_ = false;
  float placedForWidth_ = 0;
  Engine::Handle<Engine::Node> contentTransform_;
  Engine::Handle<Engine::ScrollRect> scrollRect_;
  std::vector<Engine::Handle<MainMenuCard>> mainMenuCards_;
  std::vector<Engine::Handle<MainMenuCard>> smallMenuCards_;
  std::vector<Engine::Subscription> cardTaps_;
  // What DisableButtons turned off, and EnableButtons turns on again.
  std::vector<Engine::Handle<Engine::Button>> disabledButtons_;
};
