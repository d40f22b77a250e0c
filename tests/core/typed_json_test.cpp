/*
 * Pins the text form that ObjectToJson writes and ObjectFromJson reads back. An object names its
 * kind in a leading $type member, map entries follow in key order, and a list sits under $values.
 * The tests cover the exact text, the round trip of nested values, refusals with their log lines,
 * the nesting limit and the repair of bytes that are not UTF-8.
 */
#include "core/typed_json.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/storage/log_capture.h"

namespace Tallowen {
namespace {

ValueMap SampleSettings() {
  ValueMap flags{{"PAID_USER", true}, {"MainMenu.DisplayedFTUE", false}};
  ValueMap playfab{{"Currencies", WholeNumberMap{{"CO", 5}, {"CH", -20}}},
                   {"Unlocks", TextList{"Expert", "ThreePlayers"}},
                   {"Version", "3"}};
  // The largest 64-bit integer is here because a reader that went through double would round
  // 9223372036854775807, and the comparison after the reload would fail.
  return ValueMap{{"coinBalance", 1200},         {"big", std::numeric_limits<std::int64_t>::max()},
                  {"small", std::int16_t{-3}},   {"currencyUnlocked", true},
                  {"Player", "Guest\"12\u00e9"}, {"flags", flags},
                  {"playfab", playfab}};
}

TEST(TypedJson, WritesTheTypeFirstListsAsValuesAndNoWhitespace) {
  // The entries are given out of key order. The expected text has name before pending, so the
  // output follows the sorted keys, not the order written here.
  ValueMap map{{"coins", 7},
               {"flags", ValueMap{{"Shown", true}}},
               {"pending", WholeNumberMap{{"CO", 5}}},
               {"unlocks", TextList{"Expert"}},
               {"name", "a b"}};
  EXPECT_EQ(ObjectToJson(map),
            R"({"$type":"ValueMap","coins":7,"flags":{"$type":"ValueMap","Shown":true},)"
            R"("name":"a b","pending":{"$type":"WholeNumberMap","CO":5},)"
            R"("unlocks":{"$type":"TextList","$values":["Expert"]}})");
  EXPECT_EQ(ObjectToJson(ValueMap{}), R"({"$type":"ValueMap"})");
  EXPECT_EQ(ObjectToJson(TextList{}), R"({"$type":"TextList","$values":[]})");
}

TEST(TypedJson, EveryKindReadsBackAsItself) {
  ValueMap written = SampleSettings();
  std::optional<ValueMap> read = ObjectFromJson<ValueMap>(ObjectToJson(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, written);
  // A small integer is the one 64-bit kind before and after the reload.
  EXPECT_EQ(written.at("small").WholeNumber(), -3);
  EXPECT_EQ(read->at("small").WholeNumber(), -3);
  EXPECT_EQ(read->at("big").WholeNumber(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(read->at("currencyUnlocked").Boolean(), true);
  EXPECT_EQ(read->at("flags").Map()->at("PAID_USER").Boolean(), true);
  const ValueMap& playfab = *read->at("playfab").Map();
  ASSERT_TRUE(playfab.at("Currencies").WholeNumbers());
  EXPECT_EQ(playfab.at("Currencies").WholeNumbers()->at("CH"), -20);
  ASSERT_TRUE(playfab.at("Unlocks").Texts());
  EXPECT_EQ(*playfab.at("Unlocks").Texts(), (TextList{"Expert", "ThreePlayers"}));
  EXPECT_EQ(*playfab.at("Version").Text(), "3");

  // The other two kinds must also work as the outermost object, and an empty string in a list is
  // kept as an element.
  auto numbers = ObjectFromJson<WholeNumberMap>(ObjectToJson(WholeNumberMap{{"a", -1}}));
  EXPECT_EQ(numbers, (WholeNumberMap{{"a", -1}}));
  auto texts = ObjectFromJson<TextList>(ObjectToJson(TextList{"x", ""}));
  EXPECT_EQ(texts, (TextList{"x", ""}));
}

TEST(TypedJson, TextThatIsNotTypedJsonOfTheKindIsLoggedAndGivesNothing) {
  std::string deep;
  // Each pass opens one more object, and the braces added below close them all, so depth is the
  // only reason to refuse this text.
  for (int i = 0; i < TypedJson::kMaxDepth + 1; ++i) deep += R"({"$type":"ValueMap","a":)";
  deep += "1" + std::string(TypedJson::kMaxDepth + 1, '}');
  // Reasons for refusal include a $type that is missing, not first, unknown or not a string, a
  // fraction, a null, and a number past the signed 64-bit range, such as 2^64 - 1. The well-formed
  // TextList is refused because the caller asks for a ValueMap.
  const char* cases[] = {
      "",
      "not json",
      "{}",
      R"({"a":1,"$type":"ValueMap"})",
      R"({"$type":"RummyBoard"})",
      R"({"$type":7})",
      R"([1,2])",
      R"({"$type":"ValueMap","a":1.5})",
      R"({"$type":"ValueMap","a":null})",
      R"({"$type":"ValueMap","a":[1]})",
      R"({"$type":"ValueMap","a":18446744073709551615})",
      R"({"$type":"WholeNumberMap","a":"1"})",
      R"({"$type":"TextList","$values":[1]})",
      R"({"$type":"TextList","$values":["a"],"more":1})",
      R"({"$type":"TextList"})",
      R"({"$type":"TextList","$values":["a"]})",
      R"({"$type":"ValueMap"} trailing)",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // A new capture for each text makes the count of 1 belong to that text alone.
    Engine::LogCapture log;
    EXPECT_EQ(ObjectFromJson<ValueMap>(text), std::nullopt);
    EXPECT_EQ(log.Count("Reading typed JSON"), 1);
  }
  Engine::LogCapture log;
  EXPECT_EQ(ObjectFromJson<ValueMap>(deep), std::nullopt);
  EXPECT_EQ(log.Count("deeper than"), 1);
  // A million open brackets must end in a refusal, not in an exhausted stack.
  EXPECT_EQ(ObjectFromJson<ValueMap>(std::string(1'000'000, '[')), std::nullopt);
  EXPECT_EQ(ObjectFromJson<WholeNumberMap>(R"({"$type":"ValueMap"})"), std::nullopt);
}

TEST(TypedJson, NestingUpToTheLimitReads) {
  Value value = 1;
  // Each pass puts the previous value inside a new map, so the number ends up under kMaxDepth - 1
  // maps, two fewer than in the refused text above.
  for (int i = 0; i < TypedJson::kMaxDepth - 1; ++i) value = ValueMap{{"a", value}};
  std::string text = ObjectToJson(value);
  auto read = ObjectFromJson<ValueMap>(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(Value(*read), value);
}

TEST(TypedJson, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // b would become part of the escape.
  std::string text = ObjectToJson(ValueMap{{"name", std::string("a\xff"
                                                                "b")}});
  auto read = ObjectFromJson<ValueMap>(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read->at("name").Text(),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace Tallowen
