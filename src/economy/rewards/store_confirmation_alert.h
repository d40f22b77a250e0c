#pragma once

#include <array>
#include <string_view>

#include "economy/in_app_purchase.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

// The reward pop-up after a purchase or a grant: one panel for the reward and a continue button
// that shows after a second. Its creator fills it with one of the Load operations right after
// creating it, and destroys it when it raises `AlertDone`.
class StoreConfirmationAlert : public Engine::Component {
 public:
  // The panels, by their index in `rewardAlerts`.
  enum class RewardPanel {
    Coins = 0,
    Chips = 1,
    Theme = 2,
    Jokers = 3,
    SpecialOffer = 4,
    Unlock = 5,
    Experience = 6
  };
  static constexpr std::size_t kPanelCount = 7;
  // The unlocks that the special offer can carry: `UnlockType` values 0 to 5.
  static constexpr std::size_t kSpecialUnlockCount = 6;
  static constexpr double kContinueDelaySeconds = 1;

  // Builds the template, a full-size child of `parent` named "StoreConfirmationAlert": panels
  // "CoinsReward", "ChipsReward", "ThemeReward", "JokersReward", "SpecialOfferReward",
  // "UnlockReward" and "ExperienceReward", and the buttons "Continue" and "Connect".
  static StoreConfirmationAlert& Create(Engine::Node& parent);

  // Settings given by the template.
  std::array<Engine::Handle<Engine::Node>, kPanelCount> rewardAlerts;
  Engine::Handle<Engine::Text> textCoins;
  Engine::Handle<Engine::Text> textChips;
  Engine::Handle<Engine::Text> textTheme;
  Engine::Handle<Engine::Text> textJokers;
  Engine::Handle<Engine::Text> textUnlock;
  Engine::Handle<Engine::Text> textXp;
  Engine::Handle<Engine::Text> textSpecialCoins;
  Engine::Handle<Engine::Text> textSpecialJokers;
  Engine::Handle<Engine::Node> specialUnlockTransform;
  Engine::Handle<Engine::Image> imageSpecialUnlock;
  Engine::Handle<Engine::Text> textSpecialUnlock;
  std::array<Engine::Sprite, kSpecialUnlockCount> spritesSpecialUnlock;
  Engine::Handle<Engine::Button> continueButton;
  // Offers a guest to sign in to an account.
  Engine::Handle<Engine::Button> connectButton;

  // The pop-up has finished leaving.
  Engine::Event<> AlertDone;

  // The rewards of a bought catalogue entry: the special offer's panel when it has a "special"
  // reward, else the coins, else the chips; none when it has none of these.
  void LoadIAP(const Tallowen::InAppPurchase& entry);
  void LoadCoinReward(int coins);
  void LoadChipReward(int chips);
  void LoadJokerReward(int jokers);
  void LoadXP(int experience);
  void LoadUnlock(Tallowen::UnlockType type);
  void LoadTheme(std::string_view themeId);

  void OkSelected();
  void ProfileButtonTapped();
  // The end of the slide-out.
  void DismissAnimationDone();

  // The continue button has been shown.
  bool Initialized() const { return initialized_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  Engine::Routine ShowContinue();
  void LoadSpecialOffer(const Tallowen::InAppPurchase& entry);
  void ShowPanel(RewardPanel panel);
  static void SetNumber(const Engine::Handle<Engine::Text>& label, int amount);

  bool initialized_ = false;
};
