#include "support/slot_screens.h"

#include "app/scenes.h"
#include "economy/currency_manager.h"
#include "platform/storage/preference_store.h"

namespace Testing {
namespace {

// The reels of a spin come to rest within this many seconds, the end's pause included.
constexpr double kSpinSeconds = 4.5;

bool SlotTutorial(AppDriver& driver) {
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  return driver.Tap("GameTypeMenuCard") && driver.Find("OnlineSlotTutorialOptions") != nullptr;
}

bool Spinning(AppDriver& driver) {
  if (!OpenDailyBonus(driver) || !driver.Tap("DailySpinButton")) return false;
  driver.Advance(0.9);
  return driver.Find("DailyBonusAlert") != nullptr;
}

bool Won(AppDriver& driver) {
  if (!Spinning(driver)) return false;
  driver.Advance(kSpinSeconds - 0.9);
  return driver.Find("Winnings") != nullptr;
}

// The machine after the free spin: the reduced table, the paid and video spins, the countdown.
bool Reloaded(AppDriver& driver) {
  if (!Won(driver)) return false;
  driver.Advance(3.5);
  return driver.Find("PaidSpinButton") != nullptr;
}

}  // namespace

bool OpenDailyBonus(AppDriver& driver) {
  if (!SlotTutorial(driver) || !driver.Tap("SlotMachineButton")) return false;
  driver.Advance(1.0);  // the pause before it and its entrance
  return driver.Find("DailyBonusAlert") != nullptr;
}

bool PastDailyBonus(AppDriver& driver) {
  if (!OpenDailyBonus(driver) || !driver.Tap("DailySpinButton")) return false;
  driver.Advance(kSpinSeconds);
  if (!driver.Tap("ContinueButton")) return false;
  driver.Advance(1.0);
  return driver.Find("DailyBonusAlert") == nullptr;
}

std::vector<ScreenEntry> SlotScreens() {
  return {
      {"online-slot-tutorial", SlotTutorial},
      {"daily-bonus", OpenDailyBonus},
      {"daily-bonus-spinning", Spinning},
      {"daily-bonus-win", Won},
      {"daily-bonus-payouts", Reloaded},
      {"daily-bonus-paid-win",
       [](AppDriver& driver) {
         if (!Reloaded(driver) || !driver.Tap("PaidSpinButton")) return false;
         driver.Advance(kSpinSeconds);
         return driver.Find("Winnings") != nullptr;
       }},
      // The rewarded video for a spin.
      {"daily-bonus-video",
       [](AppDriver& driver) {
         if (!Reloaded(driver) || !driver.Tap("VideoSpinButton")) return false;
         driver.Advance(1);
         return driver.Find("AdPlaceholder") != nullptr;
       }},
      // With the ads turned off by the remote weights there is no video to watch.
      {"daily-bonus-no-videos",
       [](AppDriver& driver) {
         driver.App().Store().SetString("ConfigManager.AdvertisingConfig", R"({"appLovin": -1})");
         driver.Restart();
         if (!Reloaded(driver) || !driver.Tap("VideoSpinButton")) return false;
         driver.Advance(0.6);
         return driver.Find("NoVideosAlert") != nullptr;
       }},
  };
}

}  // namespace Testing
