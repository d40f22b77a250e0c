#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/store/store_page.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

namespace Tallowen {
struct ThemeConfiguration;
}
class ThemePurchaseAlert;

// A theme's card in the store: its blurred backdrop with two of its card backs, its icon and
// logo, and its price, or that it is owned, or that it is the theme in use. A tap plays the tap
// sound and raises `Tapped`; the card of the theme in use takes no tap.
class ThemeMenuCard final : public Engine::Component {
 public:
  // A card named after the theme's identifier.
  static ThemeMenuCard& Create(Engine::Node& parent, const Tallowen::ThemeConfiguration& theme);

  Engine::Event<> Tapped;

  void LoadTheme(const Tallowen::ThemeConfiguration& theme);
  // Shows the price, owned or selected state for the theme setting and the unlocks as they are.
  void UpdateCurrentTheme();
  const std::string& ThemeId() const { return themeId_; }
  // Free themes count as owned.
  bool IsPurchased() const { return isPurchased_; }
  void CardTapped();

 private:
  std::string themeId_;
  bool isPurchased_ = false;
  std::vector<Engine::Handle<Engine::Image>> cardImages_;
  Engine::Handle<Engine::Image> iconImage_;
  Engine::Handle<Engine::Image> blurredImage_;
  Engine::Handle<Engine::Image> logoImage_;
  Engine::Handle<Engine::Image> currencyImage_;
  Engine::Handle<Engine::Text> costLabel_;
  Engine::Handle<Engine::Node> costTransform_;
  Engine::Handle<Engine::Node> purchasedTransform_;
  Engine::Handle<Engine::Node> selectedTransform_;
  Engine::Handle<Engine::Button> tapButton_;
};

// The theme page of the store: the themes of the stored category in a row, in the table's order.
// An owned theme's card selects it; any other opens the purchase alert.
class ThemeStoreDialog final : public StorePage {
 public:
  // A full-size child of `parent` named "ThemeStoreDialog".
  static ThemeStoreDialog& Create(Engine::Node& parent);

  // A theme was chosen; the store closes.
  Engine::Event<> ThemeSelected;
  // Set by the store before the page starts.
  Engine::Handle<ThemePurchaseAlert> themePurchaseAlert;

  void PurchaseTheme(std::string_view themeId);
  void SelectTheme(std::string_view themeId);
  const std::vector<Engine::Handle<ThemeMenuCard>>& ThemeCards() const { return themeCards_; }

 protected:
  void Start() override;

 private:
  void BuildCards();

  std::vector<Engine::Handle<Engine::Node>> menuCards_;
  std::vector<Engine::Handle<ThemeMenuCard>> themeCards_;
};
