/*
 * Checks GroupedDigits at the edges of grouping: the first comma comes at 1000, and a minus sign
 * is not counted, so -100 has none.
 */
#include "economy/store/price_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PriceTextTest, DigitsAreGroupedByThousands) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},          {999, "999"},        {1000, "1,000"},
      {5000, "5,000"},   {123456, "123,456"}, {1234567, "1,234,567"},
      {-1234, "-1,234"}, {-100, "-100"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(GroupedDigits(amount), text) << amount;
}

}  // namespace
