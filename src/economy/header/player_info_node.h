#pragma once

#include "core/notification_manager.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The player header: picture with a status overlay, name, level with its experience bar, the coin
// and chip balances and, while a special offer runs, the offer's countdown. It reads the profile
// and the balances and changes neither; taps are handed to the holding screen through its events.
class PlayerInfoNode : public Engine::Component {
 public:
  // How a screen sets up its header.
  struct Options {
    // Whether updates from the profile's change event animate the experience bar.
    bool animatedUpdates = false;
    // Whether the header fills itself when it starts and follows the profile.
    bool applyUpdatesAutomatically = true;
    // Room kept free at the strip's right end, for the screen's own buttons.
    float rightMargin = kScreenButtonsRoom;
  };
  static constexpr float kScreenButtonsRoom = 342;  // two round buttons, their gaps and the edge
  static constexpr float kEdge = 40;                // from the window's edges
  static constexpr float kHeight = 112;
  static constexpr float kFillSeconds = 1;
  static constexpr float kLevelUpStartFill = 0.01f;

  // Builds the header's template: a strip along the top of `parent`, named "PlayerInfoNode", with
  // "PlayerInfo" (picture and name), "Coins" and "Chips" (balances, each with "Plus") and
  // "SpecialOffer" (the offer tag).
  static PlayerInfoNode& Create(Engine::Node& parent, const Options& options);
  static PlayerInfoNode& Create(Engine::Node& parent) { return Create(parent, Options{}); }

  // Settings given by the template. The coin, chip and offer parts may be absent.
  Engine::Handle<Engine::Image> playerImage;
  // Without it the header never shows profile data.
  Engine::Handle<Engine::Text> nameLabel;
  Engine::Handle<Engine::Text> levelLabel;
  // The experience bar: its horizontal scale is the fraction of the level completed.
  Engine::Handle<Engine::Image> fillImage;
  Engine::Handle<Engine::Image> overlayImage;
  Engine::Handle<Engine::Node> currencyElement;
  Engine::Handle<Engine::Text> currencyLabel;
  Engine::Handle<Engine::Node> chipsElement;
  Engine::Handle<Engine::Text> chipsLabel;
  Engine::Handle<Engine::Node> specialOfferTag;
  Engine::Handle<Engine::Text> specialOfferExpiry;
  bool animatedUpdates = false;
  bool applyUpdatesAutomatically = true;

  Engine::Event<> PlayerInfoSelected;
  Engine::Event<> PlayerInfoStoreSelected;
  Engine::Event<> PlayerInfoChipsStoreSelected;
  // The level-up animation has filled the bar and shows the new level.
  Engine::Event<> PlayerInfoLevelUp;

  // Refreshes picture, name, overlay, level and bar from the profile; animated, the bar moves to
  // the new fraction or through a level-up.
  void UpdatePlayerInfo(bool animated);
  // Refreshes the balances and the offer tag.
  void UpdateCurrency();
  // Shows the offer tag and starts its countdown.
  void SpecialOfferStarted();
  void OnPlayerInfoUpdated() { UpdatePlayerInfo(animatedUpdates); }

  void PlayerInfoTapped();
  void CurrencyButtonTapped();
  void ChipsButtonTapped();

  // The level shown (-1 before the first update) and the fraction the bar last settled on.
  int CurrentLevel() const { return currentLevel_; }
  float CurrentFill() const { return currentFill_; }
  bool SpecialOfferDisplayed() const { return specialOfferDisplayed_; }

  static constexpr const char* kOfflineCameoTimer = "Player/OfflineCameoTimer";
  static constexpr const char* kConnectionLost = "Player/ConnectionLost";

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Engine::Routine AnimateToFill(float fill);
  Engine::Routine AnimateLevelUp();
  void TweenFill(float fill);
  void SetFill(float fill);
  void SetLevelText(int level);
  void ShowOverlay(const char* picture);
  void ShowPicture();

  int currentLevel_ = -1;
  float currentFill_ = 0;
  bool specialOfferDisplayed_ = false;
  NotificationObserver observer_;
  Engine::Subscription profileUpdated_;
};
