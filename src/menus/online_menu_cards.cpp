/*
 * Builds the faces of four kinds of online card and fills them from stored data. Each factory
 * makes a common face, adds its component, keeps handles to the parts that change later and binds
 * the tap; the update methods then write through those handles and skip a part whose handle is
 * empty. The bet card fills itself on creation, while the mode cards need `UpdateGameVariant` and
 * the last-match card needs `LoadLastMatch` before they show real content.
 */
#include "menus/online_menu_cards.h"

#include <algorithm>

#include "core/game_access_layer.h"
#include "core/statistics_access_layer.h"
#include "economy/currency_manager.h"
#include "menus/card_look.h"
#include "menus/mode_art.h"
#include "menus/mode_names.h"
#include "platform/scene/image.h"
#include "rules/enums.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"

using Tallowen::GameMode;
using Tallowen::StatisticType;

namespace {

constexpr Engine::Vec2 kSmall{Widgets::MenuCardSize::kWidth, Widgets::MenuCardSize::kHalfHeight};
// Shared by the record, the join layer, the "New game" badge and the join card's caption, so the
// lower parts line up from card to card.
constexpr float kStatsY = -214;
constexpr float kArtScale = 0.8f;
constexpr char32_t kKeyIcon = 0xe0da;

// Maps a bet level to a palette entry through `kOrder`: level 2 gives `kCards[3]`. The clamp keeps
// the index inside the table, so -1 is coloured as level 0 and 7 as level 4. Its upper bound is
// written out as 4 and has to move together with `kLevels`.
Engine::Color BetColor(int level) {
  const auto& colors = Widgets::Palette::kCards;
  constexpr std::array<std::size_t, OnlineBetMenuCard::kLevels> kOrder{5, 0, 3, 2, 1};
  return colors[kOrder[static_cast<std::size_t>(std::clamp(level, 0, 4))]];
}

Engine::Node& GoldBadge(Engine::Node& parent, const char* name, const char* words, float y) {
  Engine::Node& badge = parent.AddChild(name);
  badge.SetSizeDelta({300, 64});
  badge.SetAnchoredPosition({0, y});
  auto& back = badge.AddComponent<Engine::Image>();
  back.SetSprite(Widgets::Art::Rounded());
  back.SetType(Engine::Image::Type::Sliced);
  back.SetColor(Widgets::Palette::kGold);
  // The badge lies over the card's face, so it must not catch the taps meant for the card's own
  // button.
  back.SetRaycastTarget(false);
  Widgets::Label(badge, "Label", words, Widgets::TextRole::Strong, {280, 48},
                 Widgets::Palette::kTextOnGold);
  return badge;
}

Engine::Text& CardLine(Engine::Node& parent, std::string name, std::string words,
                       Widgets::TextRole role, float y, Engine::Color color) {
  Engine::Text& text = Widgets::NameLabel(parent, std::move(name), std::move(words), role,
                                          {Widgets::MenuCardSize::kWidth - 48, 44}, color);
  text.GetNode().SetAnchoredPosition({0, y});
  return text;
}

// The modes whose rooms a player may join before buying them, but not open.
bool JoinOnly(GameMode mode) {
  switch (mode) {
    case GameMode::DealerGambit:
      return !CurrencyManager::IsPurchaseUnlocked(Tallowen::UnlockType::DealerGambit);
    case GameMode::Speed:
      return !CurrencyManager::IsPurchaseUnlocked(Tallowen::UnlockType::Speed);
    // A mode without a case here counts as open to host, so a new mode that has to be bought first
    // needs its own case.
    default:
      return false;
  }
}

// Clears the old picture before building the new one, so repeated updates replace the art and do
// not stack it. The node itself stays, and with it the handle held by the card.
void ShowModeArt(const Engine::Handle<Engine::Node>& art, GameMode mode, float scale) {
  if (Engine::Node* node = art.Get()) {
    for (const auto& child : node->Children()) child->Destroy();
    ModeArt::Build(*node, mode, scale);
  }
}

}  // namespace

OnlineBetMenuCard& OnlineBetMenuCard::Create(Engine::Node& parent, int level) {
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, "OnlineBetMenuCard", BetColor(level), "", kSmall);
  CardLook::Finish(face, BetColor(level));
  // The stake and win lines take the place of the title on this half-height card.
  face.title.GetNode().SetActive(false);
  auto& card = face.root.AddComponent<OnlineBetMenuCard>();
  card.type = Tallowen::MenuCardType::OnlineBet;
  card.face_ = &face.root;
  card.BindTap(face.button);
  Engine::Node& chip = face.root.AddChild("Chip");
  chip.SetSizeDelta({64, 64});
  chip.SetAnchoredPosition({0, 62});
  auto& chipImage = chip.AddComponent<Engine::Image>();
  chipImage.SetSprite(Engine::Sprite("Widgets/Chip"));
  chipImage.SetRaycastTarget(false);
  card.betLabel_ = &CardLine(face.root, "Bet", "", Widgets::TextRole::Heading, -8,
                             Widgets::Palette::kTextOnCard);
  card.winLabel_ =
      &CardLine(face.root, "Win", "", Widgets::TextRole::Strong, -72, Widgets::Palette::kGold);
  // Must come after both label handles are set: the lines are created empty and get their words
  // here.
  card.SetBetLevel(level);
  return card;
}

// Can be called again to turn the card into another level. Only the colour is clamped; `betLevel_`
// and both currency lookups take the level as given, so callers keep it within 0 to 4.
void OnlineBetMenuCard::SetBetLevel(int level) {
  betLevel_ = level;
  if (Engine::Node* face = face_.Get()) CardLook::SetColor(*face, BetColor(level));
  if (Engine::Text* label = betLabel_.Get()) {
    label->SetText(std::to_string(CurrencyManager::ChipsBetForLevel(level)) + " chips");
  }
  if (Engine::Text* label = winLabel_.Get()) {
    label->SetText("Win " + std::to_string(CurrencyManager::ChipsWinningsForLevel(level)));
  }
}

// Makes the card with a record. Title and art are still empty and the colour is that of the
// regular mode until `UpdateGameVariant` is called.
OnlineGameMenuCard& OnlineGameMenuCard::Create(Engine::Node& parent) {
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, "OnlineGameMenuCard", ModeCardColor(GameMode::Regular), "");
  CardLook::Finish(face, ModeCardColor(GameMode::Regular));
  auto& card = face.root.AddComponent<OnlineGameMenuCard>();
  card.type = Tallowen::MenuCardType::GameMode;
  card.face_ = &face.root;
  card.art_ = &face.art;
  card.title_ = &face.title;
  card.BindTap(face.button);
  // Lets `UpdateGameCount` work on this card; the friendly card leaves it false.
  card.hasStatistics_ = true;
  card.statistics_ = CardStatistics::Build(face.root, kStatsY, Widgets::MenuCardSize::kWidth - 80);
  if (Engine::Node* never = card.statistics_.neverPlayedLayer.Get()) {
    // Replaces the words of the first text found in the layer, because the record shown here
    // counts online games only.
    if (auto* text = never->GetComponentInChildren<Engine::Text>()) {
      text->SetText("Not played online yet");
    }
  }
  // Sits at the same height as the record, so only one of the two may be visible.
  // `UpdateGameCount` and `ReloadStatistics` switch between them, and the layer starts hidden.
  Engine::Node& join = face.root.AddChild("JoinGame");
  join.SetSizeDelta({Widgets::MenuCardSize::kWidth - 48, 120});
  join.SetAnchoredPosition({0, kStatsY});
  CardLine(join, "Label", "Join open tables", Widgets::TextRole::Strong, 20,
           Widgets::Palette::kTextOnCard);
  CardLine(join, "Caption", "Unlock it to host", Widgets::TextRole::Caption, -24,
           Widgets::Palette::kTextOnCard);
  join.SetActive(false);
  card.joinGameLayer_ = &join;
  return card;
}

// Leaves `hasStatistics_` false and `joinGameLayer_` empty. `UpdateGameCount` therefore returns at
// once for this card and `ShowsJoinOnly` answers false, whatever the mode.
OnlineGameMenuCard& OnlineGameMenuCard::CreateForFriendly(Engine::Node& parent) {
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, "OnlineCreateMenuCard", ModeCardColor(GameMode::Regular), "");
  CardLook::Finish(face, ModeCardColor(GameMode::Regular));
  auto& card = face.root.AddComponent<OnlineGameMenuCard>();
  card.type = Tallowen::MenuCardType::GameMode;
  card.face_ = &face.root;
  card.art_ = &face.art;
  card.title_ = &face.title;
  card.BindTap(face.button);
  GoldBadge(face.root, "Create", "New game", kStatsY);
  return card;
}

// Sets `gameVariant_` first, since `UpdateGameCount` at the end reads it to choose the lower part.
// The 0 passed there has no effect, as the count is not used.
void OnlineGameMenuCard::UpdateGameVariant(GameMode mode) {
  gameVariant_ = mode;
  if (Engine::Node* face = face_.Get()) CardLook::SetColor(*face, ModeCardColor(mode));
  if (Engine::Text* title = title_.Get()) title->SetText(MenuWords::ModeName(mode));
  ShowModeArt(art_, mode, kArtScale);
  UpdateGameCount(0);
}

bool OnlineGameMenuCard::ShowsJoinOnly() const {
  const Engine::Node* layer = joinGameLayer_.Get();
  return layer != nullptr && layer->ActiveSelf();
}

// Chooses between record and join layer, asking for the unlock state anew on each call. For a
// locked Speed mode it shows the join layer; the first call after the purchase goes to
// `ReloadStatistics`, which hides that layer and brings the record back.
void OnlineGameMenuCard::UpdateGameCount(int /*count*/) {
  if (!hasStatistics_) return;
  if (!JoinOnly(gameVariant_)) {
    ReloadStatistics();
    return;
  }
  if (Engine::Node* layer = joinGameLayer_.Get()) layer->SetActive(true);
  statistics_.Hide();
}

// Shows the record without checking `hasStatistics_` or the lock, and turns the join layer off.
// `UpdateGameCount` is the way in that makes both checks.
void OnlineGameMenuCard::ReloadStatistics() {
  using Tallowen::StatisticsAccessLayer;
  const int wins = StatisticsAccessLayer::GetOnlineStatistic(gameVariant_, StatisticType::Victory);
  const int losses = StatisticsAccessLayer::GetOnlineStatistic(gameVariant_, StatisticType::Loss);
  const int games =
      StatisticsAccessLayer::GetOnlineStatistic(gameVariant_, StatisticType::GameCount);
  if (Engine::Node* layer = joinGameLayer_.Get()) layer->SetActive(false);
  // The order is games, wins, losses, unlike the order of the reads above. All three are plain
  // ints, so a swap would compile unnoticed.
  statistics_.Show(games, wins, losses);
}

// Nothing on this card changes after creation, so it keeps no handles to its parts.
OnlineJoinMenuCard& OnlineJoinMenuCard::Create(Engine::Node& parent) {
  Widgets::MenuCardFace face = Widgets::MakeMenuCard(parent, "OnlineJoinMenuCard",
                                                     Widgets::Palette::kCards[0], "Join a game");
  CardLook::Finish(face, Widgets::Palette::kCards[0]);
  auto& card = face.root.AddComponent<OnlineJoinMenuCard>();
  card.type = Tallowen::MenuCardType::Join;
  card.BindTap(face.button);
  Widgets::Icon(face.art, "Key", kKeyIcon, 200, Widgets::Palette::kTextOnCard);
  CardLine(face.root, "Caption", "Type the name your friend chose", Widgets::TextRole::Body,
           kStatsY, Widgets::Palette::kTextOnCard);
  return card;
}

OnlineLastMatchMenuCard& OnlineLastMatchMenuCard::Create(Engine::Node& parent) {
  Widgets::MenuCardFace face = Widgets::MakeMenuCard(
      parent, "OnlineLastMatchMenuCard", ModeCardColor(GameMode::Regular), "Play again");
  CardLook::Finish(face, ModeCardColor(GameMode::Regular));
  auto& card = face.root.AddComponent<OnlineLastMatchMenuCard>();
  card.type = Tallowen::MenuCardType::LastMatch;
  card.face_ = &face.root;
  card.art_ = &face.art;
  card.BindTap(face.button);
  card.matchNameLabel_ = &CardLine(face.root, "MatchName", "", Widgets::TextRole::Strong, -196,
                                   Widgets::Palette::kTextOnCard);
  // "Created" and "Joined" share one position and both are left on here, with the match name still
  // empty. `LoadLastMatch` has to run before the card is seen, to leave one of them visible.
  Engine::Node& created = face.root.AddChild("Created");
  created.SetSizeDelta({Widgets::MenuCardSize::kWidth - 48, 40});
  created.SetAnchoredPosition({0, -242});
  CardLine(created, "Label", "Your game", Widgets::TextRole::Caption, 0,
           Widgets::Palette::kTextOnCard);
  Engine::Node& joined = face.root.AddChild("Joined");
  joined.SetSizeDelta({Widgets::MenuCardSize::kWidth - 48, 40});
  joined.SetAnchoredPosition({0, -242});
  CardLine(joined, "Label", "Your friend's game", Widgets::TextRole::Caption, 0,
           Widgets::Palette::kTextOnCard);
  card.createTransform_ = &created;
  card.joinTransform_ = &joined;
  return card;
}

void OnlineLastMatchMenuCard::LoadLastMatch() {
  using Tallowen::GameAccessLayer;
  const int stored = GameAccessLayer::GetFriendlyGameVariant();
  // A stored number that matches no mode falls back to the regular one, so colour and art always
  // have a valid mode to work with.
  const GameMode mode = Tallowen::Enums::FromNumber<GameMode>(stored).value_or(GameMode::Regular);
  const bool created = GameAccessLayer::GetFriendlyGameCreated();
  // The two layers get opposite states from one flag, so exactly one caption shows.
  if (Engine::Node* layer = createTransform_.Get()) layer->SetActive(created);
  if (Engine::Node* layer = joinTransform_.Get()) layer->SetActive(!created);
  if (Engine::Text* label = matchNameLabel_.Get()) {
    label->SetText(GameAccessLayer::GetFriendlyGameName());
  }
  if (Engine::Node* face = face_.Get()) CardLook::SetColor(*face, ModeCardColor(mode));
  ShowModeArt(art_, mode, 0.6f);
}
