/*
 * Turns values into JSON text that names its own kinds, and back. ToJson and ValueFromJson mirror
 * each other and recurse through nested maps; Record and List write the "$type" members that
 * TypeName and ListValues check. Member order matters, because the readers expect "$type" first
 * and step over it by position. The readers throw on bad input, and ObjectFromJson turns a throw
 * into a log entry and an empty result.
 */
#include "core/typed_json.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace Tallowen::TypedJson {

Json Parse(std::string_view text) {
  Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    // The outermost object or list has depth 0, so 64 levels pass and the opening of the 65th
    // throws.
    if (opens && depth >= kMaxDepth) {
      throw Error(fmt::format("the text is nested deeper than {} levels", kMaxDepth));
    }
    // Returning true keeps the parsed item; false would drop it from the result.
    return true;
  };
  return Json::parse(text.begin(), text.end(), limitDepth);
}

std::string Dump(const Json& json) {
  // An indent of -1 leaves out whitespace, and false writes non-ASCII characters unescaped. The
  // replace handler matters because the default one throws on invalid UTF-8.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Record(std::string_view typeName) {
  Json object = Json::object();
  // Set before any other member: the ordered JSON type keeps insertion order, and TypeName accepts
  // "$type" only in first place.
  object[std::string(kTypeMember)] = typeName;
  return object;
}

// The result points into the object's own string, so it is valid only while that object lives
// unchanged.
std::string_view TypeName(const Json& object) {
  if (!object.is_object() || object.empty() || object.begin().key() != kTypeMember ||
      !object.begin()->is_string()) {
    throw Error("an object does not begin with its \"$type\"");
  }
  return object.begin()->get_ref<const std::string&>();
}

Json List(std::string_view typeName, Json values) {
  Json list = Record(typeName);
  list[std::string(kValuesMember)] = std::move(values);
  return list;
}

const Json& ListValues(const Json& list, std::string_view typeName) {
  if (TypeName(list) != typeName) {
    throw Error(
        fmt::format("a list of \"{}\" stands where \"{}\" belongs", TypeName(list), typeName));
  }
  auto values = std::next(list.begin());
  // TypeName has proved that there is a first member, so stepping past it is valid. The size is
  // tested first because with one member `values` is the end and has no key to read.
  if (list.size() != 2 || values.key() != kValuesMember || !values->is_array()) {
    throw Error("a list is not exactly its \"$type\" and its \"$values\"");
  }
  return *values;
}

Json ToJson(const Value& value) {
  return std::visit(
      [](const auto& kind) -> Json {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, ValueMap>) {
          Json object = Record(kValueMapType);
          for (const auto& [key, item] : kind) object[key] = ToJson(item);
          return object;
        } else if constexpr (std::is_same_v<Kind, WholeNumberMap>) {
          Json object = Record(kWholeNumberMapType);
          // The numbers need no type of their own, since the map's "$type" already says what they
          // are.
          for (const auto& [key, whole] : kind) object[key] = whole;
          return object;
        } else if constexpr (std::is_same_v<Kind, TextList>) {
          return List(kTextListType, Json(kind));
        } else {
          // The remaining kinds are written without a "$type"; ValueFromJson tells them apart by
          // their JSON kind.
          return Json(kind);
        }
      },
      value.Kind());
}

namespace {

// The parser holds non-negative integers as unsigned and negative ones as signed, so both forms
// must be accepted. 9223372036854775807 still passes; one more throws, as does a number with a
// fraction.
std::int64_t WholeNumberFromJson(const Json& json) {
  if (json.is_number_integer() && !json.is_number_unsigned()) return json.get<std::int64_t>();
  if (json.is_number_unsigned()) {
    auto whole = json.get<std::uint64_t>();
    if (whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(whole);
    }
  }
  throw Error(fmt::format("{} is not a 64-bit whole number", Dump(json)));
}

}  // namespace

Value ValueFromJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::boolean:
      return json.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return WholeNumberFromJson(json);
    case Json::value_t::string:
      return json.get<std::string>();
    case Json::value_t::object: {
      std::string_view type = TypeName(json);
      if (type == kValueMapType) {
        ValueMap map;
        // Starts at the second member, since the first is the "$type". Each item may itself be a
        // map, so this recurses, to a depth that Parse has limited for parsed text.
        for (auto member = std::next(json.begin()); member != json.end(); ++member) {
          map.insert_or_assign(member.key(), ValueFromJson(*member));
        }
        return map;
      }
      if (type == kWholeNumberMapType) {
        WholeNumberMap map;
        for (auto member = std::next(json.begin()); member != json.end(); ++member) {
          map.insert_or_assign(member.key(), WholeNumberFromJson(*member));
        }
        return map;
      }
      if (type == kTextListType) {
        TextList list;
        for (const Json& item : ListValues(json, kTextListType)) {
          if (!item.is_string()) throw Error("a list of texts holds something else");
          list.push_back(item.get<std::string>());
        }
        return list;
      }
      throw Error(fmt::format("\"{}\" is not a kind of value", type));
    }
    default:
      // Refuses null, fractional numbers and bare arrays; a list must come as an object with
      // "$type" and "$values".
      throw Error(fmt::format("a {} is not a kind of value", json.type_name()));
  }
}

}  // namespace Tallowen::TypedJson

namespace Tallowen {

std::string ObjectToJson(const Value& value) {
  return TypedJson::Dump(TypedJson::ToJson(value));
}

template <typename T>
std::optional<T> ObjectFromJson(std::string_view text) {
  try {
    Value value = TypedJson::ValueFromJson(TypedJson::Parse(text));
    if (auto* kind = std::get_if<T>(&value.Kind())) return std::move(*kind);
    // Thrown inside the try so that a wrong kind is logged and answered in the same way as
    // unreadable text.
    throw TypedJson::Error("the text holds another kind of value than the one expected");
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading typed JSON", failure);
    return std::nullopt;
  }
}

// The template's body is visible only in this file, so callers can link only to the kinds
// instantiated here. A further kind needs a line here and an extern declaration in the header.
template std::optional<ValueMap> ObjectFromJson<ValueMap>(std::string_view);
template std::optional<WholeNumberMap> ObjectFromJson<WholeNumberMap>(std::string_view);
template std::optional<TextList> ObjectFromJson<TextList>(std::string_view);

}  // namespace Tallowen
