#pragma once

#include "rules/game_enums.h"

// What the store and the reward pop-ups call an unlock: its name and a line about it; empty for a
// value that names no unlock.
struct UnlockText {
  const char* title;
  const char* description;
};

UnlockText UnlockTextOf(Tallowen::UnlockType type);
