#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/value.h"

// Typed JSON: the one text form of the game's local data. JSON without whitespace in which every
// object names its kind in a first member "$type" and every list is an object of exactly "$type"
// and "$values", so that reading rebuilds the same kinds.
namespace Tallowen {

// The typed JSON of a value, map or list. Never fails: invalid UTF-8 in a text is replaced.
std::string ObjectToJson(const Value& value);

// The container of kind T (ValueMap, WholeNumberMap or TextList) that `text` holds; nothing when
// the text is not typed JSON of that kind, and then the failure is logged.
template <typename T>
std::optional<T> ObjectFromJson(std::string_view text);

extern template std::optional<ValueMap> ObjectFromJson<ValueMap>(std::string_view);
extern template std::optional<WholeNumberMap> ObjectFromJson<WholeNumberMap>(std::string_view);
extern template std::optional<TextList> ObjectFromJson<TextList>(std::string_view);

}  // namespace Tallowen

// The building blocks that the writers and readers of each record use. A record (the board and
// what it holds) gets a pair of functions beside its codec: the writer starts from Record(its
// type name) and adds every stored field under the field's name, nothing as null; the reader
// checks TypeName (a base reader turns to the subclass reader that the name gives, so a subclass
// comes back as itself), creates the record in its default state and sets each field present.
// Readers throw Error, or any exception of the JSON library; the entry point catches and logs.
namespace Tallowen::TypedJson {

using Json = nlohmann::ordered_json;

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kTypeMember = "$type";
inline constexpr std::string_view kValuesMember = "$values";
inline constexpr std::string_view kValueMapType = "ValueMap";
inline constexpr std::string_view kWholeNumberMapType = "WholeNumberMap";
inline constexpr std::string_view kTextListType = "TextList";
// Objects and lists nested deeper than this are refused while parsing, before they cost more.
inline constexpr int kMaxDepth = 64;

// Parses JSON text within kMaxDepth.
Json Parse(std::string_view text);
// The text without whitespace; invalid UTF-8 in strings is replaced.
std::string Dump(const Json& json);

// An object whose first member "$type" is `typeName`.
Json Record(std::string_view typeName);
// The "$type" of an object, which must be its first member.
std::string_view TypeName(const Json& object);
// A list of `typeName` holding `values` (a JSON array).
Json List(std::string_view typeName, Json values);
// The "$values" array of a list, which must be of `typeName`.
const Json& ListValues(const Json& list, std::string_view typeName);

Json ToJson(const Value& value);
// The value that a JSON item of a map stands for, by its JSON kind.
Value ValueFromJson(const Json& json);

}  // namespace Tallowen::TypedJson
