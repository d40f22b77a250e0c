#pragma once

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tallowen {

// Turns member names (case-sensitive) or decimal numbers back into enumeration values.
class Enums {
 public:
  // The value named by `text`; a number must be the value of a member. Throws
  // std::invalid_argument for anything else.
  template <class T>
  static T Parse(std::string_view text) {
    if (auto value = Find<T>(text)) return *value;
    throw std::invalid_argument("not a member of the enumeration: " + std::string(text));
  }

  // Whether `text` names a value; `result` gets that value, or `fallback` when it does not.
  template <class T>
  static bool TryParse(std::string_view text, T fallback, T& result) {
    auto value = Find<T>(text);
    result = value.value_or(fallback);
    return value.has_value();
  }

  template <class T>
  static std::string_view Name(T value) {
    return boost::describe::enum_to_string(value, "");
  }

  // The member whose value is `number`; nothing for a number that no member has.
  template <class T>
  static std::optional<T> FromNumber(std::int64_t number) {
    std::optional<T> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto d) {
      if (static_cast<std::int64_t>(d.value) == number) found = d.value;
    });
    return found;
  }

 private:
  template <class T>
  static std::optional<T> Find(std::string_view text) {
    T value{};
    if (boost::describe::enum_from_string(std::string(text).c_str(), value)) return value;
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    auto last = text.find_last_not_of(" \t\r\n");
    std::string_view number = text.substr(first, last - first + 1);
    if (number.starts_with('+')) number.remove_prefix(1);
    int parsed = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return FromNumber<T>(parsed);
  }
};

}  // namespace Tallowen
