#include "table/scene/joker_button.h"

#include "economy/currency_manager.h"
#include "widgets/pills.h"

void JokerButton::Start() {
  PowerupBalanceUpdated();
  NotificationManager::AddObserver(observer_, CurrencyManager::PowerupBalanceUpdatedNotification,
                                   [this](const Notification&) { PowerupBalanceUpdated(); });
}

// The balance is followed from the start only: after a disable the label is refreshed at each
// enable.
void JokerButton::OnEnable() {
  if (Started()) PowerupBalanceUpdated();
}

void JokerButton::OnDisable() {
  NotificationManager::RemoveObserver(observer_);
}

void JokerButton::PowerupBalanceUpdated() {
  const std::int64_t balance = CurrencyManager::CurrentJokerBalance();
  Widgets::SetBadgeCount(countLabel_, static_cast<int>(balance));
  plusImage_.SetActive(balance <= 0);
}
