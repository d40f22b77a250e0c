/*
 * Passes a card's tap on to the menu that listens, and builds the double card out of two
 * half-height sections. A derived card hands its button to BindTap, whose clicks then reach
 * CardTapped, so an override of it also takes the button's clicks.
 */
#include "menus/main_menu_card.h"

#include "core/sound_manager.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"

void MainMenuCard::CardTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  EventHandler.Raise(*this);
}

void MainMenuCard::BindTap(Engine::Button& button) {
  button.Clicked.Bind(Engine::Handle<MainMenuCard>(this), &MainMenuCard::CardTapped);
}

DualMenuCard& DualMenuCard::Create(Engine::Node& parent) {
  Engine::Node& root = parent.AddChild("DualMenuCard");
  root.SetSizeDelta({Widgets::MenuCardSize::kWidth, Widgets::MenuCardSize::kHeight});
  auto& card = root.AddComponent<DualMenuCard>();
  card.type = Tallowen::MenuCardType::Dual;
  // Pushes each section to the card's outer edge. Were the heights 600 and 290, the offset would
  // be 155, with a gap of 20 left in the middle.
  const float offset = (Widgets::MenuCardSize::kHeight - Widgets::MenuCardSize::kHalfHeight) / 2;
  Engine::Node& top = root.AddChild("Top");
  top.SetSizeDelta({Widgets::MenuCardSize::kWidth, Widgets::MenuCardSize::kHalfHeight});
  top.SetAnchoredPosition({0, offset});
  Engine::Node& bottom = root.AddChild("Bottom");
  bottom.SetSizeDelta({Widgets::MenuCardSize::kWidth, Widgets::MenuCardSize::kHalfHeight});
  bottom.SetAnchoredPosition({0, -offset});
  card.topSection_ = &top;
  card.bottomSection_ = &bottom;
  return card;
}

void DualMenuCard::AddCard(MainMenuCard& card) {
  Engine::Node* section = cards_.empty() ? topSection_.Get() : bottomSection_.Get();
  // Without its section a card is neither moved nor counted.
  if (section == nullptr) return;
  Engine::Node& node = card.GetNode();
  node.SetParent(*section, false);
  // The card was laid out under another parent, so its scale and position are reset after the
  // move.
  node.SetLocalScale({1, 1, 1});
  node.SetAnchoredPosition({0, 0});
  node.SetLocalPosition({0, 0, 0});
  cards_.emplace_back(&card);
}

Engine::Color ModeCardColor(Tallowen::GameMode mode) {
  using Tallowen::GameMode;
  const auto& colors = Widgets::Palette::kCards;
  switch (mode) {
    case GameMode::Regular:
      return colors[1];
    case GameMode::ThreePlayers:
      return colors[2];
    case GameMode::Speed:
      return colors[3];
    case GameMode::Partnership:
      return colors[4];
    case GameMode::Persian:
      return colors[5];
    case GameMode::DealerGambit:
      return colors[0];
  }
  // Reached only by a value without a case, which gets Regular's colour.
  return colors[1];
}
