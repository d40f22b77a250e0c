#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/app_driver.h"

namespace Testing {

// A screen or dialog that the screens program draws: its name (the picture's file name) and how a
// player reaches it from a fresh start, by taps. `reach` returns false when a step fails.
struct ScreenEntry {
  std::string name;
  std::function<bool(AppDriver&)> reach;
};

// Every screen, in the order they are drawn. A new screen joins with one entry here.
std::vector<ScreenEntry> AllScreens();

}  // namespace Testing
