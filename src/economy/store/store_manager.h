#pragma once

#include <array>
#include <functional>

#include "core/theme_category.h"
#include "economy/store/purchase_status_alert.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

class StoreConfirmationAlert;
class ThemePurchaseAlert;

// The pages of the store.
enum class StorePageType {
  None = -1,
  Coins = 0,
  Chips = 1,
  Themes = 2,
  Jokers = 3,
  Special = 4,
  Unlocks = 5
};

// The store dialog: a title, the page tabs, a back button, the coin and chip header buttons, a
// close button and one page at a time. It keeps the page it was opened on and one page to go back
// to, shows the reward pop-up after a purchase and the purchase overlay during one. A presenter
// creates it, calls LoadStore or LoadUnlockStore at once and destroys it on AlertDone.
class StoreManager final : public Engine::Component {
 public:
  static constexpr std::size_t kPageCount = 6;
  static constexpr std::size_t kCategoryCount = 4;

  // A full-size child of `parent` named "StoreManager".
  static StoreManager& Create(Engine::Node& parent);

  Engine::Event<> AlertDone;

  void LoadStore(StorePageType page);
  void LoadUnlockStore(Tallowen::UnlockType unlock);

  void CoinsSelected();
  void ChipsSelected();
  void JokersSelected();
  void SpecialSelected();
  void UnlockSelected();
  void ThemesSelected();
  // The theme-category tabs: store the category, then show its themes.
  void CategorySelected(Tallowen::ThemeCategory category);
  void BackSelected();
  void AlertDoneTapped();
  void DismissAnimationDone();

  StorePageType CurrentPage() const { return currentPage_; }
  PurchaseStatusAlert* Overlay() const { return purchaseAlert_.Get(); }
  ThemePurchaseAlert* ThemeAlert() const { return themePurchaseAlert_.Get(); }

 protected:
  void Update() override;

 private:
  void ShowPage(Engine::Node& page);
  void UpdateMenuOptions(StorePageType page);
  void SetHeaderButtons(bool coins, bool chips);
  void ShowTab(StorePageType tab, bool shown, bool current);
  void ShowCategoryTabs(bool shown);
  void HideThemeAlert();
  // Logs that the player left the joker page without buying, when it is on show.
  void LeaveJokerPage();
  StoreConfirmationAlert& LoadConfirmationAlert();
  void DisplayNoVideos();
  void PurchaseAlertDone();
  void Close();

  StorePageType mainPage_ = StorePageType::None;
  StorePageType previousPage_ = StorePageType::None;
  StorePageType currentPage_ = StorePageType::None;
  bool jokerPageShown_ = false;
  Tallowen::UnlockType currentUnlock_ = Tallowen::UnlockType::None;
  Tallowen::ThemeCategory currentCategory_ = Tallowen::ThemeCategory::None;
  bool closing_ = false;

  Engine::Handle<Engine::Node> pageParent_;
  Engine::Handle<Engine::Node> tabGroup_;
  Engine::Handle<Engine::Text> title_;
  Engine::Handle<Engine::Node> currentStore_;
  Engine::Handle<Engine::Button> coinButton_;
  Engine::Handle<Engine::Button> chipButton_;
  Engine::Handle<Engine::Text> coinAmount_;
  Engine::Handle<Engine::Text> chipAmount_;
  Engine::Handle<Engine::Button> backButton_;
  Engine::Handle<Engine::Text> timeLeft_;
  Engine::Handle<Engine::Node> jokerInfo_;
  std::array<Engine::Handle<Engine::Button>, kPageCount> tabs_;
  std::array<Engine::Handle<Engine::Button>, kCategoryCount> categoryTabs_;
  Engine::Handle<PurchaseStatusAlert> purchaseAlert_;
  Engine::Handle<ThemePurchaseAlert> themePurchaseAlert_;
  Engine::Handle<Engine::Node> confirmationAlert_;
};

// How presenters open the store: created under `parent`, opened on a page (or the unlock page of
// one unlock), destroyed when it is done, and then `closed`.
StoreManager& PresentStore(Engine::Node& parent, StorePageType page,
                           std::function<void()> closed = {});
StoreManager& PresentUnlockStore(Engine::Node& parent, Tallowen::UnlockType unlock,
                                 std::function<void()> closed = {});
