#include "account/censor_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/data_tables.h"

namespace {

struct Case {
  const char* name;
  bool passes;
  const char* censored;  // nullptr: not checked
};

TEST(CensorManagerTest, NamesPassOrFailAsTheListsSay) {
  const CensorManager filter("bad\n", "badminton\n");
  const Case cases[] = {
      {"Badger", false, "***ger"},
      {"Badminton", true, "Badminton"},
      // The allowed word is taken out, the rest tested, and the word put back where it stood.
      {"Badmintons", true, "badmintons"},
      // Both allowed words are taken out and only one is put back.
      {"BadmintonBadminton", false, nullptr},
      {"dab", false, "***"},  // backwards
      {"b4d", false, nullptr},
      {"b2ad", false, nullptr},  // without its digits
      {"Bob", true, "Bob"},
      {"B0b", true, "B0b"},
      // An asterisk and a digit make a substituted or digit-free reading win.
      {"*Bo1", false, nullptr},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filter.VerifyText(c.name), c.passes);
    if (c.censored != nullptr) {
      EXPECT_EQ(filter.CensorText(c.name), c.censored);
    }
  }
}

TEST(CensorManagerTest, PuttingBackAnAllowedWordStopsAtTheEndOfTheText) {
  const CensorManager filter("ass\n", "class\npass\n");
  // The rest comes back shorter than where "class" stood.
  EXPECT_EQ(filter.checkThisText("passpassclass"), "passclass");
  EXPECT_FALSE(filter.VerifyText("passpassclass"));
  EXPECT_TRUE(filter.VerifyText("Class"));
  EXPECT_FALSE(filter.VerifyText("Ass"));
}

TEST(CensorManagerTest, EmptyLinesAndAnyLineEndAreNoEntries) {
  const CensorManager filter("bad\r\n\r\nugly\rmean\n\n", "\n\r\nbadminton\r\n\n");
  EXPECT_EQ(filter.CensoredWords(), (std::vector<std::string>{"bad", "ugly", "mean"}));
  EXPECT_EQ(filter.OKWords(), (std::vector<std::string>{"badminton"}));
  // An empty allowed entry would be found in every text and taken out for ever.
  EXPECT_TRUE(filter.VerifyText("Anna"));
  EXPECT_FALSE(filter.VerifyText("Meanie"));
}

TEST(CensorManagerTest, TheReversalKeepsCharactersWhole) {
  EXPECT_EQ(CensorManager::Reverse("Zoë"), "ëoZ");
  const CensorManager filter("bad\n", "");
  EXPECT_TRUE(filter.VerifyText("Zoë"));
  EXPECT_FALSE(filter.VerifyText("Zoëdab"));
}

TEST(CensorManagerTest, ThePackagedListsKeepOrdinaryNamesAndStopRudeOnes) {
  const CensorManager filter =
      CensorManager::FromTables(Tallowen::DataTables(TALLOWEN_RESOURCE_DIR));
  ASSERT_FALSE(filter.CensoredWords().empty());
  for (const char* name : {"Mary-Jane", "Guest12345", "Dickens", "Scunthorpe", "Hancock", "Anna K",
                           "Mississippi", "Grape"}) {
    EXPECT_TRUE(filter.VerifyText(name)) << name;
  }
  for (const char* name : {"Shithead", "sh1t", "kcuf", "Pi55er", "b1tch"}) {
    EXPECT_FALSE(filter.VerifyText(name)) << name;
  }
}

}  // namespace
