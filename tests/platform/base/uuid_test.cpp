/*
 * Checks that identifiers come from the seeded generator, survive the trip to text and back, and
 * reject malformed text; a last test covers the virtual and the system clock.
 */
#include "platform/base/uuid.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/base/clock.h"
#include "platform/base/random.h"

namespace Engine {
namespace {

TEST(Uuid, GeneratedFromTheSeededGeneratorInTheStandardForm) {
  Random a(5), b(5);
  Uuid first = Uuid::Generate(a);
  EXPECT_EQ(first, Uuid::Generate(b));
  std::string text = first.ToString();
  ASSERT_EQ(text.size(), 36u);
  // The version digit opens the third group: 8 digits, a dash, 4 digits and a dash put it at index
  // 14.
  EXPECT_EQ(text[14], '4');  // version 4
  EXPECT_EQ(Uuid::Parse(text), first);
  EXPECT_EQ(Uuid::Parse("{" + text + "}"), first);
  std::unordered_set<Uuid> seen;
  for (int i = 0; i < 100; ++i) seen.insert(Uuid::Generate(a));
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_TRUE(Uuid().IsNil());
}

TEST(Uuid, RejectsMalformedText) {
  for (const char* bad :
       {"", "not-a-uuid", "123e4567-e89b-12d3-a456-42661417400",
        "123e4567-e89b-12d3-a456-4266141740000", "123e4567xe89b-12d3-a456-426614174000",
        "123e4567-e89b-12d3-a456-42661417400g"}) {
    EXPECT_FALSE(Uuid::Parse(bad).has_value()) << bad;
  }
  // Upper case is accepted on input, but ToString writes lower case.
  auto parsed = Uuid::Parse("123E4567-E89B-12D3-A456-426614174000");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->ToString(), "123e4567-e89b-12d3-a456-426614174000");
}

TEST(VirtualClock, MovesOnlyWhenTold) {
  VirtualClock clock;
  auto start = clock.UtcNow();
  clock.Advance(1.5);
  EXPECT_DOUBLE_EQ(clock.SteadySeconds(), 1.5);
  EXPECT_EQ(clock.UtcNow() - start, std::chrono::milliseconds(1500));
  SystemClock real;
  double before = real.SteadySeconds();
  // Two quick readings may be equal, so the test asks for no step backwards, not for progress.
  EXPECT_LE(before, real.SteadySeconds());
}

}  // namespace
}  // namespace Engine
