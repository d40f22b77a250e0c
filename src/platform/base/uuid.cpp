/*
 * Wraps Boost's UUID value with generation, parsing, text output, hashing and ordering. Parsing is
 * done by hand, so that just the plain and the braced form of exact length get through.
 */
#include "platform/base/uuid.h"

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_hash.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cctype>

#include "platform/base/random.h"

namespace Engine {

Uuid Uuid::Generate(Random& random) {
  // The generator borrows the engine by pointer, so each identifier advances the same sequence
  // that other draws from this Random use.
  boost::uuids::basic_random_generator<std::mt19937_64> generator(&random.Engine());
  Uuid id;
  id.value_ = generator();
  return id;
}

std::optional<Uuid> Uuid::Parse(std::string_view text) {
  // 38 is the 36 characters of the plain form plus two braces; a lone brace fails the length check
  // below.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  Uuid id;
  std::size_t byte = 0;
  for (std::size_t i = 0; i < text.size();) {
    // The groups between hyphens hold 8, 4, 4, 4 and 12 digits, all even, so a pair never
    // straddles a hyphen and the 32 digits fill exactly 16 bytes.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    int high = nibble(text[i]);
    int low = i + 1 < text.size() ? nibble(text[i + 1]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    // For "7f", high is 7 and low is 15, giving 7 * 16 + 15 = 127.
    id.value_.data[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  return id;
}

std::string Uuid::ToString() const {
  return boost::uuids::to_string(value_);
}

std::size_t Uuid::Hash() const {
  return boost::uuids::hash_value(value_);
}

std::strong_ordering operator<=>(const Uuid& a, const Uuid& b) {
  return std::lexicographical_compare_three_way(a.value_.begin(), a.value_.end(), b.value_.begin(),
                                                b.value_.end());
}

}  // namespace Engine
