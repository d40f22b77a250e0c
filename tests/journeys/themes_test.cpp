/*
 * Buys a theme through the store's pages and checks that its price leaves the balance once, that
 * it becomes the selected theme, and that the table draws its pictures after a restart. The
 * results are read both from the currency and settings classes and from the images on screen.
 */
#include <gtest/gtest.h>

#include "core/settings_access_layer.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "platform/scene/image.h"
#include "rules/game_enums.h"

namespace Journeys {
namespace {

constexpr int kHalloweenCost = 4000;  // in the packaged theme table

class ThemesJourneyTest : public JourneyTest {
 protected:
  void SetUp() override {
    StartProgram();
    ASSERT_TRUE(TapAndSettle("SkipButton"));
  }

  // How many pictures on screen show this resource.
  int Showing(std::string_view path) {
    int count = 0;
    for (Engine::Image* image : app_.Runtime().FindAll<Engine::Image>()) {
      // The path must match in full, and an image that exists but isn't shown is left out.
      if (image->GetSprite().path == path && app_.Input().IsShown(image->GetNode())) ++count;
    }
    return count;
  }
};

TEST_F(ThemesJourneyTest, ABoughtThemeIsPaidOnceAndShowsAtTheTableAfterARestart) {
  CurrencyManager::AddCurrency(5000, false);
  // Read after the top-up, so the price is the only difference expected later: 6000 here would
  // have to become 2000.
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  ASSERT_TRUE(TapAndSettle("ThemesButton"));
  ASSERT_NE(app_.Find("ThemeStoreDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("HolidaysTab"));
  ASSERT_TRUE(TapAndSettle("HalloweenTheme"));
  ASSERT_NE(app_.Find("ConfirmPurchase"), nullptr);
  // A double tap on Buy pays once.
  ASSERT_TRUE(TapShown("ConfirmPurchase"));
  EXPECT_FALSE(TapShown("ConfirmPurchase"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins - kHalloweenCost);
  EXPECT_TRUE(CurrencyManager::IsThemeUnlocked("HalloweenTheme"));
  EXPECT_EQ(Tallowen::SettingsAccessLayer::GetTheme(), "HalloweenTheme");
  app_.Advance(1.0);
  ASSERT_TRUE(TapAndSettle("Continue", 1.5));
  EXPECT_EQ(app_.Find("StoreManager"), nullptr);

  RestartProgram();
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins - kHalloweenCost);
  ASSERT_TRUE(StartGame(Tallowen::GameMode::Regular, Tallowen::Difficulty::Easy));
  EXPECT_EQ(Showing("Themes/Halloween/Backdrops/Background"), 1);
  // The other seat's hand and the stock are face down.
  EXPECT_GT(Showing("Themes/Halloween/CardBack"), 0);
  // A single visible card still drawn with the default back fails this, even when themed backs are
  // present too.
  EXPECT_EQ(Showing("Themes/Default/CardBack"), 0);
}

}  // namespace
}  // namespace Journeys
