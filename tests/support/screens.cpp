#include "support/screens.h"

#include "app/scenes.h"
#include "support/economy_sheet.h"
#include "support/widget_sheet.h"

namespace Testing {
namespace {

bool OpenWidgetSheet(AppDriver& driver) {
  RegisterWidgetSheet(driver.Runtime());
  driver.LoadScene(kWidgetSheet);
  return driver.Find("ShowDialog") != nullptr;
}

// The sheet with its hover and pressed samples shown as a player makes them: the mouse over one,
// a finger held on another, each through the hit testing.
bool ShowButtonStates(AppDriver& driver) {
  if (!OpenWidgetSheet(driver)) return false;
  constexpr std::int64_t kFinger = 1, kOtherFinger = 2, kThirdFinger = 3;
  return driver.HoverOver("PrimaryHover") && driver.HoldDown("PrimaryPressed", kFinger) &&
         driver.HoldDown("SecondaryPressed", kOtherFinger) &&
         driver.HoverOver("SecondaryHover", kThirdFinger);
}

bool FillScoreCard(AppDriver& driver) {
  if (!OpenWidgetSheet(driver) || !driver.Tap("ShowDialog")) return false;
  if (!driver.Tap("PasswordField")) return false;
  driver.Type("secret");
  if (!driver.Tap("NameField")) return false;
  driver.Type("Guest14821");
  return driver.Shows("Score card") && driver.Shows("Guest14821");
}

bool OpenEconomySheet(AppDriver& driver) {
  RegisterEconomySheet(driver.Runtime());
  driver.LoadScene(kEconomySheet);
  return driver.Find("PlayerInfoNode") != nullptr;
}

bool ShowReward(AppDriver& driver, std::string_view sample, std::string_view panel) {
  if (!OpenEconomySheet(driver) || !driver.Tap(sample)) return false;
  driver.Advance(0.4);  // past the fade-in, when the panel first counts as shown
  return driver.Find(panel) != nullptr;
}

// The level-up dialog as it stands once its coin reward has been closed.
bool ShowLevelUp(AppDriver& driver) {
  if (!OpenEconomySheet(driver) || !driver.Tap("ShowLevelUp")) return false;
  driver.Advance(1.1);
  if (!driver.Tap("Canvas/LevelUpAlert/StoreConfirmationAlert/Dialog/Frame/Buttons/Continue")) {
    return false;
  }
  driver.Advance(0.6);
  return driver.Find("StoreConfirmationAlert") == nullptr && driver.Shows("Level up!");
}

}  // namespace

std::vector<ScreenEntry> AllScreens() {
  return {
      {"opening",
       [](AppDriver& driver) {
         driver.LoadScene(Scenes::kBackdrop);
         return driver.Runtime().SceneName() == Scenes::kBackdrop;
       }},
      {"widgets", ShowButtonStates},
      {"widgets-dialog", FillScoreCard},
      {"widgets-menu-cards",
       [](AppDriver& driver) {
         return OpenWidgetSheet(driver) && driver.Tap("Menu") && driver.Find("MenuCards");
       }},
      {"widgets-dark-dialog",
       [](AppDriver& driver) {
         return OpenWidgetSheet(driver) && driver.Tap("ShowDarkDialog") &&
                driver.Shows("Leave the game?");
       }},

      // The player header, the level-up dialog and the reward pop-up.
      {"economy-header", OpenEconomySheet},
      // Caught a tenth of a second into the bar's second fill, the new level shown.
      {"economy-header-level-up",
       [](AppDriver& driver) { return OpenEconomySheet(driver) && driver.Tap("GainLevel"); }},
      {"economy-level-up", ShowLevelUp},
      {"economy-level-up-reward",
       [](AppDriver& driver) { return ShowReward(driver, "ShowLevelUp", "LevelUpAlert"); }},
      {"economy-reward-coins",
       [](AppDriver& driver) { return ShowReward(driver, "ShowCoins", "CoinsReward"); }},
      {"economy-reward-chips",
       [](AppDriver& driver) { return ShowReward(driver, "ShowChips", "ChipsReward"); }},
      {"economy-reward-theme",
       [](AppDriver& driver) { return ShowReward(driver, "ShowTheme", "ThemeReward"); }},
      {"economy-reward-jokers",
       [](AppDriver& driver) { return ShowReward(driver, "ShowJokers", "JokersReward"); }},
      {"economy-reward-special",
       [](AppDriver& driver) { return ShowReward(driver, "ShowSpecial", "SpecialOfferReward"); }},
      {"economy-reward-unlock",
       [](AppDriver& driver) { return ShowReward(driver, "ShowUnlock", "UnlockReward"); }},
      {"economy-reward-experience",
       [](AppDriver& driver) { return ShowReward(driver, "ShowXp", "ExperienceReward"); }},
  };
}

}  // namespace Testing
