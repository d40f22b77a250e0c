#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace Tallowen {

// The store's groups of table themes.
enum class ThemeCategory : std::int32_t {
  None = -1,
  Seasons = 0,
  Holidays = 1,
  Games = 2,
  Unique = 3
};
BOOST_DESCRIBE_ENUM(ThemeCategory, None, Seasons, Holidays, Games, Unique)

}  // namespace Tallowen
