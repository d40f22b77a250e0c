#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "advertising/advertising_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/slots/slot_reel_controller.h"
#include "journeys/journey_fixture.h"

namespace Journeys {
namespace {

using Tallowen::SlotItemType;

constexpr double kSpinSeconds = 5;
constexpr double kReloadSeconds = 3;

class SlotMachineJourney : public JourneyTest {
 protected:
  void SetUp() override {
    StartProgram();
    ASSERT_TRUE(TapAndSettle("SkipButton"));
  }

  struct Balances {
    std::int64_t coins = CurrencyManager::CurrentBalance();
    std::int64_t chips = CurrencyManager::CurrentChipsBalance();
    int experience = Tallowen::StatisticsAccessLayer::GetExperience();
  };

  // What the symbols resting on the pay line show, by type; a multiplier multiplies the rest.
  Balances PayLine(int multiplier = 0) {
    Balances shown{0, 0, 0};
    int factor = 1;
    std::vector<const Tallowen::SlotItem*> items;
    for (SlotReelController* reel : app_.Runtime().FindAll<SlotReelController>()) {
      const SlotItemController* item = reel->PayLineItem();
      EXPECT_NE(item, nullptr);
      if (item == nullptr) continue;
      if (item->Item().type == SlotItemType::Multiplier) factor = item->Item().quantity;
      items.push_back(&item->Item());
    }
    if (multiplier != 0) factor = multiplier;
    for (const Tallowen::SlotItem* item : items) {
      const std::int64_t amount = static_cast<std::int64_t>(item->quantity) * factor;
      if (item->type == SlotItemType::Coins) shown.coins += amount;
      if (item->type == SlotItemType::Chips) shown.chips += amount;
      if (item->type == SlotItemType::Experience) shown.experience += static_cast<int>(amount);
    }
    return shown;
  }

  void ExpectPaid(const Balances& before, const Balances& line, std::int64_t spent = 0) {
    EXPECT_EQ(CurrencyManager::CurrentBalance(), before.coins - spent + line.coins);
    EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), before.chips + line.chips);
    EXPECT_GE(Tallowen::StatisticsAccessLayer::GetExperience(),
              before.experience + line.experience);
  }

  bool CountdownShown(std::string_view prefix) {
    for (const std::string& text : app_.TextsShown()) {
      if (text.starts_with(prefix)) return true;
    }
    return false;
  }

  bool Leave() {
    return TapShown("ContinueButton") && (app_.Advance(1.0), true) &&
           app_.Find("DailyBonusAlert") == nullptr;
  }
};

TEST_F(SlotMachineJourney, TheFreeSpinComesEveryTwentyTwoHoursAndPaysWhatTheReelsShow) {
  // The first online visit: the slot machine's introduction, then the daily bonus.
  ASSERT_TRUE(TapMenuCard("GameTypeMenuCard"));
  ASSERT_NE(app_.Find("OnlineSlotTutorialOptions"), nullptr);
  ASSERT_TRUE(TapAndSettle("SlotMachineButton"));
  ASSERT_NE(app_.Find("DailyBonusAlert"), nullptr);
  EXPECT_TRUE(CurrencyManager::IsChipsCurrencyUnlocked());
  EXPECT_FALSE(TapShown("ContinueButton"));  // the free spin first

  Balances before;
  ASSERT_TRUE(TapShown("DailySpinButton"));
  TapShown("DailySpinButton");
  app_.Advance(kSpinSeconds);
  ExpectPaid(before, PayLine());
  // The rewards stay paid once, whatever comes next.
  Balances paid;
  app_.Advance(kReloadSeconds);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), paid.coins);
  EXPECT_TRUE(CountdownShown("21:59:"));

  // A paid spin on the reduced table, at twice its amounts.
  before = Balances{};
  ASSERT_TRUE(TapShown("PaidSpinButton"));
  app_.Advance(kSpinSeconds);
  ExpectPaid(before, PayLine(2), 10);
  app_.Advance(kReloadSeconds);

  // The video spin: paid once a video was watched; with none ready, the notice and no spin.
  before = Balances{};
  const bool videoReady = AdvertisingManager::HasIncentivizedVideo();
  ASSERT_TRUE(TapShown("VideoSpinButton"));
  if (videoReady) {
    app_.Advance(6 + kSpinSeconds);  // the placeholder video, then the reels
    ExpectPaid(before, PayLine());
    app_.Advance(kReloadSeconds);
  } else {
    app_.Advance(1);
    EXPECT_NE(app_.Find("NoVideosAlert"), nullptr);
    ASSERT_TRUE(TapAndSettle("ContinueButton"));
    ExpectPaid(before, Balances{0, 0, 0});
  }

  // Leaving the first daily bonus goes on to the online tutorial.
  ASSERT_TRUE(Leave());
  ASSERT_NE(app_.Find("OnlineTutorialOptions"), nullptr);

  // 22 hours later the slot machine's card offers the free spin again.
  app_.Clock().Advance(22 * 3600);
  app_.Frame();
  ASSERT_TRUE(TapAndSettle("TutorialBackButton"));
  RestartProgram();
  StorageManager::SetLocalFlag("MainMenu.DisplayedFTUE", true);
  ASSERT_TRUE(TapMenuCard("GameTypeMenuCard"));
  ASSERT_NE(app_.Find("OnlineMenuOptions"), nullptr);
  ASSERT_TRUE(TapMenuCard("SlotMachineMenuCard"));
  ASSERT_NE(app_.Find("DailyBonusAlert"), nullptr);
  EXPECT_FALSE(TapShown("ContinueButton"));
  before = Balances{};
  ASSERT_TRUE(TapShown("DailySpinButton"));
  app_.Advance(kSpinSeconds);
  ExpectPaid(before, PayLine());
  app_.Advance(kReloadSeconds);
  EXPECT_NE(app_.Find("PaidSpinButton"), nullptr);
  EXPECT_EQ(app_.Find("DailySpinButton"), nullptr);
  ASSERT_TRUE(Leave());
  EXPECT_NE(app_.Find("OnlineMenuOptions"), nullptr);
}

}  // namespace
}  // namespace Journeys
