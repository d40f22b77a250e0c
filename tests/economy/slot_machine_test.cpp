// The slot machine's table and outcome: the weighted draw, the reduced table of the paid and
// video spins, what a configuration pays, and the rows that are not offered.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "account/player_manager.h"
#include "core/data_tables.h"
#include "core/statistics_access_layer.h"
#include "economy/currency_manager.h"
#include "economy/slots/slot_configuration.h"
#include "economy/slots/slot_manager.h"
#include "economy/test_application.h"
#include "platform/base/random.h"

namespace Tallowen {
namespace {

SlotReel ReelOf(const std::vector<int>& weights) {
  SlotReel reel;
  for (int weight : weights) reel.items.push_back({SlotItemType::Coins, 0, 1, weight, weight});
  return reel;
}

// The indices a reel lands on over many draws.
std::set<int> Outcomes(const std::vector<int>& weights) {
  std::set<int> seen;
  Engine::Random random(3);
  for (int draw = 0; draw < 400; ++draw) {
    SlotReel reel = ReelOf(weights);
    reel.ComputeTarget(random);
    seen.insert(reel.targetIndex);
  }
  return seen;
}

TEST(SlotOutcome, TheDrawLeansToTheFirstSymbolAndAwayFromTheLast) {
  struct Case {
    std::vector<int> weights;
    std::set<int> outcomes;
  };
  const Case cases[] = {
      {{7}, {0}},           // a single symbol always
      {{0, 0, 0}, {0}},     // all weights 0: the first
      {{0, 1}, {0}},        // weight 0 first still takes the only draw, 0
      {{1, 1}, {0}},        // the last loses its one chance
      {{1, 1, 1}, {0, 1}},  // draws 0 and 1 go to the first, 2 to the second
      {{2, 0, 3}, {0, 2}},  // a weight of 0 in the middle never wins
      {{0, 4, 0, 4}, {0, 1, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcomes(c.weights), c.outcomes) << ::testing::PrintToString(c.weights);
  }
}

TEST(SlotOutcome, AFixedTargetFollowsItsSymbolThroughTheShuffle) {
  Engine::Random random(5);
  for (int round = 0; round < 50; ++round) {
    SlotReel reel;
    for (int i = 0; i < 6; ++i) reel.items.push_back({SlotItemType::Chips, 0, 10 + i, 1, 1});
    reel.targetIndex = 4;
    reel.ShuffleItems(random);
    reel.ComputeTarget(random);
    ASSERT_NE(reel.Target(), nullptr);
    EXPECT_EQ(reel.Target()->quantity, 14);
  }
}

// A table of three reels: coins, chips, and experience with a multiplier, each reel with one
// symbol of weight so that the outcome is known.
constexpr const char* kTable = R"({"daily": [{"id": "test", "reels": [
  {"items": [{"type": "Coins", "size": 1, "quantity": 7, "odds": 5, "paid": 9}]},
  {"items": [{"type": "Chips", "size": 2, "quantity": 1, "odds": 5, "paid": 5}]},
  {"items": [{"type": "Multiplier", "size": 1, "quantity": 3, "odds": 1, "paid": 1}]},
  {"items": [{"type": "Coins", "size": 0, "quantity": 40, "odds": 1, "paid": 1}]}
]}]})";

std::vector<int> Quantities(const SlotConfiguration& configuration) {
  std::vector<int> quantities;
  for (const SlotReel& reel : configuration.reels) {
    for (const SlotItem& item : reel.items) quantities.push_back(item.quantity);
  }
  return quantities;
}

std::vector<int> Paid(const SlotConfiguration& configuration) {
  std::vector<int> amounts;
  for (const SlotItem* reward : configuration.Rewards()) {
    amounts.push_back(static_cast<int>(configuration.Amount(*reward)));
  }
  return amounts;
}

TEST(SlotOutcome, TheFreeSpinPaysTheTableAndOtherSpinsHalfOfItMultipliersIncluded) {
  Engine::Random random(11);
  SlotManager manager(SlotSelector::Parse(kTable), random);
  ASSERT_EQ(SlotManager::Shared(), &manager);

  std::optional<SlotConfiguration> free = SlotManager::CreateSlotConfiguration("daily", 0, true);
  ASSERT_TRUE(free);
  EXPECT_TRUE(free->dailyBonus);
  EXPECT_EQ(free->multiplier, 3);
  // Coins 7 and 40 and chips 1, each times 3; the multiplier's reel pays nothing itself.
  EXPECT_EQ(Paid(*free), (std::vector<int>{21, 3, 120}));

  std::optional<SlotConfiguration> reduced =
      SlotManager::CreateSlotConfiguration("daily", 0, false);
  ASSERT_TRUE(reduced);
  EXPECT_FALSE(reduced->dailyBonus);
  // Halved with the remainder dropped: 7 pays 3, 1 pays nothing, the factor 3 becomes 1.
  EXPECT_EQ(reduced->multiplier, 1);
  EXPECT_EQ(Paid(*reduced), (std::vector<int>{3, 0, 20}));
  EXPECT_EQ(reduced->reels[0].items[0].odds, 9);  // the paid weight

  // The table itself is never changed by what its copies were given.
  for (int round = 0; round < 5; ++round) SlotManager::CreateSlotConfiguration("daily", 0, false);
  EXPECT_EQ(Quantities(*SlotManager::CreateSlotConfiguration("daily", 0, true)),
            (std::vector<int>{7, 1, 3, 40}));
  EXPECT_FALSE(SlotManager::CreateSlotConfiguration("weekly", 0, true));
  EXPECT_FALSE(SlotManager::CreateSlotConfiguration("levelUp", 0, true));  // an empty list
}

TEST(SlotOutcome, ANoneTargetPaysNothingAndEveryLandedRewardIsPaid) {
  constexpr const char* kBlanks = R"({"daily": [{"reels": [
    {"items": [{"type": "None", "odds": 1}]},
    {"items": [{"type": "Chips", "quantity": 4, "odds": 1}]},
    {"items": [{"type": "Chips", "quantity": 6, "odds": 1}]}]}]})";
  Engine::Random random(2);
  SlotManager manager(SlotSelector::Parse(kBlanks), random);
  std::optional<SlotConfiguration> made = SlotManager::CreateSlotConfiguration("daily", 0, true);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->rewards, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(Paid(*made), (std::vector<int>{4, 6}));
}

TEST(SlotTable, MalformedMachinesAreLeftOutAndTheNextIsOffered) {
  const std::string good = R"({"id": "good", "reels": [
      {"items": [{"type": "Coins", "quantity": 5, "odds": 1}]},
      {"items": [{"type": "Chips", "quantity": 5, "odds": 1}]},
      {"items": [{"type": "Multiplier", "quantity": 2, "odds": 1}]}]})";
  auto machine = [](const std::string& reel) {
    return R"({"id": "bad", "reels": [)" + reel + R"(,
      {"items": [{"type": "Chips", "odds": 1}]}, {"items": [{"type": "Chips", "odds": 1}]}]})";
  };
  const std::vector<std::string> bad = {
      machine(R"({"items": [{"type": "Diamonds", "odds": 1}]})"),
      machine(R"({"items": [{"type": "Coins", "size": 3}]})"),
      machine(R"({"items": [{"type": "Coins", "quantity": -5}]})"),
      machine(R"({"items": [{"type": "Coins", "odds": -1}]})"),
      machine(R"({"items": [{"type": "Coins", "quantity": 2000000}]})"),
      machine(R"({"items": [{"type": "Multiplier", "quantity": 1}]})"),  // halves to 0
      machine(R"({"items": []})"),
      machine(R"({"items": [{"type": "Coins"}], "targetIndex": 1})"),
      machine(R"({"items": "Coins"})"),
      R"({"id": "short", "reels": [{"items": [{"type": "Coins"}]}]})",  // fewer reels than shown
      R"("a machine")",
  };
  for (const std::string& entry : bad) {
    std::optional<SlotSelector> table = SlotSelector::Parse(
        std::string(R"({"daily": [)").append(entry).append(",").append(good).append("]}"));
    ASSERT_TRUE(table) << entry;
    ASSERT_EQ(table->daily.size(), 1U) << entry;
    EXPECT_EQ(table->daily.front().id, "good") << entry;
  }
  EXPECT_FALSE(SlotSelector::Parse("{\"daily\": ["));
  EXPECT_FALSE(SlotSelector::Parse("[]"));
  std::optional<SlotSelector> none = SlotSelector::Parse(R"({"daily": [)" + bad[0] + "]}");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->GetConfiguration("daily", 0));
}

// What a spin pays, through the whole application's balances and statistics.
TEST(SlotRewards, EachRewardIsCreditedAtTheMultiplierAndNoBalanceOverflows) {
  TestApplication app;
  CurrencyManager::SetChipsCurrencyUnlocked(true);
  SlotConfiguration configuration;
  for (SlotItem item :
       {SlotItem{SlotItemType::Coins, 0, 30}, SlotItem{SlotItemType::Chips, 0, 20},
        SlotItem{SlotItemType::Experience, 0, 5}, SlotItem{SlotItemType::Coins, 1, 4}}) {
    SlotReel reel;
    reel.items = {item};
    reel.targetIndex = 0;
    configuration.reels.push_back(reel);
  }
  configuration.rewards = {0, 1, 2, 3};
  configuration.multiplier = 2;
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  const int experience = StatisticsAccessLayer::GetExperience();
  const int level = PlayerManager::GetCurrentLevel();
  configuration.ApplyRewards();
  // A level reached on the way pays its own coins.
  std::int64_t levelCoins = 0;
  for (int reached = level + 1; reached <= PlayerManager::GetCurrentLevel(); ++reached) {
    levelCoins += PlayerManager::GetCoinsForLevel(reached);
  }
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 68 + levelCoins);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 40);
  EXPECT_EQ(StatisticsAccessLayer::GetExperience(), experience + 10);

  // All or nothing: coins without room leave the chips and experience unpaid too.
  CurrencyManager::SetCurrency(CurrencyManager::kMaxBalance - 10);
  const std::int64_t chipsBefore = CurrencyManager::CurrentChipsBalance();
  const int experienceBefore = StatisticsAccessLayer::GetExperience();
  EXPECT_FALSE(configuration.RewardsFit(configuration.multiplier));
  EXPECT_FALSE(configuration.ApplyRewards());
  EXPECT_EQ(CurrencyManager::CurrentBalance(), CurrencyManager::kMaxBalance - 10);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chipsBefore);
  EXPECT_EQ(StatisticsAccessLayer::GetExperience(), experienceBefore);
  // The paid spin's price counts: 68 coins fit once 10 are spent, with 58 of room.
  CurrencyManager::SetCurrency(CurrencyManager::kMaxBalance - 58);
  EXPECT_FALSE(configuration.RewardsFit(2));
  EXPECT_TRUE(configuration.RewardsFit(2, 10));
}

// Weights that sum past an int still draw over the whole total.
TEST(SlotOutcome, HeavyWeightsDrawOverTheirWholeTotal) {
  std::vector<int> weights(3000, SlotSelector::kMaxWeight);
  weights.front() = 0;
  std::set<int> seen = Outcomes(weights);
  EXPECT_GT(seen.size(), 100u);
  EXPECT_FALSE(seen.contains(0));
}

TEST(SlotTable, ThePackagedMachineShowsOneRewardTypeAReelAndFactorsOfTwoOrMore) {
  const DataTables tables{TALLOWEN_RESOURCE_DIR};
  std::optional<std::string> text = tables.Read(SlotSelector::kResourcePath);
  ASSERT_TRUE(text);
  std::optional<SlotSelector> table = SlotSelector::Parse(*text);
  ASSERT_TRUE(table);
  ASSERT_FALSE(table->daily.empty());
  const SlotConfiguration& daily = table->daily.front();
  EXPECT_EQ(daily.reels.size(), SlotSelector::kShownReels);
  for (const SlotReel& reel : daily.reels) {
    std::set<SlotItemType> rewards;
    int weight = 0;
    for (const SlotItem& item : reel.items) {
      if (item.type != SlotItemType::None && item.type != SlotItemType::Multiplier) {
        rewards.insert(item.type);
      }
      weight += item.odds;
    }
    EXPECT_EQ(rewards.size(), 1U);
    EXPECT_GT(weight, 0);
    // Five rows scroll past the window, so a reel shows no gaps with five symbols or more.
    EXPECT_GE(reel.items.size(), 5U);
  }
}

}  // namespace
}  // namespace Tallowen
