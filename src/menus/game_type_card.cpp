/*
 * Builds a fixed-size card for one mode and keeps it either locked or showing the mode's record.
 * Create lays out the nodes and stores the mode; Start then asks CurrencyManager whether the mode
 * is bought and either fills in the figures or waits for the unlock notification. Both ways lead
 * to Reload and ObserveExperience, so the figures follow later experience updates until OnDisable
 * drops both registrations.
 */
#include "menus/game_type_card.h"

#include "core/statistics_access_layer.h"
#include "economy/currency_manager.h"
#include "menus/main_menu_card.h"
#include "menus/mode_names.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

using Tallowen::GameMode;
using Tallowen::UnlockType;

namespace {

constexpr Engine::Vec2 kSize{400, 300};

}  // namespace

GameTypeCard& GameTypeCard::Create(Engine::Node& parent, GameMode mode) {
  GameTypeCard* made = nullptr;
  parent.AddChild("GameTypeCard", [&](Engine::Node& root) {
    root.SetSizeDelta(kSize);
    auto& base = root.AddComponent<Engine::Image>();
    base.SetSprite(Widgets::Art::Rounded());
    base.SetType(Engine::Image::Type::Sliced);
    base.SetColor(ModeCardColor(mode));
    base.SetRaycastTarget(false);
    made = &root.AddComponent<GameTypeCard>();
    made->gameVariant_ = mode;
    Widgets::NameLabel(root, "Title", MenuWords::ModeName(mode), Widgets::TextRole::Heading,
                       {kSize.x - 40, 60}, Widgets::Palette::kTextOnCard)
        .GetNode()
        .SetAnchoredPosition({0, 90});
    made->statistics_ = CardStatistics::Build(root, -40, kSize.x - 60);
    // The locked layer sits at the same height as the statistics, so Start shows one and hides the
    // other.
    Engine::Node& locked = root.AddChild("Locked");
    locked.SetSizeDelta({kSize.x, 120});
    locked.SetAnchoredPosition({0, -40});
    Widgets::Icon(locked, "Lock", Widgets::Icons::kLock, 64, Widgets::Palette::kTextOnCard);
    locked.SetActive(false);
    made->lockedLayer_ = &locked;
  });
  return *made;
}

void GameTypeCard::Start() {
  const UnlockType lock = Tallowen::UnlockOf(gameVariant_);
  isLocked_ = !CurrencyManager::IsPurchaseUnlocked(lock);
  if (Engine::Node* layer = lockedLayer_.Get()) layer->SetActive(isLocked_);
  if (!isLocked_) {
    Reload();
    ObserveExperience();
    return;
  }
  statistics_.Hide();
  NotificationManager::AddObserver(observer_, CurrencyManager::GameModeUnlockedNotification,
                                   [this, lock](const Notification&) {
                                     // The notification's content is ignored and the card asks
                                     // about its own mode, so another mode's unlocking leaves it
                                     // locked. Once open, it returns here, which keeps
                                     // ObserveExperience from subscribing again.
                                     if (!isLocked_ || !CurrencyManager::IsPurchaseUnlocked(lock))
                                       return;
                                     isLocked_ = false;
                                     if (Engine::Node* layer = lockedLayer_.Get())
                                       layer->SetActive(false);
                                     Reload();
                                     ObserveExperience();
                                   });
}

void GameTypeCard::ObserveExperience() {
  // The event can be null; the card then keeps the figures of its last Reload.
  if (Engine::Event<>* updated = Tallowen::StatisticsAccessLayer::PlayerExperienceUpdated()) {
    experience_ = updated->Subscribe([this] { Reload(); });
  }
}

void GameTypeCard::OnDisable() {
  experience_.Reset();
  NotificationManager::RemoveObserver(observer_);
}

void GameTypeCard::Reload() {
  ModeRecord record = ModeRecord::OfAllDifficulties(gameVariant_);
  statistics_.Show(record.games, record.wins, record.losses);
}
