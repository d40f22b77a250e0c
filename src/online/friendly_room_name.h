#pragma once

#include <string>
#include <string_view>

// The room name of a friendly game: the name the players typed, upper-cased the same way on
// every device whatever its language settings, so that "ann-12" and "Ann-12" meet.
std::string FriendlyRoomName(std::string_view typed);
