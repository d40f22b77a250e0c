/*
 * Builds and runs a sideways row of game cards, or a one-panel introduction shown in its place,
 * and turns taps into events for whoever owns the list. Both factories make the same component;
 * the flag isFirstTime_ separates the introduction from the carousel. A carousel stays empty until
 * LoadMenuCards picks the online or friendly row, which also arms the per-frame checks and the
 * unlock observer. Those rebuild or re-place the row when unlocks, the special offer or the
 * viewport width change. When a drag ends, a routine glides the row to the nearer end.
 */
#include "menus/online_game_variant_options.h"

#include <algorithm>
#include <cmath>

#include "core/game_access_layer.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "menus/intro_panel.h"
#include "menus/menu_carousel.h"
#include "menus/online_menu_cards.h"
#include "menus/small_menu_cards.h"
#include "platform/scene/runtime.h"
#include "rules/enums.h"
#include "widgets/buttons.h"

using Tallowen::GameMode;

namespace {

constexpr float kCarouselHeight = 600;
constexpr float kCarouselY = -110;

void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

// The suffix keeps the node names of one mode's different card kinds apart: "Card", "Create" or
// "Locked".
std::string CardName(GameMode mode, const char* kind) {
  return std::string(Tallowen::Enums::Name(mode)) + kind;
}

}  // namespace

// The reference returned is set inside the AddChild callback, so this relies on the callback
// having run by the time AddChild returns.
OnlineGameVariantOptions& OnlineGameVariantOptions::Create(Engine::Node& parent) {
  OnlineGameVariantOptions* made = nullptr;
  parent.AddChild("OnlineGameVariantOptions", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<OnlineGameVariantOptions>();
    MenuCarousel::Parts carousel = MenuCarousel::Build(root, kCarouselHeight, kCarouselY);
    made->contentTransform_ = &carousel.content;
    made->scrollRect_ = &carousel.scroll;
  });
  return *made;
}

// Leaves contentTransform_ and scrollRect_ unset, as there is no carousel here. The code that uses
// them tests for null, and isFirstTime_ keeps the observer and Update away from the cards.
OnlineGameVariantOptions& OnlineGameVariantOptions::CreateTutorial(Engine::Node& parent) {
  OnlineGameVariantOptions* made = nullptr;
  parent.AddChild("OnlineTutorialList", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<OnlineGameVariantOptions>();
    made->isFirstTime_ = true;
    Engine::Handle<OnlineGameVariantOptions> self(made);
    Engine::Node& panel = IntroPanel::Build(root, "OnlineTutorial", "Your first online game",
                                            "Start with Regular: two players, thirteen cards "
                                            "each. The first to 250 points wins the pot.");
    IntroPanel::AddModeArt(panel, GameMode::Regular);

    Engine::Button& regular = Widgets::PrimaryButton(panel, "RegularButton", "Play Regular", 360);
    regular.Clicked.Bind(self, &OnlineGameVariantOptions::RegularSelected);
    Engine::Button& skip = Widgets::SecondaryButton(panel, "SkipButton", "All modes", 320);
    skip.Clicked.Bind(self, &OnlineGameVariantOptions::SkipTutorialTapped);
    IntroPanel::PlaceRow({&regular, &skip}, IntroPanel::Row::First);
    Engine::Button& back = Widgets::SecondaryButton(panel, "TutorialBackButton", "Back", 260);
    back.Clicked.Bind(self, &OnlineGameVariantOptions::BackButtonTapped);
    IntroPanel::PlaceRow({&back}, IntroPanel::Row::Bottom);
  });
  return *made;
}

void OnlineGameVariantOptions::Start() {
  NotificationManager::AddObserver(observer_, CurrencyManager::GameModeUnlockedNotification,
                                   [this](const Notification&) {
                                     // A newly unlocked mode has to change from a locked card to a
                                     // playable one, and only a full rebuild does that. Before the
                                     // first load there is no row to rebuild, and menuType_ has
                                     // not been chosen yet.
                                     if (!isFirstTime_ && loaded_) ReloadMenuCards();
                                   });
  if (Engine::ScrollRect* scroll = scrollRect_.Get()) {
    scroll->SetHorizontalNormalizedPosition(0);
    Keep(scroll->DragEnded.Subscribe([this](const Engine::PointerEvent&) { OnEndDrag(); }));
  }
}

void OnlineGameVariantOptions::OnDisable() {
  NotificationManager::RemoveObserver(observer_);
}

void OnlineGameVariantOptions::Update() {
  if (isFirstTime_ || !loaded_) return;
  // The offer ran out while its card was on show. The rebuild sets specialOfferIncluded_ afresh,
  // so this does not repeat every frame, and it places the cards itself, hence the early return.
  if (specialOfferIncluded_ && !CurrencyManager::IsSpecialOfferAvailable()) {
    ReloadMenuCards();
    return;
  }
  if (Engine::ScrollRect* scroll = scrollRect_.Get()) {
    // placedForWidth_ holds the exact width PlaceCards last read, so a plain inequality is enough
    // to notice a resize.
    if (scroll->Viewport().Size().x != placedForWidth_) PlaceCards();
  }
}

// Appends to the card lists without clearing them, so a second load must go through
// ReloadMenuCards, which reuses the type stored here. Any type but Online gives the friendly row.
void OnlineGameVariantOptions::LoadMenuCards(Tallowen::GameType type) {
  menuType_ = type;
  loaded_ = true;
  if (type == Tallowen::GameType::Online) {
    LoadOnlineCards();
  } else {
    LoadFriendCards();
  }
}

// The subscriptions are held in cardTaps_ so that a reload can drop them all together, before the
// cards go.
void OnlineGameVariantOptions::Subscribe(MainMenuCard& card,
                                         std::function<void(MainMenuCard&)> handler) {
  cardTaps_.push_back(card.EventHandler.Subscribe(std::move(handler)));
}

void OnlineGameVariantOptions::LoadOnlineCards() {
  Engine::Node* content = contentTransform_.Get();
  if (content == nullptr) return;
  for (GameMode mode :
       {GameMode::Regular, GameMode::ThreePlayers, GameMode::Speed, GameMode::DealerGambit}) {
    OnlineGameMenuCard& card = OnlineGameMenuCard::Create(*content);
    card.GetNode().SetName(CardName(mode, "Card"));
    card.UpdateGameVariant(mode);
    Subscribe(card, [this, mode](MainMenuCard&) { GameModeTapped(mode); });
    mainMenuCards_.emplace_back(&card);
  }
  specialOfferIncluded_ = false;
  rowExtra_ = kOnlineRowExtra;
  PlaceCards();
}

void OnlineGameVariantOptions::LoadFriendCards() {
  Engine::Node* content = contentTransform_.Get();
  if (content == nullptr) return;
  auto createCard = [&](GameMode mode) {
    OnlineGameMenuCard& card = OnlineGameMenuCard::CreateForFriendly(*content);
    card.GetNode().SetName(CardName(mode, "Create"));
    card.UpdateGameVariant(mode);
    Subscribe(card, [this, mode](MainMenuCard&) { GameModeTapped(mode); });
    mainMenuCards_.emplace_back(&card);
  };

  // The row opens with the last match if there is one, then Regular, then the join card. Regular
  // is offered without an unlock check, unlike the modes in the loop below.
  if (Tallowen::GameAccessLayer::HasFriendlyGame()) {
    OnlineLastMatchMenuCard& last = OnlineLastMatchMenuCard::Create(*content);
    last.LoadLastMatch();
    Subscribe(last, [this](MainMenuCard&) { LastMatchSelected.Raise(); });
    mainMenuCards_.emplace_back(&last);
  }
  createCard(GameMode::Regular);
  OnlineJoinMenuCard& join = OnlineJoinMenuCard::Create(*content);
  Subscribe(join, [this](MainMenuCard&) { JoinSelected.Raise(); });
  mainMenuCards_.emplace_back(&join);

  for (GameMode mode : {GameMode::ThreePlayers, GameMode::Speed, GameMode::DealerGambit}) {
    if (CurrencyManager::IsPurchaseUnlocked(Tallowen::UnlockOf(mode))) {
      createCard(mode);
      continue;
    }
    LockedMenuCard& locked = LockedMenuCard::Create(*content);
    locked.GetNode().SetName(CardName(mode, "Locked"));
    locked.SetGameMode(mode);
    Subscribe(locked, [this, mode](MainMenuCard&) { DisplayStore.Raise(mode); });
    smallMenuCards_.emplace_back(&locked);
  }

  specialOfferIncluded_ = CurrencyManager::IsSpecialOfferAvailable();
  if (specialOfferIncluded_) {
    SpecialOfferMenuCard& offer = SpecialOfferMenuCard::Create(*content);
    Subscribe(offer, [this](MainMenuCard&) { DisplaySpecialOffer.Raise(); });
    smallMenuCards_.emplace_back(&offer);
  }
  // Small cards are shown in pairs, so an odd count gets a promo card as filler. Two locked modes
  // and an offer make 3, the promo makes 4, and two dual cards follow; with no small cards there
  // is neither filler nor dual card.
  if (smallMenuCards_.size() % 2 == 1) {
    smallMenuCards_.emplace_back(&PromoMenuCard::Create(*content, false));
  }

  bool firstDual = true;
  for (std::size_t i = 0; i < smallMenuCards_.size(); i += 2) {
    DualMenuCard& dual = DualMenuCard::Create(*content);
    for (std::size_t k = i; k < i + 2 && k < smallMenuCards_.size(); ++k) {
      if (MainMenuCard* small = smallMenuCards_[k].Get()) dual.AddCard(*small);
    }
    // The first dual card goes to index 3, right behind last match, Regular and join when all
    // three are there, and ahead of further unlocked modes. The size test keeps begin() + 3 from
    // passing the end: with only Regular and join, the dual card is appended at index 2.
    if (firstDual && mainMenuCards_.size() >= 3) {
      mainMenuCards_.insert(mainMenuCards_.begin() + 3, Engine::Handle<MainMenuCard>(&dual));
    } else {
      mainMenuCards_.emplace_back(&dual);
    }
    firstDual = false;
  }
  rowExtra_ = kFriendlyRowExtra;
  PlaceCards();
}

void OnlineGameVariantOptions::PlaceCards() {
  Engine::Node* content = contentTransform_.Get();
  Engine::ScrollRect* scroll = scrollRect_.Get();
  if (content == nullptr || scroll == nullptr) return;
  placedForWidth_ = scroll->Viewport().Size().x;
  // The row extra differs between the online and friendly rows, so the loaders set rowExtra_
  // before they call this. A dual card counts as one slot, however many small cards it holds.
  const float width = kSlotWidth * static_cast<float>(mainMenuCards_.size()) + rowExtra_;
  MenuCarousel::Place(*content, *scroll, mainMenuCards_, kSlotWidth, width);
}

// Both lists must be emptied before loading, since the loaders append and the row's width follows
// from the number of entries. A handle whose card is already gone is skipped.
void OnlineGameVariantOptions::ReloadMenuCards() {
  cardTaps_.clear();
  for (const auto& handle : mainMenuCards_) {
    if (MainMenuCard* card = handle.Get()) card->GetNode().Destroy();
  }
  mainMenuCards_.clear();
  smallMenuCards_.clear();
  LoadMenuCards(menuType_);
}

// Called before a mode or cancel event is raised, so that a second tap cannot raise another.
// Nothing in this class enables the buttons again; the join, last-match, store and offer cards
// raise their events without it.
void OnlineGameVariantOptions::DisableButtons() {
  for (Engine::Button* button : GetNode().GetComponentsInChildren<Engine::Button>(true)) {
    button->SetInteractable(false);
  }
}

void OnlineGameVariantOptions::GameModeTapped(GameMode mode) {
  Tap();
  DisableButtons();
  GameModeSelected.Raise(mode);
}

void OnlineGameVariantOptions::RegularSelected() {
  Tap();
  DisableButtons();
  GameModeSelected.Raise(GameMode::Regular);
}

void OnlineGameVariantOptions::BackButtonTapped() {
  DisableButtons();
  CancelSelected.Raise();
}

void OnlineGameVariantOptions::SkipTutorialTapped() {
  Tap();
  SkipTutorial.Raise();
}

void OnlineGameVariantOptions::OnEndDrag() {
  StartRoutine(SnapRect());
}

// Waits for the fling to slow down, then moves the row to one end. The scroll rect may be
// destroyed while the routine is suspended, so the handle is tested again after each wait.
Engine::Routine OnlineGameVariantOptions::SnapRect() {
  Engine::Handle<Engine::ScrollRect> scroll = scrollRect_;
  while (scroll && std::abs(scroll->Velocity().x) > kSnapSpeedLimit) {
    co_await Engine::NextFrame();
  }
  if (!scroll) co_return;
  // What is left of the fling would carry the row on past the snap.
  scroll->SetVelocity({});
  const float start = scroll->HorizontalNormalizedPosition();
  // Exactly 0.5 goes to the left end. From 0.7 the target is 1, and the 0.3 left to cover times
  // kSnapTimeFactor gives the duration, capped at kMaximumSnapTime.
  const float target = start > 0.5f ? 1.0f : 0.0f;
  const float duration = std::min(std::abs(target - start) * kSnapTimeFactor, kMaximumSnapTime);
  float progress = 0;
  while (scroll) {
    // A row already at its end has a duration of 0; progress then jumps to 1, which avoids
    // dividing by zero and ends the loop in one pass.
    progress = duration > 0 ? std::min(progress + Time().deltaTime / duration, 1.0f) : 1.0f;
    // Linear movement: from 0.7 towards 1, half the progress gives 0.85. The clamp holds the
    // position within the row even if the start lay outside 0 to 1.
    scroll->SetHorizontalNormalizedPosition(
        std::clamp(start + (target - start) * progress, 0.0f, 1.0f));
    if (progress >= 1) break;
    co_await Engine::EndOfFrame();
  }
}
