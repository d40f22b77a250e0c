#include "economy/store/theme_purchase_alert.h"

#include <utility>

#include "analytics/analytics_manager.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/price_text.h"
#include "economy/store/store_manager.h"
#include "economy/theme_manager.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using Widgets::Palette;

constexpr Engine::Vec2 kFrameSize{1120, 860};
constexpr Engine::Vec2 kPreviewSize{720, 405};
constexpr Engine::Vec2 kCardBackSize{120, 168};
constexpr float kPreviewY = 78;

Engine::Image& Picture(Node& parent, std::string name, Engine::Vec2 size, Engine::Vec2 at) {
  Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta(size);
  node.SetAnchoredPosition(at);
  auto& image = node.AddComponent<Engine::Image>();
  image.SetRaycastTarget(false);
  return image;
}

void Load(const Engine::Handle<Engine::Image>& image, const Tallowen::ThemeConfiguration& theme,
          std::string_view element) {
  if (Engine::Image* shown = image.Get()) {
    auto path = theme.GetImagePath(element);
    shown->SetSprite(path ? Engine::Sprite(*path) : Engine::Sprite());
  }
}

}  // namespace

ThemePurchaseAlert& ThemePurchaseAlert::Create(Node& parent) {
  ThemePurchaseAlert* made = nullptr;
  parent.AddChild("ThemePurchaseAlert", [&](Node& root) {
    root.Stretch();
    made = &root.AddComponent<ThemePurchaseAlert>();
    const Engine::Handle<ThemePurchaseAlert> self(made);
    Widgets::Dialog dialog =
        Widgets::DialogFrame(root, "Dialog", "", kFrameSize, Widgets::DialogTheme::Dark);
    made->nameLabel_ = &dialog.title;

    Engine::Image& preview = Picture(dialog.body, "Background", kPreviewSize, {0, kPreviewY});
    made->backgroundImage_ = &preview;
    const std::pair<float, float> fan[] = {{-270, -12}, {-190, -2}, {-110, 9}};
    for (const auto& [x, turn] : fan) {
      Engine::Image& back = Picture(preview.GetNode(), "CardBack", kCardBackSize, {x, -96});
      back.GetNode().SetLocalRotation({0, 0, turn});
      made->cardImages_.emplace_back(&back);
    }
    made->iconImage_ = &Picture(preview.GetNode(), "Icon", {150, 150}, {260, -100});

    Node& price = dialog.body.AddChild("Price");
    price.SetSizeDelta({500, 72});
    price.SetAnchoredPosition({0, -190});
    made->purchaseImage_ = &Picture(price, "Currency", {60, 60}, {-110, 0});
    Engine::Text& cost =
        Widgets::Label(price, "Cost", "", Widgets::TextRole::Score, {240, 72}, Palette::kGold);
    cost.GetNode().SetAnchoredPosition({40, 0});
    made->costLabel_ = &cost;

    std::vector<Engine::Button*> buttons =
        Widgets::DialogButtons(dialog, {{"ConfirmPurchase", "Buy"}, {"CancelPurchase", "Cancel"}});
    buttons[0]->Clicked.Bind(self, &ThemePurchaseAlert::ConfirmPurchase);
    buttons[1]->Clicked.Bind(self, &ThemePurchaseAlert::CancelPurchase);
  });
  made->ClearStatus();
  return *made;
}

void ThemePurchaseAlert::PurchaseTheme(std::string_view themeId) {
  const Tallowen::ThemeConfiguration* theme = ThemeManager::GetConfigurationForTheme(themeId);
  if (theme == nullptr) return;
  selectedThemeId_ = std::string(themeId);
  Load(backgroundImage_, *theme, "background");
  for (const auto& image : cardImages_) Load(image, *theme, "cardBack");
  Load(iconImage_, *theme, "icon");
  if (Engine::Text* label = nameLabel_.Get()) label->SetText(theme->name);
  if (Engine::Text* label = costLabel_.Get()) label->SetText(GroupedDigits(theme->cost));
  if (Engine::Image* image = purchaseImage_.Get()) {
    image->SetSprite(Engine::Sprite(theme->currency == "chips" ? "Widgets/Chip" : "Widgets/Coin"));
  }
  GetNode().SetActive(true);
}

void ThemePurchaseAlert::ConfirmPurchase() {
  // A second tap before the alert has gone buys nothing more.
  if (!Showing() || selectedThemeId_.empty()) return;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  const std::string themeId = selectedThemeId_;
  const Tallowen::ThemeConfiguration* theme = ThemeManager::GetConfigurationForTheme(themeId);
  if (theme == nullptr) return;
  if (!CurrencyManager::UnlockTheme(themeId, true)) {
    DisplayStore.Raise(
        static_cast<int>(theme->PricedInCoins() ? StorePageType::Coins : StorePageType::Chips));
    return;
  }
  ClearStatus();
  Tallowen::SettingsAccessLayer::UpdateTheme(themeId);
  AnalyticsManager::LogThemeStoreEvent(false, true, themeId);
  PurchaseDone.Raise(themeId);
}

void ThemePurchaseAlert::CancelPurchase() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  ClearStatus();
}

void ThemePurchaseAlert::ClearStatus() {
  GetNode().SetActive(false);
}

bool ThemePurchaseAlert::Showing() const {
  return GetNode().ActiveSelf();
}
