#pragma once

#include <vector>

#include "core/notification_manager.h"
#include "menus/main_menu_card.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/scroll_rect.h"
#include "rules/game_enums.h"

// The lobby's list of modes: for a random game the four modes played online; for a friendly game
// the last friendly game, a new game of each mode bought, the join card and locked cards for the
// rest. After a drag it snaps to its nearer end; a mode unlocked meanwhile rebuilds it. The
// lobby's tutorial list is the same class with `isFirstTime` set: fixed buttons, no cards.
class OnlineGameVariantOptions final : public Engine::Component {
 public:
  static constexpr float kSlotWidth = 450;
  static constexpr float kOnlineRowExtra = 150;
  static constexpr float kFriendlyRowExtra = 200;
  static constexpr float kSnapSpeedLimit = 250;
  static constexpr float kSnapTimeFactor = 0.5f;
  static constexpr float kMaximumSnapTime = 0.2f;

  // A full-size child of `parent` named "OnlineGameVariantOptions": the carousel.
  static OnlineGameVariantOptions& Create(Engine::Node& parent);
  // A full-size child of `parent` named "OnlineTutorialList": the tutorial list.
  static OnlineGameVariantOptions& CreateTutorial(Engine::Node& parent);

  Engine::Event<> CancelSelected;
  Engine::Event<> LastMatchSelected;
  Engine::Event<> JoinSelected;
  Engine::Event<> DisplaySpecialOffer;
  Engine::Event<> SkipTutorial;
  Engine::Event<Tallowen::GameMode> GameModeSelected;
  // A locked mode was tapped.
  Engine::Event<Tallowen::GameMode> DisplayStore;

  // The random game's cards for Online, the friendly game's for any other type.
  void LoadMenuCards(Tallowen::GameType type);
  void ReloadMenuCards();
  void DisableButtons();
  void GameModeTapped(Tallowen::GameMode mode);

  // The tutorial list's buttons.
  void RegularSelected();
  void BackButtonTapped();
  void SkipTutorialTapped();

  // Bound to the end of a drag on the carousel.
  void OnEndDrag();

  bool IsFirstTime() const { return isFirstTime_; }
  const std::vector<Engine::Handle<MainMenuCard>>& MainMenuCards() const { return mainMenuCards_; }
  Engine::Node* Content() const { return contentTransform_.Get(); }
  Engine::ScrollRect* Scroll() const { return scrollRect_.Get(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void LoadOnlineCards();
  void LoadFriendCards();
  void Subscribe(MainMenuCard& card, std::function<void(MainMenuCard&)> handler);
  void PlaceCards();
  Engine::Routine SnapRect();

  bool isFirstTime_ = false;
  Tallowen::GameType menuType_ = Tallowen::GameType::Online;
  bool specialOfferIncluded_ = false;
  bool loaded_ = false;
  float rowExtra_ = kOnlineRowExtra;
  float placedForWidth_ = 0;
  Engine::Handle<Engine::Node> contentTransform_;
  Engine::Handle<Engine::ScrollRect> scrollRect_;
  std::vector<Engine::Handle<MainMenuCard>> mainMenuCards_;
  std::vector<Engine::Handle<MainMenuCard>> smallMenuCards_;
  std::vector<Engine::Subscription> cardTaps_;
  NotificationObserver observer_;
};
