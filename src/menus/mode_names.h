#pragma once

#include <string>

#include "rules/game_enums.h"

// The names a player reads for the modes and difficulties.
namespace MenuWords {

std::string ModeName(Tallowen::GameMode mode);
std::string DifficultyName(Tallowen::Difficulty difficulty);

}  // namespace MenuWords
