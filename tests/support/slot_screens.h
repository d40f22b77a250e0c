#pragma once

#include <vector>

#include "support/app_driver.h"
#include "support/screens.h"

namespace Testing {

// From a fresh start to the daily bonus, as a first-time player gets there: the online card,
// then the slot machine's introduction and its button.
bool OpenDailyBonus(AppDriver& driver);
// Through the first daily bonus: the free spin, then the continue button, back to the online
// path.
bool PastDailyBonus(AppDriver& driver);

// The slot machine's introduction and every state of the daily bonus.
std::vector<ScreenEntry> SlotScreens();

}  // namespace Testing
