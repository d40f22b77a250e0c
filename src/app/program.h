#pragma once

#include "app/options.h"

// Runs the game with the given options until it quits; the process's exit status. Failures that
// stop the program before the window opens print one line on standard error.
int RunProgram(const Options& options);
