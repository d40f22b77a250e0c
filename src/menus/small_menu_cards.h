#pragma once

#include <optional>

#include "advertising/promo_manager.h"
#include "menus/main_menu_card.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

// The price of an unlock or offer on a card: a dark pill with the coin and the amount.
Engine::Node& PricePill(Engine::Node& parent, const std::string& amount);

// The small card of a mode still to buy: a lock, the mode's name and its price in coins.
class LockedMenuCard final : public MainMenuCard {
 public:
  static LockedMenuCard& Create(Engine::Node& parent);

  void SetGameMode(Tallowen::GameMode mode);
  Tallowen::GameMode Variant() const { return variant_; }

 private:
  Tallowen::GameMode variant_ = Tallowen::GameMode::ThreePlayers;
  Engine::Handle<Engine::Node> face_;
  Engine::Handle<Engine::Text> title_;
  Engine::Handle<Engine::Node> price_;
};

// The promotion card, small or large: one of the maker's apps, whose store page its button opens.
// When the promotion offers none, it shows the game's emblem and takes no tap.
class PromoMenuCard final : public MainMenuCard {
 public:
  static PromoMenuCard& Create(Engine::Node& parent, bool large);

  void PromoTapped();
  const std::optional<Tallowen::PromoAppInfo>& AppInfo() const { return appInfo_; }

 private:
  std::optional<Tallowen::PromoAppInfo> appInfo_;
};

// The special offer while it runs: its rewards, its price and the time left.
class SpecialOfferMenuCard final : public MainMenuCard {
 public:
  static SpecialOfferMenuCard& Create(Engine::Node& parent);

 protected:
  void Start() override;
  void Update() override;

 private:
  Engine::Handle<Engine::Text> expiry_;
  Engine::Handle<Engine::Text> price_;
  Engine::Handle<Engine::Text> rewards_;
};

// The daily bonus: "Spin now" while it is due, else the time until it is. The large card, which
// stands alone in a row, adds the bonus's chip.
class SlotMachineMenuCard final : public MainMenuCard {
 public:
  static SlotMachineMenuCard& Create(Engine::Node& parent, bool large = false);

 protected:
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();

  Engine::Handle<Engine::Node> timerTransform_;
  Engine::Handle<Engine::Node> dailyTransform_;
  Engine::Handle<Engine::Text> timerLabel_;
};
