/*
 * Checks the seeded generator's ranges: whole numbers stop short of the upper bound, real ones may
 * reach it, and equal seeds repeat the same draws.
 */
#include "platform/base/random.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Random, WholeRangesExcludeTheUpperBoundAndEmptyRangesGiveTheLowerBound) {
  Random random(7);
  bool sawLow = false;
  for (int i = 0; i < 1000; ++i) {
    int value = random.Range(3, 6);
    EXPECT_GE(value, 3);
    EXPECT_LT(value, 6);
    sawLow = sawLow || value == 3;
  }
  EXPECT_TRUE(sawLow);
  // Bounds in the wrong order count as empty too: Range(5, 2) gives 5, the first argument, not the
  // smaller one.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, RealRangesStayInsideBothBounds) {
  Random random(11);
  for (int i = 0; i < 1000; ++i) {
    float value = random.Range(0.5f, 1.5f);
    EXPECT_GE(value, 0.5f);
    EXPECT_LE(value, 1.5f);
  }
  EXPECT_EQ(random.Range(2.0, 2.0), 2.0);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  Random a(42);
  Random b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
}  // namespace Engine
