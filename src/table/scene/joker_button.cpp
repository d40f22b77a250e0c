#include "table/scene/joker_button.h"

#include "economy/currency_manager.h"
#include "widgets/pills.h"

// The balance is followed whenever the button shows, so that it is never stale after the button
// was hidden for a while.
void JokerButton::OnEnable() {
  PowerupBalanceUpdated();
  NotificationManager::AddObserver(observer_, CurrencyManager::PowerupBalanceUpdatedNotification,
                                   [this](const Notification&) { PowerupBalanceUpdated(); });
}

void JokerButton::OnDisable() {
  NotificationManager::RemoveObserver(observer_);
}

void JokerButton::PowerupBalanceUpdated() {
  const std::int64_t balance = CurrencyManager::CurrentJokerBalance();
  Widgets::SetBadgeCount(countLabel_, static_cast<int>(balance));
  plusImage_.SetActive(balance <= 0);
}
