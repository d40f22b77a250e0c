#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/random.h"

namespace Tallowen {

enum class SlotItemType : std::int32_t {
  None = 0,
  Coins = 1,
  Chips = 2,
  Experience = 3,
  Multiplier = 4
};
BOOST_DESCRIBE_ENUM(SlotItemType, None, Coins, Chips, Experience, Multiplier)

// One symbol of a reel: what it pays (coins, chips, experience points, or the factor of a
// multiplier), the picture size that stands for it, and its weights in the draws of a daily spin
// (`odds`) and of any other spin (`paid`).
struct SlotItem {
  SlotItemType type = SlotItemType::None;
  int size = 0;  // 0 small, 1 medium, 2 large
  int quantity = 0;
  int odds = 0;
  int paid = 0;
};

// A reel's symbols in the order it shows them, and the index of the one it lands on.
struct SlotReel {
  std::vector<SlotItem> items;
  int targetIndex = -1;  // -1: drawn

  // The symbol at the target index; none before the draw or on a reel without symbols.
  const SlotItem* Target() const;
  // Shuffles the symbols uniformly; a target already set stays on the same symbol.
  void ShuffleItems(Engine::Random& random);
  // Draws the target by the symbols' `odds`, when it is not set yet. The running sum is compared
  // with "at least", so the first symbol also takes every draw of 0 and the last loses one.
  void ComputeTarget(Engine::Random& random);
};

// A machine: its reels and, once its targets are drawn, the rewards that they pay and the
// multiplier applied to each.
struct SlotConfiguration {
  std::string id;
  std::string group;
  int level = -1;
  std::vector<SlotReel> reels;
  int multiplier = 1;
  // Drawn as the free daily spin (the full table); otherwise a paid or video spin.
  bool dailyBonus = false;
  // Indices into `reels` of the reels whose targets pay coins, chips or experience, in reel
  // order.
  std::vector<std::size_t> rewards;

  // A fresh copy: reels and symbols copied, multiplier 1, no rewards.
  SlotConfiguration CreateInstance() const;
  // The rewarded symbols, in reel order.
  std::vector<const SlotItem*> Rewards() const;
  // What a reward pays at the current multiplier.
  std::int64_t Amount(const SlotItem& reward) const;
  // Whether the balances have room for every reward at `multiplier`, after `coinsSpent` coins
  // have been taken for the spin.
  bool RewardsFit(int atMultiplier, std::int64_t coinsSpent = 0) const;
  // Credits every reward, then publishes the changes once. All or nothing: false, and nothing
  // credited, when a balance has no room for its rewards.
  bool ApplyRewards() const;
};

// The packaged table "Data/SlotMachines": the machines by name.
struct SlotSelector {
  static constexpr std::string_view kResourcePath = "Data/SlotMachines";
  // The machine shows this many reels; a configuration with fewer is not offered.
  static constexpr std::size_t kShownReels = 3;
  static constexpr int kMaxQuantity = 1'000'000;
  static constexpr int kMaxWeight = 1'000'000;
  // A multiplier is halved on the reduced table, so a factor below 2 would pay nothing there.
  static constexpr int kMinFactor = 2;
  static constexpr int kMaxFactor = 10;

  std::vector<SlotConfiguration> daily;
  std::vector<SlotConfiguration> levelUp;
  std::vector<SlotConfiguration> tutorial;

  // A copy of the first configuration of the named list ("daily", "levelUp", "tutorial");
  // none for another name or an empty list. `level` is not used.
  std::optional<SlotConfiguration> GetConfiguration(std::string_view type, int level) const;

  // Reads the table. A malformed configuration (an unknown symbol type, a size, weight or
  // quantity out of range, a multiplier factor below 2, a reel without symbols or with a target
  // outside it, fewer reels than the machine shows) is logged and left out; an unreadable table
  // gives none.
  static std::optional<SlotSelector> Parse(std::string_view text);
};

}  // namespace Tallowen
