#include "economy/store/theme_store_dialog.h"

#include <utility>

#include "analytics/analytics_manager.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/price_text.h"
#include "economy/store/theme_purchase_alert.h"
#include "economy/theme_manager.h"
#include "platform/scene/scroll_rect.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using Widgets::Palette;
using Widgets::TextRole;

constexpr Engine::Vec2 kPreviewSize{392, 250};
constexpr float kPreviewY = 131;  // the preview's middle, above the card's
constexpr Engine::Vec2 kCardBackSize{100, 140};
constexpr float kStatusY = -200;
constexpr Engine::Vec2 kStatusSize{280, 64};

Engine::Color ThemeColor(const Tallowen::ThemeConfiguration& theme) {
  const auto rgba = theme.Color();
  return {static_cast<float>(rgba[0]) / 255, static_cast<float>(rgba[1]) / 255,
          static_cast<float>(rgba[2]) / 255, 1};
}

Engine::Image& Picture(Node& parent, std::string name, Engine::Vec2 size, Engine::Vec2 at) {
  Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta(size);
  node.SetAnchoredPosition(at);
  auto& image = node.AddComponent<Engine::Image>();
  image.SetRaycastTarget(false);
  return image;
}

void Show(const Engine::Handle<Node>& node, bool shown) {
  if (Node* found = node.Get()) found->SetActive(shown);
}

// A pill along the card's foot that tells the price or the state.
Node& StatusPill(Node& card, std::string name, Engine::Color color) {
  Node& pill = card.AddChild(std::move(name));
  pill.SetSizeDelta(kStatusSize);
  pill.SetAnchoredPosition({0, kStatusY});
  auto& art = pill.AddComponent<Engine::Image>();
  art.SetSprite(Widgets::Art::Rounded());
  art.SetType(Engine::Image::Type::Sliced);
  art.SetColor(color);
  art.SetRaycastTarget(false);
  return pill;
}

void SetPicture(const Engine::Handle<Engine::Image>& image,
                const Tallowen::ThemeConfiguration& theme, std::string_view element) {
  Engine::Image* shown = image.Get();
  if (shown == nullptr) return;
  auto path = theme.GetImagePath(element);
  shown->SetSprite(path ? Engine::Sprite(*path) : Engine::Sprite());
  shown->SetColor(path ? Engine::Color::White() : Engine::Color::Clear());
}

}  // namespace

ThemeMenuCard& ThemeMenuCard::Create(Node& parent, const Tallowen::ThemeConfiguration& theme) {
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, theme.id, ThemeColor(theme), theme.name);
  auto& card = face.root.AddComponent<ThemeMenuCard>();
  card.tapButton_ = &face.button;
  Node& root = face.root;

  card.blurredImage_ = &Picture(root, "Blurred", kPreviewSize, {0, kPreviewY});
  Node& preview = card.blurredImage_.Get()->GetNode();
  const std::pair<float, float> fan[] = {{-96, -9}, {-30, 7}};
  for (const auto& [x, turn] : fan) {
    Engine::Image& back = Picture(preview, "CardBack", kCardBackSize, {x, -6});
    back.GetNode().SetLocalRotation({0, 0, turn});
    card.cardImages_.emplace_back(&back);
  }
  card.logoImage_ = &Picture(preview, "Logo", {136, 136}, {104, -4});
  card.iconImage_ = &Picture(root, "Icon", {64, 64}, {-170, kPreviewY + 120});

  Node& cost = StatusPill(root, "Cost", Palette::kPanel);
  card.currencyImage_ = &Picture(cost, "Currency", {44, 44}, {-90, 0});
  Engine::Text& costLabel =
      Widgets::Label(cost, "Amount", "", TextRole::Strong, {180, 56}, Palette::kGold);
  costLabel.GetNode().SetAnchoredPosition({24, 0});
  card.costLabel_ = &costLabel;
  card.costTransform_ = &cost;

  Node& owned = StatusPill(root, "Owned", Palette::kPanel);
  Widgets::Label(owned, "Label", "Owned", TextRole::Strong, {240, 56}, Palette::kTextOnDark);
  card.purchasedTransform_ = &owned;

  Node& selected = StatusPill(root, "Selected", Palette::kGold);
  Widgets::Icon(selected, "Check", Widgets::Icons::kCheck, 40, Palette::kTextOnGold)
      .GetNode()
      .SetAnchoredPosition({-84, 0});
  Widgets::Label(selected, "Label", "In use", TextRole::Strong, {160, 56}, Palette::kTextOnGold)
      .GetNode()
      .SetAnchoredPosition({20, 0});
  card.selectedTransform_ = &selected;

  const Engine::Handle<ThemeMenuCard> self(&card);
  face.button.Clicked.Bind(self, &ThemeMenuCard::CardTapped);
  card.LoadTheme(theme);
  return card;
}

void ThemeMenuCard::LoadTheme(const Tallowen::ThemeConfiguration& theme) {
  themeId_ = theme.id;
  for (const auto& image : cardImages_) SetPicture(image, theme, "cardBack");
  SetPicture(iconImage_, theme, "icon");
  SetPicture(blurredImage_, theme, "blurredbackground");
  SetPicture(logoImage_, theme, "logo");
  if (Engine::Image* currency = currencyImage_.Get()) {
    currency->SetSprite(
        Engine::Sprite(theme.currency == "chips" ? "Widgets/Chip" : "Widgets/Coin"));
  }
  UpdateCurrentTheme();
}

void ThemeMenuCard::UpdateCurrentTheme() {
  const bool selected = Tallowen::SettingsAccessLayer::GetTheme() == themeId_;
  const Tallowen::ThemeConfiguration* theme = ThemeManager::GetConfigurationForTheme(themeId_);
  const int cost = theme != nullptr ? theme->cost : 0;
  if (cost != 0) {
    if (Engine::Text* label = costLabel_.Get()) label->SetText(GroupedDigits(cost));
    isPurchased_ = CurrencyManager::IsThemeUnlocked(themeId_);
    Show(costTransform_, !isPurchased_);
  } else {
    Show(costTransform_, false);
    isPurchased_ = true;
  }
  Show(purchasedTransform_, isPurchased_ && !selected);
  Show(selectedTransform_, selected);
  if (Engine::Button* button = tapButton_.Get()) button->SetInteractable(!selected);
}

void ThemeMenuCard::CardTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  Tapped.Raise();
}

ThemeStoreDialog& ThemeStoreDialog::Create(Node& parent) {
  ThemeStoreDialog* made = nullptr;
  parent.AddChild("ThemeStoreDialog", [&](Node& root) {
    root.Stretch();
    made = &root.AddComponent<ThemeStoreDialog>();
  });
  made->BuildRow(made->GetNode());
  return *made;
}

void ThemeStoreDialog::Start() {
  BuildCards();
}

void ThemeStoreDialog::BuildCards() {
  for (auto& card : menuCards_) {
    if (Node* node = card.Get()) node->Destroy();
  }
  menuCards_.clear();
  themeCards_.clear();
  Node* content = contentTransform.Get();
  ThemeManager* manager = ThemeManager::Shared();
  if (content == nullptr || manager == nullptr) return;
  const Tallowen::ThemeCategory category = Tallowen::SettingsAccessLayer::GetThemeCategory();
  const Engine::Handle<ThemeStoreDialog> self(this);
  int slot = 0;
  for (const Tallowen::ThemeConfiguration& theme : manager->Themes()) {
    if (theme.Category() != category) continue;
    ThemeMenuCard& card = ThemeMenuCard::Create(*content, theme);
    const Engine::Handle<ThemeMenuCard> tapped(&card);
    card.Tapped.Bind([self, tapped] {
      ThemeStoreDialog* page = self.Get();
      ThemeMenuCard* shown = tapped.Get();
      if (page == nullptr || shown == nullptr) return;
      if (shown->IsPurchased()) {
        page->SelectTheme(shown->ThemeId());
      } else {
        page->PurchaseTheme(shown->ThemeId());
      }
    });
    menuCards_.emplace_back(&card.GetNode());
    themeCards_.emplace_back(&card);
    PlaceCard(card.GetNode(), slot++);
  }
  SetRowWidth(slot, 0);
  if (Engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(0);
}

void ThemeStoreDialog::PurchaseTheme(std::string_view themeId) {
  if (ThemePurchaseAlert* alert = themePurchaseAlert.Get()) alert->PurchaseTheme(themeId);
}

void ThemeStoreDialog::SelectTheme(std::string_view themeId) {
  AnalyticsManager::LogThemeStoreEvent(true, false, themeId);
  Tallowen::SettingsAccessLayer::UpdateTheme(themeId);
  for (auto& card : themeCards_) {
    if (ThemeMenuCard* shown = card.Get()) shown->UpdateCurrentTheme();
  }
  ThemeSelected.Raise();
}
