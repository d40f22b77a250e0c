#pragma once

#include <boost/container/map.hpp>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Tallowen {

class Value;
// Text to value; a value may be a map again. (This map kind allows the recursion.)
using ValueMap = boost::container::map<std::string, Value, std::less<>>;
using WholeNumberMap = std::map<std::string, std::int64_t, std::less<>>;
using TextList = std::vector<std::string>;

// One value of the settings or application-state map: a text, a whole number, a boolean, a
// nested map, a map of whole numbers or a list of texts. Every integer is held as the one 64-bit
// kind, so a small integer stored now reads back the same as after a reload.
class Value {
 public:
  using Kinds = std::variant<std::string, std::int64_t, bool, ValueMap, WholeNumberMap, TextList>;

  Value(std::string text) : kind_(std::move(text)) {}
  Value(const char* text) : kind_(std::string(text)) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && (std::signed_integral<T> || sizeof(T) < 8))
  Value(T whole) : kind_(static_cast<std::int64_t>(whole)) {}
  Value(bool flag) : kind_(flag) {}
  Value(ValueMap map) : kind_(std::move(map)) {}
  Value(WholeNumberMap map) : kind_(std::move(map)) {}
  Value(TextList list) : kind_(std::move(list)) {}

  // Each gives nothing when the value is of another kind.
  const std::string* Text() const { return std::get_if<std::string>(&kind_); }
  std::optional<std::int64_t> WholeNumber() const;
  std::optional<bool> Boolean() const;
  ValueMap* Map() { return std::get_if<ValueMap>(&kind_); }
  const ValueMap* Map() const { return std::get_if<ValueMap>(&kind_); }
  WholeNumberMap* WholeNumbers() { return std::get_if<WholeNumberMap>(&kind_); }
  const WholeNumberMap* WholeNumbers() const { return std::get_if<WholeNumberMap>(&kind_); }
  TextList* Texts() { return std::get_if<TextList>(&kind_); }
  const TextList* Texts() const { return std::get_if<TextList>(&kind_); }

  const Kinds& Kind() const { return kind_; }
  Kinds& Kind() { return kind_; }
  friend bool operator==(const Value& left, const Value& right) {
    return left.kind_ == right.kind_;
  }

 private:
  Kinds kind_;
};

inline std::optional<std::int64_t> Value::WholeNumber() const {
  if (const auto* whole = std::get_if<std::int64_t>(&kind_)) return *whole;
  return std::nullopt;
}

inline std::optional<bool> Value::Boolean() const {
  if (const auto* flag = std::get_if<bool>(&kind_)) return *flag;
  return std::nullopt;
}

}  // namespace Tallowen
