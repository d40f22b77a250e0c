/*
 * Builds the full-height online card and the two half-height cards of the online page, all of one
 * class. Create adds two badges and a statistics block that share one place, and UpdateGameType
 * decides which of them is seen. CreateSmall builds neither badges nor statistics, so its cards
 * only carry a title, an icon and a tap. Callers of Create must call UpdateGameType(Online)
 * afterwards, since Create itself leaves the type at None and both badges hidden.
 */
#include "menus/game_type_menu_card.h"

#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "menus/card_look.h"
#include "menus/mode_art.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"

namespace {

constexpr float kStatsY = -214;
constexpr char32_t kComputerIcon = 0xe30a;
constexpr char32_t kFriendsIcon = 0xe7ef;

// Badges start hidden and all stand at kStatsY, over the statistics, so at most one may be active
// at a time.
Engine::Node& GoldBadge(Engine::Node& parent, const char* name, const char* words) {
  Engine::Node& badge = parent.AddChild(name);
  badge.SetSizeDelta({260, 64});
  badge.SetAnchoredPosition({0, kStatsY});
  auto& back = badge.AddComponent<Engine::Image>();
  back.SetSprite(Widgets::Art::Rounded());
  back.SetType(Engine::Image::Type::Sliced);
  back.SetColor(Widgets::Palette::kGold);
  back.SetRaycastTarget(false);
  Widgets::Label(badge, "Label", words, Widgets::TextRole::Strong, {240, 48},
                 Widgets::Palette::kTextOnGold);
  badge.SetActive(false);
  return badge;
}

}  // namespace

GameTypeMenuCard& GameTypeMenuCard::Create(Engine::Node& parent) {
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, "GameTypeMenuCard", Widgets::Palette::kCards[0], "Online");
  CardLook::Finish(face, Widgets::Palette::kCards[0]);
  auto& card = face.root.AddComponent<GameTypeMenuCard>();
  card.type = Tallowen::MenuCardType::GameMode;
  card.BindTap(face.button);
  ModeArt::BuildOnline(face.art, 220);
  card.statistics_ = CardStatistics::Build(face.root, kStatsY, Widgets::MenuCardSize::kWidth - 80);
  // The block's standard never-played words are replaced, since this card stands for online play
  // as a whole and not for one mode.
  if (Engine::Node* never = card.statistics_.neverPlayedLayer.Get()) {
    if (auto* text = never->GetComponentInChildren<Engine::Text>()) {
      text->SetText("Play for chips or with a friend");
    }
  }
  card.newModeBadge_ = &GoldBadge(face.root, "NewMode", "New");
  card.chipsBadge_ = &GoldBadge(face.root, "FreeChips", "Free chips");
  return card;
}

GameTypeMenuCard& GameTypeMenuCard::CreateSmall(Engine::Node& parent, Tallowen::GameType look) {
  const bool single = look == Tallowen::GameType::Single;
  const Engine::Color color = single ? Widgets::Palette::kCards[1] : Widgets::Palette::kCards[5];
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, single ? "SingleMenuCard" : "FriendMenuCard", color,
                            single ? "Single player" : "Play a friend",
                            {Widgets::MenuCardSize::kWidth, Widgets::MenuCardSize::kHalfHeight});
  CardLook::Finish(face, color);
  face.title.GetNode().SetAnchoredPosition({0, 40});
  auto& card = face.root.AddComponent<GameTypeMenuCard>();
  card.type = Tallowen::MenuCardType::GameMode;
  card.BindTap(face.button);
  Widgets::Icon(face.root, "Icon", single ? kComputerIcon : kFriendsIcon, 96,
                Widgets::Palette::kTextOnCard)
      .GetNode()
      .SetAnchoredPosition({0, 50});
  // For Single this only stores the type: UpdateGameType returns before it touches the badges and
  // statistics, which a small card does not have.
  if (single) card.UpdateGameType(look);
  return card;
}

void GameTypeMenuCard::UpdateGameType(Tallowen::GameType gameType) {
  gameType_ = gameType;
  if (gameType != Tallowen::GameType::Online) return;
  const bool firstVisit = !StorageManager::LocalFlag(kSlotTutorialFlag);
  // The first visit takes precedence, so the badges exclude each other: with a first visit and a
  // bonus due at once, firstVisit is true, bonusDue is false and only "New" shows.
  const bool bonusDue = !firstVisit && CurrencyManager::ShouldDisplayDailyBonus();
  if (Engine::Node* badge = newModeBadge_.Get()) badge->SetActive(firstVisit);
  if (Engine::Node* badge = chipsBadge_.Get()) badge->SetActive(bonusDue);
  if (firstVisit || bonusDue) {
    statistics_.Hide();
    return;
  }
  ModeRecord record = ModeRecord::Online();
  statistics_.Show(record.games, record.wins, record.losses);
}
