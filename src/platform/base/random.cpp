#include "platform/base/random.h"

#include <cmath>

namespace Engine {

int Random::Range(int low, int high) {
  if (high <= low) return low;
  return std::uniform_int_distribution<int>(low, high - 1)(engine_);
}

double Random::Range(double low, double high) {
  if (high <= low) return low;
  // uniform_real_distribution excludes its upper bound; widen it by one step to include it.
  return std::uniform_real_distribution<double>(low, std::nextafter(high, HUGE_VAL))(engine_);
}

float Random::Range(float low, float high) {
  return static_cast<float>(Range(static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace Engine
