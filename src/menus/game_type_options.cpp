/*
 * Runs the single-player menu in two forms: a carousel of cards, and a welcome panel with fixed
 * buttons. For the carousel, Start calls LoadMenuCards, which creates the cards, decides their
 * order and hands them to PlaceCards; an unlock, or the start or end of the special offer, throws
 * the row away and builds it anew. Taps leave as events for the owner to act on, apart from the
 * two legal links, which are opened directly. The welcome form has no carousel handles, so
 * isFirstTime_ or a null check guards the carousel code.
 */
#include "menus/game_type_options.h"

#include <algorithm>
#include <cmath>

#include "core/game_access_layer.h"
#include "core/outgoing_links.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "menus/game_type_menu_card.h"
#include "menus/game_variant_menu_card.h"
#include "menus/intro_panel.h"
#include "menus/menu_carousel.h"
#include "menus/small_menu_cards.h"
#include "platform/base/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/runtime.h"
#include "rules/enums.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"

using Tallowen::GameMode;
using Tallowen::UnlockType;

namespace {

constexpr float kCarouselHeight = 600;
constexpr float kCarouselY = -130;
constexpr char32_t kPointerIcon = 0xe913;
// Left of the tutorial button, between it and the cards, this far from the button's edge to the
// finger's centre; it bobs this far towards the button.
constexpr float kPointerGap = 60;
constexpr float kPointerBob = 16;

// Called by the handlers of the welcome buttons; the handlers of the card taps play no sound
// themselves.
void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

}  // namespace

GameTypeOptions& GameTypeOptions::Create(Engine::Node& parent) {
  GameTypeOptions* made = nullptr;
  parent.AddChild("GameTypeOptions", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<GameTypeOptions>();
    MenuCarousel::Parts carousel = MenuCarousel::Build(root, kCarouselHeight, kCarouselY);
    // PlaceCards reads this width back and keeps it for a row of up to four cards, which it fits
    // exactly: 4 × 480 = 1920.
    carousel.content.SetSizeDelta({kMinimumContentWidth, 0});
    made->contentTransform_ = &carousel.content;
    made->scrollRect_ = &carousel.scroll;
  });
  return *made;
}

GameTypeOptions& GameTypeOptions::CreateWelcome(Engine::Node& parent) {
  GameTypeOptions* made = nullptr;
  parent.AddChild("WelcomeOptions", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<GameTypeOptions>();
    // Must be set before Start runs, because Start loads the cards when it is false.
    made->isFirstTime_ = true;
    Engine::Handle<GameTypeOptions> self(made);
    Engine::Node& panel =
        IntroPanel::Build(root, "Welcome", "Welcome to Tallowen",
                          "New to rummy? Play a short practice game against an easy opponent. "
                          "It shows you how to draw, lay down melds and discard.");
    IntroPanel::AddModeArt(panel, GameMode::Regular);

    Engine::Button& play =
        Widgets::PrimaryButton(panel, "TutorialButton", "Play the tutorial", 400);
    // The tutorial leaves as a plain choice of Regular through GameModeSelected; a listener tells
    // it from a normal game by other means, such as IsFirstTime().
    play.Clicked.Bind(self, &GameTypeOptions::RegularModeTapped);
    Engine::Button& skip = Widgets::SecondaryButton(panel, "SkipButton", "Skip", 260);
    skip.Clicked.Bind(self, &GameTypeOptions::SkipTutorialTapped);
    IntroPanel::PlaceRow({&play, &skip}, IntroPanel::Row::First);

    // Two columns: the tutorial over online play, Skip over the sign-in.
    Engine::Button& online = Widgets::SecondaryButton(panel, "OnlineButton", "Play online", 400);
    online.Clicked.Bind(self, &GameTypeOptions::OnlineModeTapped);
    // A player who already has an account signs in here instead of starting again.
    Engine::Button& signIn = Widgets::SecondaryButton(panel, "FacebookButton", "Sign in", 260);
    signIn.Clicked.Bind(self, &GameTypeOptions::FacebookButtonTapped);
    made->facebookButton_ = &signIn;
    IntroPanel::PlaceRow({&online, &signIn}, IntroPanel::Row::Second);

    Engine::Button& privacy =
        Widgets::SecondaryButton(panel, "PrivacyButton", "Privacy policy", 340);
    privacy.Clicked.Bind(self, &GameTypeOptions::PrivacyButtonTapped);
    Engine::Button& terms = Widgets::SecondaryButton(panel, "TermsButton", "Terms of service", 340);
    terms.Clicked.Bind(self, &GameTypeOptions::TermsOfServiceButtonTapped);
    IntroPanel::PlaceRow({&privacy, &terms}, IntroPanel::Row::Bottom);

    // A finger beside the button that starts the tutorial, bobbing towards it.
    Engine::Text& pointer =
        Widgets::Icon(panel, "Pointer", kPointerIcon, 80, Widgets::Palette::kGold);
    // Read after PlaceRow, which gives the button its position. For a button 400 wide the finger's
    // centre lies 200 + 60 = 260 to the left of the button's centre.
    const Engine::Vec2 tutorial = play.GetNode().AnchoredPosition();
    pointer.GetNode().SetAnchoredPosition(
        {tutorial.x - play.GetNode().SizeDelta().x / 2 - kPointerGap, tutorial.y});
    pointer.GetNode().SetLocalRotation({0, 0, -90});
    auto& bob = pointer.GetNode().AddComponent<Mover>();
    bob.endTarget = {kPointerBob, 0, 0};
    bob.moveSpeed = 0.5f;
    bob.easeIn = true;
    bob.bounce = true;
    bob.endAfterBounce = true;
    made->pointer_ = &bob;
  });
  return *made;
}

void GameTypeOptions::Start() {
  if (!isFirstTime_) LoadMenuCards();
  // The finger bobs a few times and then rests, so that the screen can sit still.
  if (Mover* bob = pointer_.Get()) {
    Keep(bob->stoppedMoving.Subscribe([this] {
      // The count goes up before the test, so the first move is included: stops one and two start
      // another bob, and stop three makes 3 < 3 false, which ends it after three bobs.
      if (++pointerBobs_ < kPointerBobs) StartRoutine(BobAgain());
    }));
  }
  for (std::string_view name : {CurrencyManager::GameModeUnlockedNotification,
                                CurrencyManager::SpecialOfferStartedNotification}) {
    // Covers unlocks and the start of an offer; the end of an offer is noticed in Update instead.
    NotificationManager::AddObserver(observer_, name, [this](const Notification&) {
      if (!isFirstTime_) ReloadMenuCards();
    });
  }
  if (Engine::ScrollRect* scroll = scrollRect_.Get()) {
    scroll->SetHorizontalNormalizedPosition(0);
    Keep(scroll->DragEnded.Subscribe([this](const Engine::PointerEvent&) { OnEndDrag(); }));
  }
}

// Disabling the mover sends the finger home and arms the move again.
Engine::Routine GameTypeOptions::BobAgain() {
  if (Mover* mover = pointer_.Get()) mover->SetEnabled(false);
  co_await Engine::NextFrame();
  // The handle is read again because the mover may have gone during the wait.
  if (Mover* mover = pointer_.Get()) mover->SetEnabled(true);
}

void GameTypeOptions::Update() {
  if (isFirstTime_) return;
  // Polled each frame while the row holds an offer card. The reload ends in PlaceCards, so the
  // width check below can be skipped for this frame.
  if (specialOfferIncluded_ && !CurrencyManager::IsSpecialOfferAvailable()) {
    ReloadMenuCards();
    return;
  }
  // The row stays centred when the window is resized.
  if (Engine::ScrollRect* scroll = scrollRect_.Get()) {
    // An exact comparison is enough, because PlaceCards stores the very width it worked with.
    if (scroll->Viewport().Size().x != placedForWidth_) PlaceCards();
  }
}

void GameTypeOptions::OnDisable() {
  NotificationManager::RemoveObserver(observer_);
}

// Fills mainMenuCards_ in display order and collects the half-height cards in smallMenuCards_
// until they are paired. With no offer and all five other modes locked, the five locked cards and
// a small promotion make three pairs, and the row is Online, Regular and three dual cards. Both
// lists must be empty on entry, as ReloadMenuCards leaves them.
void GameTypeOptions::LoadMenuCards() {
  Engine::Node* content = contentTransform_.Get();
  if (content == nullptr) return;
  auto subscribe = [this](MainMenuCard& card, std::function<void(MainMenuCard&)> handler) {
    // The subscriptions are kept together so that ReloadMenuCards can end them all by clearing the
    // list.
    cardTaps_.push_back(card.EventHandler.Subscribe(std::move(handler)));
  };
  auto variantCard = [&](GameMode mode) -> GameVariantMenuCard& {
    GameVariantMenuCard& card = GameVariantMenuCard::Create(*content);
    card.GetNode().SetName(std::string(Tallowen::Enums::Name(mode)) + "Card");
    // This also looks for a saved game, so it has to come before anyone asks the card for
    // IsResume().
    card.UpdateGameVariant(mode);
    subscribe(card, [this, mode](MainMenuCard& tapped) {
      // The cast holds only while the event passes the card it belongs to, which is a
      // GameVariantMenuCard here.
      GameModeTapped(mode, static_cast<GameVariantMenuCard&>(tapped));
    });
    return card;
  };

  mainMenuCards_.emplace_back(&variantCard(GameMode::Regular));

  specialOfferIncluded_ = CurrencyManager::IsSpecialOfferAvailable();
  if (specialOfferIncluded_) {
    SpecialOfferMenuCard& offer = SpecialOfferMenuCard::Create(*content);
    subscribe(offer, [this](MainMenuCard&) { DisplaySpecialOffer.Raise(); });
    smallMenuCards_.emplace_back(&offer);
  }

  GameTypeMenuCard& online = GameTypeMenuCard::Create(*content);
  online.UpdateGameType(Tallowen::GameType::Online);
  subscribe(online, [this](MainMenuCard&) { DisplayOnlineMode.Raise(); });
  // Goes in front of Regular, which was added first. From here on the row has at least two cards,
  // which the inserts at positions 1 and 2 below depend on.
  mainMenuCards_.insert(mainMenuCards_.begin(), Engine::Handle<MainMenuCard>(&online));

  for (GameMode mode : {GameMode::ThreePlayers, GameMode::Partnership, GameMode::Speed,
                        GameMode::Persian, GameMode::DealerGambit}) {
    const UnlockType unlock = Tallowen::UnlockOf(mode);
    if (CurrencyManager::IsPurchaseUnlocked(unlock)) {
      GameVariantMenuCard& card = variantCard(mode);
      if (card.IsResume()) {
        // A mode with a saved game moves up to directly behind the online card, pushing Regular
        // back one place.
        mainMenuCards_.insert(mainMenuCards_.begin() + 1, Engine::Handle<MainMenuCard>(&card));
      } else {
        mainMenuCards_.emplace_back(&card);
      }
    } else {
      LockedMenuCard& locked = LockedMenuCard::Create(*content);
      locked.GetNode().SetName(std::string(Tallowen::Enums::Name(mode)) + "Locked");
      locked.SetGameMode(mode);
      subscribe(locked, [this, mode](MainMenuCard&) { GameTypeStoreTapped(mode); });
      smallMenuCards_.emplace_back(&locked);
    }
  }

  // The promotion evens out the pairs: with three small cards it becomes the fourth, while with an
  // even number, zero included, it is a full-size card at the end of the row.
  const bool smallPromo = smallMenuCards_.size() % 2 == 1;
  if (smallPromo) smallMenuCards_.emplace_back(&PromoMenuCard::Create(*content, false));

  bool firstDual = true;
  // The condition amounts to i < size(), so an empty list makes no dual card.
  for (std::size_t i = 0; i + 1 < smallMenuCards_.size() + 1; i += 2) {
    DualMenuCard& dual = DualMenuCard::Create(*content);
    for (std::size_t k = i; k < i + 2 && k < smallMenuCards_.size(); ++k) {
      if (MainMenuCard* small = smallMenuCards_[k].Get()) dual.AddCard(*small);
    }
    if (firstDual) {
      // The first pair goes third, behind Online and either Regular or the resumed mode; later
      // pairs go to the end.
      mainMenuCards_.insert(mainMenuCards_.begin() + 2, Engine::Handle<MainMenuCard>(&dual));
      firstDual = false;
    } else {
      mainMenuCards_.emplace_back(&dual);
    }
  }

  if (!smallPromo) mainMenuCards_.emplace_back(&PromoMenuCard::Create(*content, true));
  PlaceCards();
}

void GameTypeOptions::PlaceCards() {
  Engine::Node* content = contentTransform_.Get();
  Engine::ScrollRect* scroll = scrollRect_.Get();
  if (content == nullptr || scroll == nullptr) return;
  const auto count = static_cast<float>(mainMenuCards_.size());
  placedForWidth_ = scroll->Viewport().Size().x;
  float width = content->SizeDelta().x;
  // A row of more than four cards scrolls; on a screen wider than the row it stays centred.
  if (mainMenuCards_.size() > 4) width = std::max(kSlotWidth * count, kMinimumContentWidth);
  MenuCarousel::Place(*content, *scroll, mainMenuCards_, kSlotWidth, width);
}

void GameTypeOptions::ReloadMenuCards() {
  // The tap subscriptions go before the cards they belong to. Only the cards of the row are
  // destroyed here; the small ones were handed to dual cards, and their list is merely cleared.
  cardTaps_.clear();
  for (const auto& handle : mainMenuCards_) {
    if (MainMenuCard* card = handle.Get()) card->GetNode().Destroy();
  }
  mainMenuCards_.clear();
  smallMenuCards_.clear();
  LoadMenuCards();
}

void GameTypeOptions::GameModeTapped(GameMode mode, const GameVariantMenuCard& card) {
  // Comes before the event is raised, so that a second tap cannot choose another game while this
  // one is being opened.
  DisableButtons();
  if (card.IsResume()) {
    ResumeGame.Raise();
  } else {
    GameModeSelected.Raise(mode);
  }
}

void GameTypeOptions::GameTypeStoreTapped(GameMode mode) {
  // Regular has no unlock of its own: its store page is the first mode's.
  DisplayGameTypeStore.Raise(mode == GameMode::Regular ? UnlockType::ThreePlayers
                                                       : Tallowen::UnlockOf(mode));
}

// Unlike GameModeTapped, this leaves the buttons active.
void GameTypeOptions::RegularModeTapped() {
  Tap();
  GameModeSelected.Raise(GameMode::Regular);
}

void GameTypeOptions::OnlineModeTapped() {
  Tap();
  Engine::Log::Info("Online mode tapped");
  DisplayOnlineMode.Raise();
}

void GameTypeOptions::SkipTutorialTapped() {
  Tap();
  SkipTutorial.Raise();
}

void GameTypeOptions::FacebookButtonTapped() {
  Tap();
  // Switched off first so that a second tap cannot ask for another sign-in. This class does not
  // switch it on again; FacebookButton() lets the owner do so.
  if (Engine::Button* button = facebookButton_.Get()) button->SetInteractable(false);
  ConnectWithFacebook.Raise();
}

void GameTypeOptions::PrivacyButtonTapped() {
  Tap();
  Tallowen::OutgoingLinks::LaunchPrivacyPolicyLink();
}

void GameTypeOptions::TermsOfServiceButtonTapped() {
  Tap();
  Tallowen::OutgoingLinks::LaunchTermsOfServiceLink();
}

void GameTypeOptions::DisableButtons() {
  for (Engine::Button* button : GetNode().GetComponentsInChildren<Engine::Button>(true)) {
    button->SetInteractable(false);
  }
}

void GameTypeOptions::OnEndDrag() {
  StartRoutine(SnapRect());
}

// Waits for the fling to slow to kSnapSpeedLimit, then moves the row to the nearer end. The handle
// is tested after each wait, since the carousel may be destroyed in between.
Engine::Routine GameTypeOptions::SnapRect() {
  Engine::Handle<Engine::ScrollRect> scroll = scrollRect_;
  while (scroll && std::abs(scroll->Velocity().x) > kSnapSpeedLimit) {
    co_await Engine::NextFrame();
  }
  if (!scroll) co_return;
  // What is left of the fling would carry the row on past the snap.
  scroll->SetVelocity({});
  const float start = scroll->HorizontalNormalizedPosition();
  // Exactly 0.5 goes to the left end. The time grows with the distance up to a cap: from 0.9 it is
  // 0.1 × 0.5 = 0.05 seconds, while from 0.5 the 0.25 is cut to 0.2.
  const float target = start > 0.5f ? 1.0f : 0.0f;
  const float duration = std::min(std::abs(target - start) * kSnapTimeFactor, kMaximumSnapTime);
  float progress = 0;
  while (scroll) {
    // A row already at its end has a duration of 0 and finishes at once, without a division by
    // zero. The cap at 1 makes the last step land exactly on the target.
    progress = duration > 0 ? std::min(progress + Time().deltaTime / duration, 1.0f) : 1.0f;
    scroll->SetHorizontalNormalizedPosition(start + (target - start) * progress);
    if (progress >= 1) break;
    co_await Engine::EndOfFrame();
  }
}
