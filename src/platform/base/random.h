#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// A seedable source of random numbers. The process has one, owned by the runtime
// (`Runtime::Random()`); tests seed it. Whole-number ranges exclude their upper bound and an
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

  // The underlying engine, for the standard distributions and identifier generation.
  std::mt19937_64& Engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace Engine
