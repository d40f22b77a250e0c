#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

// The cards of the store's pages: a tappable card with a picture, an amount and a price. A tap
// plays the tap sound and raises `Tapped`.
class StoreCard : public Engine::Component {
 public:
  enum class Size { Big, Small };
  static constexpr float kSlot = 460;  // a card and the gap to the next

  Engine::Event<> Tapped;

  void CardTapped();
  Engine::Button* GetButton() const { return button_.Get(); }

 protected:
  static StoreCard& Make(Engine::Node& parent, std::string name, Size size, Engine::Color color,
                         std::string title, StoreCard& (*attach)(Engine::Node&));
  void SetQuantity(const std::string& text);
  void SetPrice(const std::string& text);
  // A currency's picture before the price's digits.
  void SetPriceCurrency(std::string_view sprite);
  void SetPicture(std::string_view sprite, char32_t icon);

 private:
  Engine::Handle<Engine::Button> button_;
  Engine::Handle<Engine::Text> quantityLabel_;
  Engine::Handle<Engine::Text> priceLabel_;
  Engine::Handle<Engine::Node> art_;
};

// A coin pack of the catalogue: its coins, grouped, and its price.
class CoinMenuCard final : public StoreCard {
 public:
  static CoinMenuCard& Create(Engine::Node& parent, Size size);
  // False, and the card hidden, when the catalogue has no such entry.
  bool LoadIAP(std::string_view iapId, int index);
  int Coins() const { return coins_; }

  // The pack's picture by its index in the coin page's list of packs.
  std::array<std::string, 5> coinSprites{"Store/CoinsLarge", "Store/CoinsSmall",
                                         "Store/CoinsMedium", "Store/CoinsTiny",
                                         "Store/CoinsJumbo"};

 private:
  int coins_ = 0;
};

// A chip pack of the catalogue.
class ChipMenuCard final : public StoreCard {
 public:
  static ChipMenuCard& Create(Engine::Node& parent, Size size);
  bool LoadIAP(std::string_view iapId, int index);
  int Chips() const { return chips_; }

 private:
  int chips_ = 0;
};

// Free chips for watching a video.
class VideoMenuCard final : public StoreCard {
 public:
  static VideoMenuCard& Create(Engine::Node& parent);
  void UpdateRewardType(std::string_view rewardName);
};

// A joker pack bought with coins.
class PowerupMenuCard final : public StoreCard {
 public:
  static PowerupMenuCard& Create(Engine::Node& parent, Size size);
  void LoadPurchase(Tallowen::UnlockType pack);

  // The packs' pictures: five, ten and twenty jokers.
  std::array<std::string, 3> iconSprites{"Store/Jokers5", "Store/Jokers10", "Store/Jokers20"};
};

// The running special offer: its rewards, price and time left.
class StoreOfferCard final : public StoreCard {
 public:
  static StoreOfferCard& Create(Engine::Node& parent);

 protected:
  void Start() override;
  void Update() override;

 private:
  Engine::Handle<Engine::Text> expiry_;
};

// Two small cards stacked in the room of one big card.
Engine::Node& DualMenuCard(Engine::Node& parent, std::string name);
// Puts a small card into the pairing card's top (first) or bottom slot.
void PlaceInDual(Engine::Node& dual, Engine::Node& card, bool top);
