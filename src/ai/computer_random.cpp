#include "ai/computer_random.h"

namespace Tallowen {

int ComputerRandom::Next(int n) {
  if (n <= 0) return 0;
  // Scaled rather than taken modulo n, so that no value is favoured.
  auto scaled = (static_cast<std::uint64_t>(Next()) * static_cast<std::uint64_t>(n)) >> 31;
  return static_cast<int>(scaled);
}

double ComputerRandom::NextReal(double low, double high) {
  constexpr double kLargest = 2147483647.0;
  return low + (high - low) * (static_cast<double>(Next()) / kLargest);
}

}  // namespace Tallowen
