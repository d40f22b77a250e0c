#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "core/storage_manager.h"
#include "core/system_info.h"
#include "economy/currency_manager.h"
#include "economy/store/store_pages.h"
#include "journeys/journey_fixture.h"
#include "platform/scene/text.h"
#include "platform/storage/preference_store.h"
#include "rules/game_enums.h"

namespace Journeys {
namespace {

using Tallowen::UnlockType;

// In the packaged catalogue.
constexpr std::int64_t kTinyCoins = 1000;   // "iap.coins.tiny"
constexpr std::int64_t kSmallCoins = 2750;  // "iap.coins.small"

class StoreJourneyTest : public JourneyTest {
 public:
  StoreJourneyTest() = default;
  explicit StoreJourneyTest(Testing::AppDriver::Options options)
      : JourneyTest(std::move(options)) {}

 protected:
  void SetUp() override {
    StartProgram();
    ASSERT_TRUE(TapAndSettle("SkipButton"));
  }

  // From the main menu's header to the coin page.
  bool OpenCoinStore() { return TapAndSettle("Coins") && app_.Find("CurrencyStoreDialog"); }

  // From the coin page to the chip page by its tab.
  bool OpenChipStore() {
    return OpenCoinStore() && TapAndSettle("ChipsTab") && app_.Find("ChipsStoreDialog");
  }

  bool SheetShown() { return app_.Find("SandboxPurchaseSheet") != nullptr; }
};

TEST_F(StoreJourneyTest, BuyingCoinsPaysThePackOnceAndClosesTheStoreAfterTheReward) {
  const std::int64_t before = CurrencyManager::CurrentBalance();
  ASSERT_TRUE(OpenCoinStore());
  ASSERT_TRUE(TapAndSettle("iap.coins.tiny"));
  ASSERT_TRUE(SheetShown());
  EXPECT_TRUE(app_.Shows("Test purchase: no money is charged"));
  // A second tap on the page, under the sheet, starts nothing.
  EXPECT_FALSE(TapShown("iap.coins.small"));
  ASSERT_TRUE(TapAndSettle("BuyButton"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), before + kTinyCoins);
  EXPECT_TRUE(app_.Shows("Coins Purchased: 1000"));
  ASSERT_NE(app_.Find("StoreConfirmationAlert"), nullptr);
  app_.Advance(1.0);  // the continue button shows after a second
  ASSERT_TRUE(TapAndSettle("Continue", 1.5));
  EXPECT_EQ(app_.Find("StoreManager"), nullptr);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), before + kTinyCoins);
  EXPECT_TRUE(StorageManager::LocalFlag("PAID_USER"));
}

// Leaving the joker page without buying is logged as such; a purchase there is logged as bought.
TEST_F(StoreJourneyTest, LeavingTheJokerPageIsLoggedAsDismissed) {
  CurrencyManager::SetJokerUnlocked(true);
  auto logged = [this](const char* result) {
    std::ifstream log(app_.DataFolder() / "analytics.jsonl");
    int count = 0;
    for (std::string line; std::getline(log, line);) {
      count += line.find("\"Store_Jokers\"") != std::string::npos &&
               line.find(result) != std::string::npos;
    }
    return count;
  };
  ASSERT_TRUE(OpenCoinStore() && TapAndSettle("JokersTab"));
  ASSERT_NE(app_.Find("PowerupStoreDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("CoinsTab"));
  EXPECT_EQ(logged("\"Dismissed\""), 1);
  ASSERT_TRUE(TapAndSettle("JokersTab") && TapAndSettle("Close"));
  EXPECT_EQ(app_.Find("StoreManager"), nullptr);
  EXPECT_EQ(logged("\"Dismissed\""), 2);
}

// The chip page's video cannot be cut short; once it has run, its chips are paid once and shown,
// and the store closes after the reward.
TEST_F(StoreJourneyTest, AWatchedVideoOnTheChipPagePaysItsChipsOnce) {
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  ASSERT_TRUE(OpenChipStore());
  ASSERT_TRUE(TapAndSettle("VideoMenuCard", 0.5));
  ASSERT_TRUE(app_.Find("AdPlaceholder"));
  // Under the video the page's cards take no tap.
  EXPECT_FALSE(TapShown("iap.chips.tiny"));
  EXPECT_FALSE(TapShown("VideoMenuCard"));
  app_.Advance(3.0);
  EXPECT_TRUE(app_.Find("AdPlaceholder"));
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips);
  for (int frames = 0; frames < 30 && app_.Find("AdPlaceholder"); ++frames) app_.Advance(0.1);
  ASSERT_FALSE(app_.Find("AdPlaceholder"));
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + ChipsStoreDialog::kVideoChips);
  app_.Advance(0.5);  // the reward pop-up slides in
  ASSERT_TRUE(app_.Find("ChipsReward"));
  EXPECT_FALSE(SheetShown());
  app_.Advance(1.0);  // the continue button shows after a second
  ASSERT_TRUE(TapAndSettle("Continue", 1.5));
  EXPECT_EQ(app_.Find("StoreManager"), nullptr);
  app_.Advance(6.0);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + ChipsStoreDialog::kVideoChips);
}

// With the ads turned off by the remote weights there is no video: the chip page says so, pays
// nothing, and works on once the notice is closed.
TEST_F(StoreJourneyTest, WithNoVideoReadyTheChipPageSaysSoAndPaysNothing) {
  app_.App().Store().SetString("ConfigManager.AdvertisingConfig", R"({"appLovin": -1})");
  RestartProgram();
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  ASSERT_TRUE(OpenChipStore());
  ASSERT_TRUE(TapAndSettle("VideoMenuCard", 0.6));
  ASSERT_TRUE(app_.Find("NoVideosAlert"));
  EXPECT_FALSE(app_.Find("AdPlaceholder"));
  EXPECT_TRUE(app_.Shows("No videos"));
  ASSERT_TRUE(TapShown("ContinueButton"));
  app_.Advance(1.0);
  EXPECT_FALSE(app_.Find("NoVideosAlert"));
  app_.Advance(6.0);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips);
  ASSERT_TRUE(app_.Find("ChipsStoreDialog"));
  ASSERT_TRUE(TapAndSettle("iap.chips.tiny"));
  EXPECT_TRUE(SheetShown());
}

TEST_F(StoreJourneyTest, CancellingOnTheSheetChangesNothing) {
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  ASSERT_TRUE(OpenCoinStore());
  ASSERT_TRUE(TapAndSettle("iap.coins.jumbo"));
  ASSERT_TRUE(TapAndSettle("CancelButton"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins);
  EXPECT_FALSE(StorageManager::LocalFlag("PAID_USER"));
  // The overlay is gone and the page works again.
  EXPECT_EQ(app_.Find("PurchaseStatusAlert/Background"), nullptr);
  ASSERT_TRUE(TapAndSettle("iap.coins.tiny"));
  EXPECT_TRUE(SheetShown());
}

TEST_F(StoreJourneyTest, APurchaseInterruptedByARestartIsGrantedOnceAtTheNextStart) {
  const std::int64_t before = CurrencyManager::CurrentBalance();
  ASSERT_TRUE(OpenCoinStore());
  ASSERT_TRUE(TapAndSettle("iap.coins.tiny", 0));
  // Charged by the store; the game ends before the purchase reaches it.
  ASSERT_TRUE(TapShown("BuyButton"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), before);
  RestartProgram();
  app_.Advance(1.0);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), before + kTinyCoins);
  RestartProgram();
  app_.Advance(1.0);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), before + kTinyCoins);
}

TEST_F(StoreJourneyTest, AModeUnlockedFromItsLockedCardIsPlayed) {
  CurrencyManager::AddCurrency(5000, false);
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  const int price = CurrencyManager::CostForPurchase(UnlockType::Partnership).value();
  ASSERT_TRUE(TapMenuCard("PartnershipLocked"));
  ASSERT_NE(app_.Find("UnlockStoreDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("BuyNow"));
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Partnership));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins - price);
  ASSERT_TRUE(TapAndSettle("Continue", 1.5));
  EXPECT_EQ(app_.Find("StoreManager"), nullptr);
  ASSERT_TRUE(StartGame(Tallowen::GameMode::Partnership, Tallowen::Difficulty::Easy));
  ASSERT_NE(Board(), nullptr);
  EXPECT_EQ(Board()->Config().variant, Tallowen::GameMode::Partnership);
}

TEST_F(StoreJourneyTest, AnUnlockTheCoinsDoNotCoverLeadsToTheCoinPage) {
  CurrencyManager::SetCurrency(10);
  ASSERT_TRUE(TapMenuCard("PersianLocked"));
  ASSERT_TRUE(TapAndSettle("BuyNow"));
  EXPECT_FALSE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Persian));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 10);
  EXPECT_NE(app_.Find("CurrencyStoreDialog"), nullptr);
  // Back returns to the unlock page of the same mode.
  ASSERT_TRUE(TapAndSettle("BackButton"));
  EXPECT_NE(app_.Find("UnlockStoreDialog"), nullptr);
}

// The special offer's whole life on the virtual clock, for a player who has bought a mode: two
// days after the coins open it comes with its page, then stands as a card on the carousel;
// bought through the sheet it pays its rewards once and ends. The next one comes a week later
// and, left alone, ends two days on and is offered no more.
TEST_F(StoreJourneyTest, TheSpecialOfferComesIsBoughtAndTheNextEndsOnTheClock) {
  constexpr std::int64_t kDay = std::int64_t{24} * 3600;
  CurrencyManager::SetCurrencyUnlocked(true);
  CurrencyManager::AddCurrency(CurrencyManager::CostForPurchase(UnlockType::ThreePlayers).value(),
                               false);
  ASSERT_TRUE(CurrencyManager::UnlockPurchase(UnlockType::ThreePlayers, false));
  RestartProgram();  // the first look at the schedule sets the offer two days ahead
  EXPECT_EQ(app_.Find("SpecialOfferDialog"), nullptr);
  app_.Clock().Advance(2 * kDay + 60);
  RestartProgram();
  app_.Advance(1.0);
  ASSERT_NE(app_.Find("SpecialOfferDialog"), nullptr);
  EXPECT_TRUE(app_.Shows("75%\nOFF"));
  Engine::Node* left = app_.Find("TimeLeft");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->GetComponent<Engine::Text>()->GetText().substr(0, 11), "Ends in 47:");
  ASSERT_TRUE(TapAndSettle("Close"));
  ASSERT_EQ(app_.Find("StoreManager"), nullptr);

  // Its card opens the page again, and the page buys it.
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  const std::int64_t jokers = CurrencyManager::CurrentJokerBalance();
  const UnlockType mode = CurrencyManager::GetSpecialOfferUnlock();
  ASSERT_FALSE(CurrencyManager::IsPurchaseUnlocked(mode));
  // Its card says what it pays and what it costs as the store does.
  EXPECT_TRUE(app_.Shows("4,000 coins, 5 jokers, a new mode"));
  EXPECT_TRUE(app_.Shows("all for $3.99"));
  ASSERT_TRUE(TapMenuCard("SpecialOfferMenuCard"));
  ASSERT_NE(app_.Find("SpecialOfferDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("BuyOffer"));
  ASSERT_TRUE(SheetShown());
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins);
  ASSERT_TRUE(TapAndSettle("BuyButton"));
  EXPECT_TRUE(app_.Shows("Special Offer Purchased!"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 4000);
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), jokers + 5);
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(mode));
  EXPECT_FALSE(CurrencyManager::IsSpecialOfferAvailable());
  app_.Advance(1.0);
  ASSERT_TRUE(TapAndSettle("Continue", 1.5));
  EXPECT_EQ(app_.Find("StoreManager"), nullptr);
  EXPECT_EQ(app_.Find("SpecialOfferMenuCard"), nullptr);
  RestartProgram();
  app_.Advance(1.0);
  EXPECT_EQ(app_.Find("SpecialOfferDialog"), nullptr);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 4000);

  // A week later the next offer; nobody buys it, and when its two days are up it is gone.
  app_.Clock().Advance(7 * kDay + 60);
  RestartProgram();
  app_.Advance(1.0);
  ASSERT_NE(app_.Find("SpecialOfferDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("Close"));
  ASSERT_NE(app_.Find("SpecialOfferMenuCard"), nullptr);
  app_.Clock().Advance(2 * kDay);
  app_.Advance(0.5);
  EXPECT_FALSE(CurrencyManager::IsSpecialOfferAvailable());
  EXPECT_EQ(app_.Find("SpecialOfferMenuCard"), nullptr);
  RestartProgram();
  app_.Advance(1.0);
  EXPECT_EQ(app_.Find("SpecialOfferDialog"), nullptr);
  EXPECT_EQ(app_.Find("SpecialOfferMenuCard"), nullptr);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 4000);
}

// Coins bought through the sheet pay for a mode that they did not cover, and the mode is played.
TEST_F(StoreJourneyTest, CoinsBoughtOnTheSheetUnlockAModeThatIsThenPlayed) {
  const int price = CurrencyManager::CostForPurchase(UnlockType::Speed).value();
  ASSERT_LT(price, kSmallCoins);
  CurrencyManager::SetCurrency(price - 1);
  ASSERT_TRUE(TapMenuCard("SpeedLocked"));
  ASSERT_TRUE(TapAndSettle("BuyNow"));
  ASSERT_NE(app_.Find("CurrencyStoreDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("iap.coins.small"));
  ASSERT_TRUE(TapAndSettle("BuyButton"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), price - 1 + kSmallCoins);
  app_.Advance(1.0);
  // The reward closed, the store leads back to the mode's page.
  ASSERT_TRUE(TapAndSettle("Continue", 1.5));
  ASSERT_NE(app_.Find("UnlockStoreDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("BuyNow"));
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Speed));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), kSmallCoins - 1);
  app_.Advance(1.0);
  ASSERT_TRUE(TapAndSettle("Continue", 1.5));
  EXPECT_EQ(app_.Find("StoreManager"), nullptr);
  ASSERT_TRUE(StartGame(Tallowen::GameMode::Speed, Tallowen::Difficulty::Easy));
  ASSERT_NE(Board(), nullptr);
  EXPECT_EQ(Board()->Config().variant, Tallowen::GameMode::Speed);
}

// On a Samsung device purchases go through the Galaxy plugin's sheet: a cancel there changes
// nothing and leaves the store working; a purchase after it pays once.
class GalaxyStoreJourneyTest : public StoreJourneyTest {
 public:
  GalaxyStoreJourneyTest() : StoreJourneyTest(Galaxy()) {}

  static Testing::AppDriver::Options Galaxy() {
    Testing::AppDriver::Options options = WholeProgram();
    options.platform = SystemInfoManager::PlatformType::Samsung;
    return options;
  }
};

TEST_F(GalaxyStoreJourneyTest, ACancelOnTheSheetChangesNothingAndTheStoreWorksOn) {
  ASSERT_EQ(SystemInfoManager::Platform(), SystemInfoManager::PlatformType::Samsung);
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  ASSERT_TRUE(OpenCoinStore());
  ASSERT_TRUE(TapAndSettle("iap.coins.tiny"));
  ASSERT_TRUE(SheetShown());
  ASSERT_TRUE(TapAndSettle("CancelButton"));
  EXPECT_FALSE(SheetShown());
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins);
  EXPECT_FALSE(StorageManager::LocalFlag("PAID_USER"));
  EXPECT_EQ(app_.Find("PurchaseStatusAlert/Background"), nullptr);
  EXPECT_EQ(app_.Find("StoreConfirmationAlert"), nullptr);
  RestartProgram();
  app_.Advance(1.0);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins);

  ASSERT_TRUE(OpenCoinStore());
  ASSERT_TRUE(TapAndSettle("iap.coins.tiny"));
  ASSERT_TRUE(TapAndSettle("BuyButton"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + kTinyCoins);
  EXPECT_TRUE(app_.Shows("Coins Purchased: 1000"));
  RestartProgram();
  app_.Advance(1.0);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + kTinyCoins);
}

}  // namespace
}  // namespace Journeys
