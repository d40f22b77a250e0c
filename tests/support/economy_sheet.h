#pragma once

#include "platform/scene/runtime.h"

namespace Testing {

// The player header over the felt, for a guest at level 4 with coins and chips, on an application
// of its own over a fresh data folder. "GainLevel" records enough experience for the next level,
// which the header animates; "ShowLevelUp" opens the level-up dialog, and "ShowCoins",
// "ShowChips", "ShowTheme", "ShowJokers", "ShowSpecial", "ShowUnlock" and "ShowXp" open the
// reward pop-up with that panel.
inline constexpr const char* kEconomySheet = "EconomySheet";
void RegisterEconomySheet(Engine::Runtime& runtime);

}  // namespace Testing
