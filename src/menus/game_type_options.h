#pragma once

#include <vector>

#include "animation/mover.h"
#include "core/notification_manager.h"
#include "menus/main_menu_card.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/scroll_rect.h"

class GameVariantMenuCard;

// The single-player menu: a horizontal carousel of the online entry, one card a bought mode,
// small locked cards paired two by two, the special offer while it runs and a promotion card.
// After a drag it snaps to its nearer end. The welcome tutorial is the same class with
// `isFirstTime` set: it builds no cards and forwards the taps of its fixed buttons.
class GameTypeOptions final : public Engine::Component {
 public:
  static constexpr float kSlotWidth = 480;
  static constexpr float kMinimumContentWidth = 1920;
  static constexpr float kSnapSpeedLimit = 250;
  static constexpr float kSnapTimeFactor = 0.5f;
  static constexpr float kMaximumSnapTime = 0.2f;
  static constexpr int kPointerBobs = 3;

  // A full-size child of `parent` named "GameTypeOptions": the carousel.
  static GameTypeOptions& Create(Engine::Node& parent);
  // A full-size child of `parent` named "WelcomeOptions": the welcome tutorial.
  static GameTypeOptions& CreateWelcome(Engine::Node& parent);

  Engine::Event<> ResumeGame;
  Engine::Event<> DisplayOnlineMode;
  Engine::Event<> DisplaySpecialOffer;
  Engine::Event<Tallowen::GameMode> GameModeSelected;
  Engine::Event<Tallowen::UnlockType> DisplayGameTypeStore;
  Engine::Event<> ConnectWithFacebook;
  Engine::Event<> SkipTutorial;

  void GameModeTapped(Tallowen::GameMode mode, const GameVariantMenuCard& card);
  void GameTypeStoreTapped(Tallowen::GameMode mode);
  void RegularModeTapped();
  void OnlineModeTapped();
  void SkipTutorialTapped();
  void FacebookButtonTapped();
  void PrivacyButtonTapped();
  void TermsOfServiceButtonTapped();
  void ReloadMenuCards();
  // Bound to the end of a drag on the carousel.
  void OnEndDrag();
  // Makes every button of the menu non-interactive.
  void DisableButtons();

  bool IsFirstTime() const { return isFirstTime_; }
  Engine::Button* FacebookButton() const { return facebookButton_.Get(); }
  const std::vector<Engine::Handle<MainMenuCard>>& MainMenuCards() const { return mainMenuCards_; }
  Engine::ScrollRect* Scroll() const { return scrollRect_.Get(); }
  Engine::Node* Content() const { return contentTransform_.Get(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void LoadMenuCards();
  void PlaceCards();
  Engine::Routine SnapRect();
  Engine::Routine BobAgain();

  bool isFirstTime_ = false;
  bool specialOfferIncluded_ = false;
  float placedForWidth_ = 0;
  Engine::Handle<Mover> pointer_;
  int pointerBobs_ = 0;
  Engine::Handle<Engine::Node> contentTransform_;
  Engine::Handle<Engine::ScrollRect> scrollRect_;
  Engine::Handle<Engine::Button> facebookButton_;
  std::vector<Engine::Handle<MainMenuCard>> mainMenuCards_;
  std::vector<Engine::Handle<MainMenuCard>> smallMenuCards_;
  std::vector<Engine::Subscription> cardTaps_;
  NotificationObserver observer_;
};
