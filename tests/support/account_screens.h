#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/app_driver.h"
#include "support/screens.h"

namespace Testing {

// Runs frames until `done` holds, for up to `seconds` of game time; answers of the credential
// store's worker come in real time, so each frame also waits a little.
bool WaitFor(AppDriver& driver, const std::function<bool()>& done, double seconds = 5);

// The main menu of a guest, from a fresh start, with the account dialog opened from the header.
bool OpenAccountDialog(AppDriver& driver);
// Taps the field and types into it, replacing what it held.
bool TypeInto(AppDriver& driver, std::string_view field, std::string_view text);
// From the save-progress page: signs in through the social stand-in's sheet with this name and
// waits for the account page.
bool SignInThroughStandIn(AppDriver& driver, std::string_view name);

// Taps the account dialog's own close button and waits for its slide-out.
bool CloseAccountDialog(AppDriver& driver);

// Every state of the account dialog.
std::vector<ScreenEntry> AccountScreens();

}  // namespace Testing
