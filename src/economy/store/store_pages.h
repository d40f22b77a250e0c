#pragma once

#include <array>
#include <string>

#include "economy/store/store_page.h"
#include "platform/base/event.h"
#include "platform/scene/button.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

class StoreOfferCard;

// The coin page: the jumbo pack, then two pairs of packs and, while it runs, the special offer.
class CurrencyStoreDialog final : public StorePage {
 public:
  static constexpr std::array<const char*, 5> iapIds{"iap.coins.large", "iap.coins.small",
                                                     "iap.coins.medium", "iap.coins.tiny",
                                                     "iap.coins.jumbo"};
  // A full-size child of `parent` named "CurrencyStoreDialog".
  static CurrencyStoreDialog& Create(Engine::Node& parent);

  void PackSelected(int index);
  void SpecialOfferSelected();
  const std::array<int, 5>& Coins() const { return coins_; }

 protected:
  void Start() override;
  void Update() override;
  void Purchased(bool offer) override;

 private:
  void LoadPurchasePrices();

  std::array<int, 5> coins_{};
  bool specialOfferDisplayed_ = false;
  Engine::Handle<Engine::Node> specialOfferCard_;
};

// The chip page: the medium pack, a pair of packs and free chips for a video (shown once rewarded
// videos are connected to the purchase manager).
class ChipsStoreDialog final : public StorePage {
 public:
  static constexpr std::array<const char*, 3> iapIds{"iap.chips.tiny", "iap.chips.small",
                                                     "iap.chips.medium"};
  static constexpr int kVideoChips = 50;

  static ChipsStoreDialog& Create(Engine::Node& parent);

  Engine::Event<int> ChipsAwarded;
  Engine::Event<> DisplayNoVideos;

  void PackSelected(int index);
  void VideoButtonTapped();
  const std::array<int, 3>& Chips() const { return chips_; }

 protected:
  void Start() override;

 private:
  std::array<int, 3> chips_{};
};

// The joker page: three joker packs bought with coins and, while it runs, the special offer.
class PowerupStoreDialog final : public StorePage {
 public:
  static PowerupStoreDialog& Create(Engine::Node& parent);

  Engine::Event<> DisplayCoinStore;
  Engine::Event<int> PurchaseSucceeded;
  Engine::Event<> AlertDone;

  void PowerupSelected(Tallowen::UnlockType pack, int index);
  void SpecialOfferSelected();

 protected:
  void Start() override;
  void Update() override;
  void Purchased(bool offer) override;

 private:
  bool specialOfferDisplayed_ = false;
  Engine::Handle<Engine::Node> specialOfferCard_;
};

// The special offer's own page: its rewards, discount, price and the time left.
class SpecialOfferDialog final : public StorePage {
 public:
  static SpecialOfferDialog& Create(Engine::Node& parent);

  static constexpr const char* kEndedText = "This offer has ended";

  void SpecialOfferSelected();

 protected:
  void Start() override;
  void Update() override;

 private:
  Engine::Handle<Engine::Text> price_;
  Engine::Handle<Engine::Text> expiry_;
  Engine::Handle<Engine::Text> percentage_;
  Engine::Handle<Engine::Text> rewards_;
  Engine::Handle<Engine::Button> buyButton_;
};

// The page of one unlock, a mode or Expert, bought with coins.
class UnlockStoreDialog final : public StorePage {
 public:
  static UnlockStoreDialog& Create(Engine::Node& parent, Tallowen::UnlockType type);

  Engine::Event<Tallowen::UnlockType> PurchaseDone;
  Engine::Event<int> DisplayStore;  // a `StorePageType`: the coins do not cover the price

  void BuyNowTapped();
  Tallowen::UnlockType Type() const { return type_; }

 private:
  Tallowen::UnlockType type_ = Tallowen::UnlockType::ThreePlayers;
};
