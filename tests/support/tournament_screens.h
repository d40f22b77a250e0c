#pragma once

#include <vector>

#include "support/screens.h"

namespace Testing {

// The weekly tournament: the online page's board with scores, the prize table and a result.
std::vector<ScreenEntry> TournamentScreens();

}  // namespace Testing
