#pragma once

#include <cstdint>
#include <random>

namespace Tallowen {

// The computer opponent's own pseudo-random numbers; its seed is given at construction, so that a
// game can be replayed.
class ComputerRandom {
 public:
  static constexpr std::uint32_t kDefaultSeed = 5489u;

  explicit ComputerRandom(std::uint32_t seed = kDefaultSeed) : engine_(seed) {}

  // A non-negative 31-bit value.
  int Next() { return static_cast<int>(engine_() >> 1); }
  // 0 to n - 1; 0 when n is 0 or less.
  int Next(int n);
  // A real number in [low, high], both ends included.
  double NextReal(double low, double high);

 private:
  std::mt19937 engine_;
};

}  // namespace Tallowen
