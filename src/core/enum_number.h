#pragma once

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstdint>
#include <optional>

namespace Tallowen {

// The member whose number is `number`; nothing for a number that no member has, such as a value
// stored by hand or damaged.
template <class T>
std::optional<T> EnumFromNumber(std::int64_t number) {
  std::optional<T> found;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto d) {
    if (static_cast<std::int64_t>(d.value) == number) found = d.value;
  });
  return found;
}

}  // namespace Tallowen
