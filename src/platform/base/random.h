#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// A seedable source of random numbers. Whole-number ranges exclude their upper bound and an
// empty range gives its lower bound; real ranges include both ends.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // A whole number in [low, high); `low` when the range is empty.
  int Range(int low, int high);
  // A real number in [low, high].
  float Range(float low, float high);
  double Range(double low, double high);

 private:
  std::mt19937_64 engine_;
};

}  // namespace Engine
