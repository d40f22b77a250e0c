#include "table/scene/joker_button.h"

#include <string>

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
  // The whole balance, 0 included: unlike a notice's count it is never capped nor hidden.
  Widgets::SetBadgeText(countLabel_, std::to_string(balance));
  plusImage_.SetActive(balance <= 0);
}
