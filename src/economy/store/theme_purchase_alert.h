#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The offer to buy one theme over the theme page: its backdrop, card backs, icon, name and price,
// with Buy and Cancel. Buying spends the coins or chips once, selects the theme and raises
// `PurchaseDone`; when the balance falls short it raises `DisplayStore` with the page that sells
// that currency.
class ThemePurchaseAlert final : public Engine::Component {
 public:
  // A full-size child of `parent` named "ThemePurchaseAlert", hidden.
  static ThemePurchaseAlert& Create(Engine::Node& parent);

  Engine::Event<std::string> PurchaseDone;
  Engine::Event<int> DisplayStore;  // a `StorePageType`

  // Fills the alert with the theme and shows it.
  void PurchaseTheme(std::string_view themeId);
  void ConfirmPurchase();
  void CancelPurchase();
  // Hides it.
  void ClearStatus();
  bool Showing() const;
  const std::string& SelectedThemeId() const { return selectedThemeId_; }

 private:
  std::string selectedThemeId_;
  Engine::Handle<Engine::Image> backgroundImage_;
  Engine::Handle<Engine::Image> iconImage_;
  Engine::Handle<Engine::Text> nameLabel_;
  std::vector<Engine::Handle<Engine::Image>> cardImages_;
  Engine::Handle<Engine::Text> costLabel_;
  Engine::Handle<Engine::Image> purchaseImage_;
};
