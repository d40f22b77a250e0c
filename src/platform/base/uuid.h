#pragma once

#include <boost/uuid/uuid.hpp>
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Random;

// A globally unique identifier (random, version 4), in the standard text form
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
class Uuid {
 public:
  Uuid() = default;  // the nil identifier

  // A new identifier drawn from the platform's generator, so that seeded runs repeat.
  static Uuid Generate(Random& random);
  // Accepts the standard text form, with or without braces; none for anything else.
  static std::optional<Uuid> Parse(std::string_view text);

  std::string ToString() const;
  bool IsNil() const { return value_.is_nil(); }
  std::size_t Hash() const;

  friend bool operator==(const Uuid&, const Uuid&) = default;
  friend std::strong_ordering operator<=>(const Uuid& a, const Uuid& b);

 private:
  boost::uuids::uuid value_{};
};

}  // namespace Engine

template <>
struct std::hash<Engine::Uuid> {
  std::size_t operator()(const Engine::Uuid& id) const noexcept { return id.Hash(); }
};
