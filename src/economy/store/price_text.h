#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The catalogue entry's price as the store gives it, else its default price in dollars; empty
// for an identifier that is not in the catalogue.
std::string PriceText(std::string_view iapId);

// Digits grouped by thousands: 5,000.
std::string GroupedDigits(std::int64_t amount);
