#pragma once

#include <boost/describe/enumerators.hpp>
#include <ostream>
#include <string_view>
#include <type_traits>

#include "rules/enums.h"

// GoogleTest prints the game's described enumerations by their member names, in parameter
// values and failure messages alike, and a value outside the members as its number. Every test
// program of the folders from rules/ up takes this header first (see tallowen_tests), so that
// each of its files prints an enumeration the same way.
namespace Tallowen {

template <class T>
  requires std::is_enum_v<T> && boost::describe::has_describe_enumerators<T>::value
void PrintTo(const T& value, std::ostream* out) {
  std::string_view name = Enums::Name(value);
  if (name.empty()) {
    *out << static_cast<std::underlying_type_t<T>>(value);
  } else {
    *out << name;
  }
}

}  // namespace Tallowen
