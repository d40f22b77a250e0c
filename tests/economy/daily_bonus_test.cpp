// The daily-bonus dialog over the whole application: the free spin that must be spun, the paid
// spin, the countdown, and spins that never pay twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/reward_fixture.h"
#include "economy/slots/daily_bonus_alert.h"
#include "economy/slots/slot_machine_controller.h"
#include "economy/slots/slot_reel_controller.h"

namespace Tallowen {
namespace {

constexpr double kSpinSeconds = 5;
constexpr const char* kSlotTutorialFlag = "MainMenu.DisplayedSlotFTUE";

class DailyBonusTest : public RewardSceneTest {
 protected:
  DailyBonusTest() { MakeGuest(2); }

  DailyBonusAlert& Open() {
    DailyBonusAlert& alert = DailyBonusAlert::Create(canvas);
    alert.AlertDone.Bind([this] { ++done; });
    driver.Advance(0.5);
    return alert;
  }
  bool ShownByName(std::string_view name) const { return Shown(driver.FindByName(name)); }
  bool Tap(std::string_view name) {
    Engine::Node* node = driver.FindByName(name);
    if (node == nullptr || !driver.IsShown(*node)) return false;
    const bool reached = driver.Tap(*node);
    driver.Frame();
    return reached;
  }
  const SlotConfiguration& Config(const DailyBonusAlert& alert) const {
    return *alert.slotMachine.Get()->Config();
  }
  // What the configuration on show pays, by type.
  static std::int64_t Pays(const SlotConfiguration& config, SlotItemType type) {
    std::int64_t total = 0;
    for (const SlotItem* reward : config.Rewards()) {
      if (reward->type == type) total += config.Amount(*reward);
    }
    return total;
  }
  // The free spin used a moment ago: the next one is 22 hours away.
  static void FreeSpinUsed() {
    CurrencyManager::SetChipsCurrencyUnlocked(true);
    StorageManager::SetLocalFlag(kSlotTutorialFlag, true);
    CurrencyManager::StartDailyBonusCountDown();
  }

  int done = 0;
};

TEST_F(DailyBonusTest, TheFirstFreeSpinIsSpunOnceStopsOnWhatItPaysAndStartsTheCountdown) {
  StorageManager::SetLocalFlag(kSlotTutorialFlag, true);
  ASSERT_FALSE(CurrencyManager::IsChipsCurrencyUnlocked());
  DailyBonusAlert& alert = Open();
  EXPECT_TRUE(CurrencyManager::IsChipsCurrencyUnlocked());
  EXPECT_TRUE(alert.IsDailyBonus());
  // A due free spin is spun before the player can leave.
  EXPECT_FALSE(ShownByName("ContinueButton"));
  EXPECT_FALSE(ShownByName("FreeSpin"));
  EXPECT_FALSE(ShownByName("PaidSpinButton"));
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  const SlotConfiguration config = Config(alert);

  ASSERT_TRUE(Tap("DailySpinButton"));
  Tap("DailySpinButton");  // a second tap while the reels move
  driver.Advance(1);
  alert.ContinueButtonTapped();  // nothing leaves during a spin
  driver.Advance(kSpinSeconds - 1);
  EXPECT_EQ(done, 0);

  // Every reel rests on its drawn symbol, and that is what was paid, once.
  const auto& reels = alert.slotMachine.Get()->reels;
  for (std::size_t i = 0; i < reels.size(); ++i) {
    const SlotItemController* item = reels[i].Get()->PayLineItem();
    ASSERT_NE(item, nullptr);
    const SlotItem* target = config.reels[i].Target();
    EXPECT_EQ(item->Item().type, target->type) << i;
    EXPECT_EQ(item->Item().quantity, target->quantity) << i;
  }
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + Pays(config, SlotItemType::Coins));
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + Pays(config, SlotItemType::Chips));
  EXPECT_TRUE(ShownByName("ContinueButton"));
  EXPECT_EQ(CurrencyManager::TimeLeftForDailyBonus(), "22:00:00");

  // The reload offers the paid and video spins on the reduced table.
  driver.Advance(DailyBonusAlert::kReloadDelay);
  EXPECT_FALSE(alert.IsDailyBonus());
  EXPECT_TRUE(ShownByName("PaidSpinButton"));
  EXPECT_TRUE(ShownByName("VideoSpinButton"));
  EXPECT_FALSE(ShownByName("DailySpinButton"));
  EXPECT_TRUE(ShownByName("FreeSpin"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + Pays(config, SlotItemType::Coins));
  ASSERT_TRUE(Tap("ContinueButton"));
  Tap("ContinueButton");
  driver.Advance(1);
  EXPECT_EQ(done, 1);
}

// A countdown that ends while the dialog is open gives one free spin at the next load, and that
// spin starts the countdown again.
TEST_F(DailyBonusTest, ACountdownEndingInTheOpenDialogGivesOneFreeSpinNotEndlessOnes) {
  FreeSpinUsed();
  DailyBonusAlert& alert = Open();
  EXPECT_FALSE(alert.IsDailyBonus());
  EXPECT_TRUE(ShownByName("PaidSpinButton"));
  app.Advance(std::chrono::hours(22));
  app.Advance(std::chrono::seconds(1));
  driver.Frame();
  EXPECT_EQ(alert.timerLabel.Get()->GetText(), "00:00:00");

  ASSERT_TRUE(Tap("PaidSpinButton"));
  driver.Advance(kSpinSeconds + DailyBonusAlert::kReloadDelay);
  EXPECT_TRUE(alert.IsDailyBonus());
  EXPECT_TRUE(ShownByName("DailySpinButton"));
  EXPECT_FALSE(ShownByName("ContinueButton"));
  EXPECT_TRUE(Config(alert).dailyBonus);

  ASSERT_TRUE(Tap("DailySpinButton"));
  driver.Advance(kSpinSeconds + DailyBonusAlert::kReloadDelay);
  EXPECT_FALSE(CurrencyManager::ShouldDisplayDailyBonus());
  EXPECT_FALSE(alert.IsDailyBonus());
  EXPECT_TRUE(ShownByName("PaidSpinButton"));
  EXPECT_FALSE(ShownByName("DailySpinButton"));
  EXPECT_EQ(alert.timerLabel.Get()->GetText(), "22:00:00");
}

TEST_F(DailyBonusTest, APaidSpinCostsTenCoinsAndPaysDoubleOrOpensTheCoinStore) {
  FreeSpinUsed();
  DailyBonusAlert& alert = Open();
  CurrencyManager::SetCurrency(9);
  ASSERT_TRUE(Tap("PaidSpinButton"));
  driver.Advance(0.5);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 9);
  EXPECT_TRUE(ShownByName("CurrencyStoreDialog"));
  EXPECT_FALSE(alert.slotMachine.Get()->SpinStarted());
  driver.FindByName("StoreManager")->Destroy();
  driver.Frame();

  // Paid spins until one lands on coins: each costs 10 and pays twice the reduced table.
  bool coinsWon = false;
  for (int spin = 0; spin < 10 && !coinsWon; ++spin) {
    CurrencyManager::SetCurrency(100);
    const SlotConfiguration before = Config(alert);
    EXPECT_FALSE(before.dailyBonus);
    ASSERT_TRUE(Tap("PaidSpinButton"));
    Tap("PaidSpinButton");
    EXPECT_EQ(CurrencyManager::CurrentBalance(), 90);
    EXPECT_EQ(Config(alert).multiplier, SlotMachineController::kPaidSpinMultiplier);
    std::int64_t doubled = 0;
    for (const SlotItem* reward : before.Rewards()) {
      if (reward->type == SlotItemType::Coins) doubled += std::int64_t{2} * reward->quantity;
    }
    driver.Advance(kSpinSeconds);
    EXPECT_EQ(CurrencyManager::CurrentBalance(), 90 + doubled);
    if (doubled > 0) {
      EXPECT_EQ(alert.slotMachine.Get()->coinLabel.Get()->GetText(), std::to_string(doubled));
      coinsWon = true;
    }
    driver.Advance(DailyBonusAlert::kReloadDelay);
  }
  EXPECT_TRUE(coinsWon);
}

// A spin whose drawn chips have no room in the balance is not sold: nothing spent, nothing spun.
// The other spins come and go until the machine shows such a draw.
TEST_F(DailyBonusTest, ASpinWhoseRewardsHaveNoRoomIsNotSold) {
  FreeSpinUsed();
  DailyBonusAlert& alert = Open();
  bool refused = false;
  for (int spin = 0; spin < 20 && !refused; ++spin) {
    CurrencyManager::SetCurrency(100);
    if (Pays(Config(alert), SlotItemType::Chips) > 0) {
      CurrencyManager::SetChips(CurrencyManager::kMaxBalance);
      ASSERT_TRUE(Tap("PaidSpinButton"));
      EXPECT_EQ(CurrencyManager::CurrentBalance(), 100);
      EXPECT_FALSE(alert.slotMachine.Get()->SpinStarted());
      EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), CurrencyManager::kMaxBalance);
      refused = true;
    } else {
      ASSERT_TRUE(Tap("PaidSpinButton"));
      driver.Advance(kSpinSeconds + DailyBonusAlert::kReloadDelay);
    }
  }
  EXPECT_TRUE(refused);
}

// A due free spin that could not pay is no cage: the player may leave, and it stays due.
TEST_F(DailyBonusTest, ADueFreeSpinWithoutRoomLetsThePlayerLeave) {
  StorageManager::SetLocalFlag(kSlotTutorialFlag, true);
  CurrencyManager::SetCurrency(CurrencyManager::kMaxBalance);
  CurrencyManager::SetChips(CurrencyManager::kMaxBalance);
  bool blocked = false;
  for (int open = 0; open < 20 && !blocked; ++open) {
    DailyBonusAlert& alert = Open();
    ASSERT_TRUE(alert.IsDailyBonus());
    const SlotConfiguration& config = Config(alert);
    if (Pays(config, SlotItemType::Coins) + Pays(config, SlotItemType::Chips) == 0) {
      alert.GetNode().Destroy();  // this draw has room: it is spun as any other
      driver.Frame();
      continue;
    }
    blocked = true;
    ASSERT_TRUE(Tap("DailySpinButton"));
    EXPECT_FALSE(alert.slotMachine.Get()->SpinStarted());
    ASSERT_TRUE(Tap("ContinueButton"));
    driver.Advance(1.0);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(CurrencyManager::ShouldDisplayDailyBonus());
  }
  EXPECT_TRUE(blocked);
}

}  // namespace
}  // namespace Tallowen
