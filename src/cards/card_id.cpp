/*
 * Makes card identities by feeding the engine's generator to Boost's UUID generator through a
 * small adapter. Each identity advances the shared generator, so adding or reordering calls
 * changes later draws.
 */
#include "cards/card_id.h"

#include <boost/uuid/random_generator.hpp>
#include <cstdint>

#include "platform/base/random.h"

namespace CardLibrary {
namespace {

// Presents the engine's generator as the 32-bit source that the identifier generator expects.
class RandomBits {
 public:
  using result_type = std::uint32_t;
  explicit RandomBits(Engine::Random& random) : random_(&random) {}
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xFFFFFFFFu; }
  result_type operator()() {
    constexpr int kHalf = 1 << 16;
    // Two 16-bit draws, because an int bound cannot reach 2^32; halves 1 and 2 give 65538.
    auto high = static_cast<result_type>(random_->Range(0, kHalf));
    auto low = static_cast<result_type>(random_->Range(0, kHalf));
    return (high << 16) | low;
  }

 private:
  Engine::Random* random_;
};

}  // namespace

CardId NewCardId(Engine::Random& random) {
  RandomBits bits(random);
  boost::uuids::basic_random_generator<RandomBits> generator(bits);
  return generator();
}

}  // namespace CardLibrary
