/*
 * Keeps a card's statistics, face colour and Expert lock up to date. Start either shows the lock
 * and waits for the purchase, or loads the counts and listens for new ones; OnDisable ends both
 * kinds of listening.
 */
#include "menus/game_menu_card.h"

#include "core/statistics_access_layer.h"
#include "economy/currency_manager.h"

namespace {

bool ExpertBought() {
  return CurrencyManager::IsPurchaseUnlocked(Tallowen::UnlockType::Expert);
}

}  // namespace

void GameMenuCard::Start() {
  // A card without a lock layer counts as open, whatever its difficulty.
  if (lockedLayer_) {
    isLocked_ = !ExpertBought();
    lockedLayer_->SetActive(isLocked_);
    if (isLocked_) {
      statistics_.Hide();
      NotificationManager::AddObserver(observer_, CurrencyManager::GameModeUnlockedNotification,
                                       [this](const Notification&) {
                                         // Once the card is open this check turns later
                                         // notifications away, so the experience event is
                                         // subscribed to only once.
                                         if (!isLocked_ || !ExpertBought()) return;
                                         isLocked_ = false;
                                         if (Engine::Node* layer = lockedLayer_.Get())
                                           layer->SetActive(false);
                                         Reload();
                                         ObserveExperience();
                                       });
      // Leaves before listening for experience updates, whose Reload would bring the statistics up
      // under the lock.
      return;
    }
  }
  Reload();
  ObserveExperience();
}

void GameMenuCard::ObserveExperience() {
  if (Engine::Event<>* updated = Tallowen::StatisticsAccessLayer::PlayerExperienceUpdated()) {
    experience_ = updated->Subscribe([this] { Reload(); });
  }
}

void GameMenuCard::OnDisable() {
  experience_.Reset();
  NotificationManager::RemoveObserver(observer_);
}

void GameMenuCard::Reload() {
  ModeRecord record = ModeRecord::Of(gameVariant_, difficulty_);
  if (Engine::Image* base = baseImage_.Get()) {
    base->SetColor(record.games > 0 ? statsColor_ : neverPlayedColor_);
  }
  statistics_.Show(record.games, record.wins, record.losses);
}
