/*
 * Builds the online page in two shapes from one class: a scrolling carousel, or a fixed
 * introduction with a few buttons. In the carousel, `Start` loads the cards, and `Update` rebuilds
 * them when a special offer ends and lays them out again when the viewport's width changes. Taps
 * in either shape end in an event of the page. Choosing a friendly game or a bet first stores the
 * game type and bet level, then raises `OnlineGameSelected`.
 */
#include "menus/online_menu_options.h"

#include <algorithm>

#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "menus/game_type_menu_card.h"
#include "menus/intro_panel.h"
#include "menus/leaderboard_menu_card.h"
#include "menus/menu_carousel.h"
#include "menus/online_menu_cards.h"
#include "menus/small_menu_cards.h"
#include "widgets/buttons.h"

using Tallowen::GameAccessLayer;
using Tallowen::GameType;

namespace {

constexpr float kCarouselHeight = 600;
constexpr float kCarouselY = -130;
constexpr float kChipSize = 180;
constexpr float kCoinAndChipSize = 120;

// Used by the handlers of the fixed buttons. The carousel's handlers go straight to the action,
// which is why `FriendOptionSelected` and `OnlineBetSelected` are thin wrappers that add the
// sound.
void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

// Both introductions lead back to the single player's page.
void AddBackButton(Engine::Node& panel, const Engine::Handle<OnlineMenuOptions>& self) {
  Engine::Button& back = Widgets::SecondaryButton(panel, "TutorialBackButton", "Back", 260);
  back.Clicked.Bind(self, &OnlineMenuOptions::BackOptionSelected);
  IntroPanel::PlaceRow({&back}, IntroPanel::Row::Bottom);
}

}  // namespace

OnlineMenuOptions& OnlineMenuOptions::Create(Engine::Node& parent) {
  OnlineMenuOptions* made = nullptr;
  parent.AddChild("OnlineMenuOptions", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<OnlineMenuOptions>();
    MenuCarousel::Parts carousel = MenuCarousel::Build(root, kCarouselHeight, kCarouselY);
    carousel.content.SetSizeDelta({kMinimumContentWidth, 0});
    made->contentTransform_ = &carousel.content;
    made->scrollRect_ = &carousel.scroll;
  });
  return *made;
}

OnlineMenuOptions& OnlineMenuOptions::CreateTutorial(Engine::Node& parent) {
  OnlineMenuOptions* made = nullptr;
  parent.AddChild("OnlineTutorialOptions", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<OnlineMenuOptions>();
    // Makes `Start` and `Update` return at once. `contentTransform_` and `scrollRect_` stay empty
    // on this page, as it has no carousel.
    made->isFirstTime_ = true;
    Engine::Handle<OnlineMenuOptions> self(made);
    Engine::Node& panel =
        IntroPanel::Build(root, "OnlineTutorial", "Play online",
                          "Bet chips against another player: the winner takes the pot. "
                          "Or play a friend for fun, with no chips at stake.");
    IntroPanel::AddPictures(panel, {{"Chip", "Widgets/ChipLarge"}}, kChipSize);

    // Reads the amount for the same level that `OnlineBetSelected` stores, so the button's label
    // and the stake agree.
    const std::string bet =
        "Play for " + std::to_string(CurrencyManager::ChipsBetForLevel(kTutorialBetLevel));
    Engine::Button& play = Widgets::PrimaryButton(panel, "OnlineBetButton", bet + " chips", 420);
    play.Clicked.Bind(self, &OnlineMenuOptions::OnlineBetSelected);
    Engine::Button& friendly =
        Widgets::SecondaryButton(panel, "FriendButton", "Play a friend", 320);
    friendly.Clicked.Bind(self, &OnlineMenuOptions::FriendOptionSelected);
    IntroPanel::PlaceRow({&play, &friendly}, IntroPanel::Row::First);
    AddBackButton(panel, self);
  });
  return *made;
}

OnlineMenuOptions& OnlineMenuOptions::CreateSlotTutorial(Engine::Node& parent) {
  OnlineMenuOptions* made = nullptr;
  parent.AddChild("OnlineSlotTutorialOptions", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<OnlineMenuOptions>();
    made->isFirstTime_ = true;
    Engine::Handle<OnlineMenuOptions> self(made);
    Engine::Node& panel =
        IntroPanel::Build(root, "OnlineSlotTutorial", "Your daily bonus",
                          "Online games are played for chips. Spin the slot machine for your "
                          "first chips, and come back every day for a free spin.");
    IntroPanel::AddPictures(panel, {{"Coin", "Widgets/CoinLarge"}, {"Chip", "Widgets/ChipLarge"}},
                            kCoinAndChipSize);

    Engine::Button& spin =
        Widgets::PrimaryButton(panel, "SlotMachineButton", "Spin the slot machine", 460);
    spin.Clicked.Bind(self, &OnlineMenuOptions::SlotMachineSelected);
    IntroPanel::PlaceRow({&spin}, IntroPanel::Row::First);
    AddBackButton(panel, self);
  });
  return *made;
}

void OnlineMenuOptions::Start() {
  if (isFirstTime_) return;
  LoadMenuCards();
  if (Engine::ScrollRect* scroll = scrollRect_.Get()) scroll->SetHorizontalNormalizedPosition(0);
}

void OnlineMenuOptions::Update() {
  if (isFirstTime_) return;
  // Checked on each update, but only while an offer card is in the carousel. An offer that begins
  // later appears with the next reload. The return skips the width check, because the reload has
  // already placed the cards.
  if (specialOfferIncluded_ && !CurrencyManager::IsSpecialOfferAvailable()) {
    ReloadMenuCards();
    return;
  }
  if (Engine::ScrollRect* scroll = scrollRect_.Get()) {
    if (scroll->Viewport().Size().x != placedForWidth_) PlaceCards();
  }
}

// Appends to the card lists without clearing them, so they must be empty on entry;
// `ReloadMenuCards` sees to that. Small cards are collected first and then paired into dual cards.
// The carousel reads: slot machine, single and friendly, bets 0 and 1, bets 2 and 3, bet 4 with
// the offer or a promotion, then the leaderboard.
void OnlineMenuOptions::LoadMenuCards() {
  Engine::Node* content = contentTransform_.Get();
  if (content == nullptr) return;
  auto subscribe = [this](MainMenuCard& card, std::function<void(MainMenuCard&)> handler) {
    cardTaps_.push_back(card.EventHandler.Subscribe(std::move(handler)));
  };

  GameTypeMenuCard& single = GameTypeMenuCard::CreateSmall(*content, GameType::Single);
  subscribe(single, [this](MainMenuCard&) { DisplaySingleMode.Raise(); });
  smallMenuCards_.emplace_back(&single);

  SlotMachineMenuCard& slot = SlotMachineMenuCard::Create(*content, true);
  subscribe(slot, [this](MainMenuCard&) { DisplaySlotMachine.Raise(); });
  mainMenuCards_.emplace_back(&slot);

  GameTypeMenuCard& friendly = GameTypeMenuCard::CreateSmall(*content, GameType::Friendly);
  subscribe(friendly, [this](MainMenuCard&) { FriendSelected(); });
  smallMenuCards_.emplace_back(&friendly);

  for (int level = 0; level < OnlineBetMenuCard::kLevels; ++level) {
    OnlineBetMenuCard& bet = OnlineBetMenuCard::Create(*content, level);
    bet.GetNode().SetName("Bet" + std::to_string(level));
    // `level` is captured by value, so each card keeps its own number after the loop has moved on.
    subscribe(bet, [this, level](MainMenuCard&) { BetSelected(level); });
    smallMenuCards_.emplace_back(&bet);
  }

  // Remembers what this load was built with; `Update` compares it with the current state to notice
  // the offer's end.
  specialOfferIncluded_ = CurrencyManager::IsSpecialOfferAvailable();
  if (specialOfferIncluded_) {
    SpecialOfferMenuCard& offer = SpecialOfferMenuCard::Create(*content);
    subscribe(offer, [this](MainMenuCard&) { DisplaySpecialOffer.Raise(); });
    smallMenuCards_.emplace_back(&offer);
  }
  // Keeps the number of small cards even, so that no dual card is half empty. Without an offer
  // there are 7 (single, friendly, five bets) and a small promotion makes 8. With an offer there
  // are already 8, and a large promotion goes at the end of the carousel instead.
  const bool smallPromo = smallMenuCards_.size() % 2 == 1;
  if (smallPromo) smallMenuCards_.emplace_back(&PromoMenuCard::Create(*content, false));

  bool firstDual = true;
  for (std::size_t i = 0; i < smallMenuCards_.size(); i += 2) {
    DualMenuCard& dual = DualMenuCard::Create(*content);
    for (std::size_t k = i; k < i + 2 && k < smallMenuCards_.size(); ++k) {
      if (MainMenuCard* small = smallMenuCards_[k].Get()) dual.AddCard(*small);
    }
    if (firstDual && mainMenuCards_.size() >= 2) {
      mainMenuCards_.insert(mainMenuCards_.begin() + 2, Engine::Handle<MainMenuCard>(&dual));
    } else {
      mainMenuCards_.emplace_back(&dual);
    }
    firstDual = false;
  }

  LeaderboardMenuCard& leaderboard = LeaderboardMenuCard::Create(*content);
  subscribe(leaderboard, [this](MainMenuCard&) { DisplayLeaderboardPrizes.Raise(); });
  // These two are functions set on the card itself, so they are not kept in `cardTaps_` with the
  // subscriptions.
  leaderboard.DisplayTournamentResult = [this] { DisplayTournamentResult.Raise(); };
  leaderboard.ConnectWithFacebook = [this] { ConnectWithFacebook.Raise(); };
  mainMenuCards_.emplace_back(&leaderboard);

  if (!smallPromo) mainMenuCards_.emplace_back(&PromoMenuCard::Create(*content, true));
  PlaceCards();
}

void OnlineMenuOptions::PlaceCards() {
  Engine::Node* content = contentTransform_.Get();
  Engine::ScrollRect* scroll = scrollRect_.Get();
  if (content == nullptr || scroll == nullptr) return;
  // Recorded before placing, so `Update` calls this again only after the width has changed.
  placedForWidth_ = scroll->Viewport().Size().x;
  // Six cards give 6 * 450 = 2700. Four would give 1800 and be raised to the minimum of 1920.
  const float width =
      std::max(kSlotWidth * static_cast<float>(mainMenuCards_.size()), kMinimumContentWidth);
  MenuCarousel::Place(*content, *scroll, mainMenuCards_, kSlotWidth, width);
}

// Drops the subscriptions before the cards they belong to. Only cards in `mainMenuCards_` are
// destroyed directly; the small ones are expected to go with the dual card that took them in
// `AddCard`. Both lists must be empty before loading, or old handles would be paired and placed
// again.
void OnlineMenuOptions::ReloadMenuCards() {
  cardTaps_.clear();
  for (const auto& handle : mainMenuCards_) {
    if (MainMenuCard* card = handle.Get()) card->GetNode().Destroy();
  }
  mainMenuCards_.clear();
  smallMenuCards_.clear();
  LoadMenuCards();
}

// The order matters: buttons off first, so that a second tap cannot choose again, then the stored
// type and level, and the event last, so that its subscribers find the new values. The friendly
// level is -1, outside the 0 to 4 of the bet cards.
void OnlineMenuOptions::FriendSelected() {
  DisableButtons();
  GameAccessLayer::UpdateCurrentGame(GameType::Friendly);
  Tallowen::SettingsAccessLayer::UpdateOnlineBetLevel(kFriendlyBetLevel);
  OnlineGameSelected.Raise();
}

void OnlineMenuOptions::BetSelected(int level) {
  DisableButtons();
  GameAccessLayer::UpdateCurrentGame(GameType::Online);
  Tallowen::SettingsAccessLayer::UpdateOnlineBetLevel(level);
  OnlineGameSelected.Raise();
}

void OnlineMenuOptions::SlotMachineSelected() {
  Tap();
  DisplaySlotMachine.Raise();
}

void OnlineMenuOptions::BackOptionSelected() {
  Tap();
  DisplaySingleMode.Raise();
}

void OnlineMenuOptions::FriendOptionSelected() {
  Tap();
  FriendSelected();
}

void OnlineMenuOptions::OnlineBetSelected() {
  Tap();
  BetSelected(kTutorialBetLevel);
}

void OnlineMenuOptions::DisableButtons() {
  for (Engine::Button* button : GetNode().GetComponentsInChildren<Engine::Button>(true)) {
    // Buttons that are already off are not listed, so `EnableButtons` will not turn on one that
    // was off for another reason. With 10 buttons and 2 of them off, 8 are listed, and a second
    // call adds none.
    if (!button->Interactable()) continue;
    button->SetInteractable(false);
    disabledButtons_.emplace_back(button);
  }
}

void OnlineMenuOptions::EnableButtons() {
  for (const auto& handle : disabledButtons_) {
    // A reload in between may have destroyed some of these buttons, so each handle is checked.
    // Clearing the list afterwards lets the next `DisableButtons` start afresh.
    if (Engine::Button* button = handle.Get()) button->SetInteractable(true);
  }
  disabledButtons_.clear();
}
