/*
 * Drives the store dialog through taps on a fake scene and checks balances, unlocks, settings and
 * the pages shown. Packs sold for money go from a tap through the purchaser to a scripted store,
 * which records the product id and stays silent until the test calls its listener. Themes, jokers
 * and unlocks are paid for from the in-game balances and need no such answer. Scene time moves
 * with the driver, while an offer is made to run out through the application's own clock, so tests
 * about offers advance both.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/settings_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/reward_fixture.h"
#include "economy/rewards/store_confirmation_alert.h"
#include "economy/store/purchase_status_alert.h"
#include "economy/store/store_cards.h"
#include "economy/store/store_manager.h"
#include "economy/store/store_pages.h"
#include "economy/store/store_purchaser.h"
#include "economy/store/theme_purchase_alert.h"
#include "economy/store/theme_store_dialog.h"
#include "economy/store_catalogue.h"
#include "economy/theme_manager.h"
#include "platform/scene/image.h"
#include "platform/scene/scroll_rect.h"
#include "platform/services/app_store.h"

namespace Tallowen {
namespace {

using Engine::AppStore;

// A store that gives no answer of its own. A purchase stays pending until the test calls
// processPurchase or purchaseFailed on the listener, which lets a test act between the request and
// its result.
class ScriptedAppStore final : public AppStore {
 public:
  // The product list is dropped, so what the dialog offers cannot depend on it here. The listener
  // is kept because it is the test's way to reply.
  void Initialize(std::vector<Product>, Listener given) override { listener = std::move(given); }
  // Records the request and nothing more. An empty list therefore proves that no purchase was
  // started.
  void InitiatePurchase(const std::string& productId) override { initiated.push_back(productId); }
  void ConfirmPendingPurchase(const Engine::StorePurchase&) override {}
  void Poll() override {}
  Listener listener;
  std::vector<std::string> initiated;
};

// The store dialog over the whole application, buying through a store the test answers. The
// purchaser over it comes before the application, whose own then stays inert.
class StoreDialogTest : public Engine::Testing::SceneTest {
 protected:
  // The constructor's body runs after the members are built, so the listener has to be in place by
  // then. Reporting the store as initialized here means each test starts with a store that is
  // ready.
  StoreDialogTest() { store_.listener.initialized({}); }

  bool Shown(const Engine::Node* node) const { return node && driver.IsShown(*node); }

  // Opens a store whose closing is counted in closed_, and waits until it has settled. A test that
  // opens several stores closes or destroys the earlier one first, so that lookups by name meet a
  // single store.
  StoreManager& Open(StorePageType page) {
    StoreManager& store = PresentStore(canvas, page, [this] { ++closed_; });
    Settle();
    return store;
  }
  void Settle(double seconds = 0.5) { driver.Advance(seconds); }
  // Taps a node by name and runs one frame, so the effects of the tap can be checked at once. A
  // missing or hidden node gives false, as does a tap that the driver reports as not reaching it.
  // Tests that must act before the next frame call driver.Tap themselves.
  bool Tap(std::string_view name) {
    Engine::Node* node = driver.FindByName(name);
    if (node == nullptr || !driver.IsShown(*node)) return false;
    const bool reached = driver.Tap(*node);
    driver.Frame();
    return reached;
  }
  // The names come back in the order of this list, not in their order on screen, so comparing the
  // result checks which tabs are shown and not where they stand.
  std::vector<std::string> TabsShown() const {
    std::vector<std::string> shown;
    for (const char* tab :
         {"CoinsTab", "ChipsTab", "ThemesTab", "JokersTab", "SpecialTab", "UnlocksTab"}) {
      if (Shown(driver.FindByName(tab))) shown.emplace_back(tab);
    }
    return shown;
  }
  bool BackShown() const { return Shown(driver.FindByName("BackButton")); }
  // A part of the named node: "Selected" of a theme's card.
  Engine::Node* PartOf(std::string_view name, std::string_view part) const {
    Engine::Node* node = driver.FindByName(name);
    return node != nullptr ? node->Find(part) : nullptr;
  }
  // True for a shown node that itself carries an interactable button. A missing node also gives
  // false, so a negative check alone does not prove that the node exists.
  bool Tappable(std::string_view name) const {
    Engine::Node* node = driver.FindByName(name);
    auto* button = node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
    return button != nullptr && button->IsInteractable() && driver.IsShown(*node);
  }

  Engine::Node& canvas = MakeCanvas();
  // Members are built in the order declared and destroyed in reverse. The scripted store comes
  // first because the purchaser takes its address, and it outlives the purchaser.
  ScriptedAppStore store_;
  StorePurchaser purchaser_{SystemInfoManager::PlatformType::Windows, &store_, nullptr};
  TestApplication app;
  // Adds up over the whole test, so a second store that closes brings it to 2. Stores presented
  // without going through Open are not counted.
  int closed_ = 0;
};

TEST_F(StoreDialogTest, TheHistoryLeadsBackAsThePageOpenedFirstSays) {
  Open(StorePageType::Coins);
  EXPECT_FALSE(BackShown());
  EXPECT_EQ(TabsShown(), (std::vector<std::string>{"CoinsTab", "ChipsTab", "ThemesTab"}));
  ASSERT_TRUE(Tap("ChipsTab"));
  EXPECT_FALSE(BackShown());  // the tabs of a coin store keep no history
  // The unlocks happen while the store is open, and the Jokers tab is expected after the next tab
  // is tapped, without reopening the store.
  CurrencyManager::SetCurrencyUnlocked(true);
  CurrencyManager::SetJokerUnlocked(true);
  ASSERT_TRUE(Tap("CoinsTab"));
  EXPECT_EQ(TabsShown(),
            (std::vector<std::string>{"CoinsTab", "ChipsTab", "ThemesTab", "JokersTab"}));
}

// A theme store starts with category tabs in place of the currency tabs. Jokers are unlocked, yet
// the coin page reached from here is expected without a Jokers tab, unlike the coin store above,
// where currency is unlocked as well.
TEST_F(StoreDialogTest, AStoreOpenedOnThemesLeadsBackToThem) {
  CurrencyManager::SetJokerUnlocked(true);
  Open(StorePageType::Themes);
  EXPECT_EQ(TabsShown(), std::vector<std::string>{});
  EXPECT_FALSE(BackShown());
  for (const char* category : {"SeasonsTab", "HolidaysTab", "GamesTab", "UniqueTab"}) {
    EXPECT_TRUE(Shown(driver.FindByName(category))) << category;
  }
  // The plus sign is found by its path under the coin button and tapped through the driver, since
  // the Tap helper looks nodes up by a bare name.
  Engine::Node* plus = PartOf("CoinsButton", "Plus");
  ASSERT_TRUE(plus != nullptr && driver.Tap(*plus));
  driver.Frame();
  EXPECT_NE(driver.FindByName("CurrencyStoreDialog"), nullptr);
  EXPECT_TRUE(BackShown());
  EXPECT_EQ(TabsShown(), (std::vector<std::string>{"CoinsTab", "ChipsTab", "ThemesTab"}));
  EXPECT_FALSE(Shown(driver.FindByName("GamesTab")));
  ASSERT_TRUE(Tap("BackButton"));
  EXPECT_NE(driver.FindByName("ThemeStoreDialog"), nullptr);
}

// The packaged table: Tallowen and Casino Night are games, four seasons follow.
TEST_F(StoreDialogTest, TheThemePageShowsTheStoredCategoryInTheTablesOrder) {
  Open(StorePageType::Themes);
  // Looks the page up afresh on each call, so it can be used again after the category changes.
  // Unless exactly one theme page exists it returns an empty list, which then fails the
  // comparison.
  auto cards = [this] {
    std::vector<std::string> ids;
    std::vector<float> xs;
    auto pages = runtime.FindAll<ThemeStoreDialog>();
    if (pages.size() != 1) return ids;
    for (const auto& card : pages.front()->ThemeCards()) {
      ids.push_back(card.Get()->ThemeId());
      xs.push_back(card.Get()->GetNode().AnchoredPosition().x);
    }
    // Neighbouring cards stand exactly 460 apart, so this checks the order on screen as well as
    // the order in the list.
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], 460);
    return ids;
  };
  EXPECT_EQ(cards(), (std::vector<std::string>{"Tallowen", "CasinoTheme"}));
  // The theme in use takes no tap; the others show their price.
  EXPECT_TRUE(Shown(PartOf("Tallowen", "Selected")));
  EXPECT_FALSE(Tappable("Tallowen"));
  EXPECT_TRUE(Tappable("CasinoTheme"));
  ASSERT_NE(PartOf("CasinoTheme", "Cost/Amount"), nullptr);
  EXPECT_EQ(PartOf("CasinoTheme", "Cost/Amount")->GetComponent<Engine::Text>()->GetText(), "6,000");
  ASSERT_TRUE(Tap("SeasonsTab"));
  Settle();
  // The tapped category is written to the settings as well as shown.
  EXPECT_EQ(SettingsAccessLayer::GetThemeCategory(), ThemeCategory::Seasons);
  EXPECT_EQ(cards(),
            (std::vector<std::string>{"WinterTheme", "SpringTheme", "SummerTheme", "FallTheme"}));
}

TEST_F(StoreDialogTest, AThemeIsBoughtOnceSelectedAndRewardedAndAnOwnedOneIsChosenByATap) {
  const int cost = ThemeManager::GetConfigurationForTheme("WinterTheme")->cost;
  // The 100 left over makes the sum easy to follow: one payment takes cost + 100 down to 100.
  CurrencyManager::SetCurrency(cost + 100);
  StoreManager& store = Open(StorePageType::Themes);
  ASSERT_TRUE(Tap("SeasonsTab"));
  Settle();
  ASSERT_TRUE(Tap("WinterTheme"));
  ASSERT_TRUE(store.ThemeAlert()->Showing());
  EXPECT_EQ(store.ThemeAlert()->SelectedThemeId(), "WinterTheme");
  // Two taps on Buy before the alert has gone pay once.
  store.ThemeAlert()->ConfirmPurchase();
  // Both calls go straight to the alert with no frame between them, so the second arrives before
  // the alert can leave the scene. One confirmation pop-up is expected, just as there is one
  // charge.
  store.ThemeAlert()->ConfirmPurchase();
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 100);
  EXPECT_TRUE(CurrencyManager::IsThemeUnlocked("WinterTheme"));
  EXPECT_EQ(SettingsAccessLayer::GetTheme(), "WinterTheme");
  EXPECT_EQ(runtime.FindAll<StoreConfirmationAlert>().size(), 1U);
  Settle(1.5);
  ASSERT_TRUE(Tap("Continue"));
  Settle(1.5);
  EXPECT_EQ(closed_, 1);

  // Owned: a tap selects it and the store goes.
  SettingsAccessLayer::UpdateTheme("Tallowen");
  // The theme was set back first, so that the tap below has a change to make. Ownership is kept
  // apart from the selection and survives that reset.
  Open(StorePageType::Themes);
  ASSERT_TRUE(Tap("SeasonsTab"));
  Settle();
  EXPECT_TRUE(Shown(PartOf("WinterTheme", "Owned")));
  ASSERT_TRUE(Tap("WinterTheme"));
  Settle(1.5);
  EXPECT_EQ(SettingsAccessLayer::GetTheme(), "WinterTheme");
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 100);
  EXPECT_EQ(closed_, 2);
}

TEST_F(StoreDialogTest, AThemeTheBalanceDoesNotCoverOpensThatCurrencysPageAndBuysNothing) {
  struct Case {
    const char* tab;
    const char* theme;
    const char* page;
  };
  // The two themes cost different currencies, and the page that opens shows which one fell short:
  // chips for OceanTheme, coins for HalloweenTheme. Both balances are set to 10, so a charge to
  // either would show.
  for (const auto& c : {Case{"UniqueTab", "OceanTheme", "ChipsStoreDialog"},
                        Case{"HolidaysTab", "HalloweenTheme", "CurrencyStoreDialog"}}) {
    CurrencyManager::SetChips(10);
    CurrencyManager::SetCurrency(10);
    StoreManager& store = Open(StorePageType::Themes);
    ASSERT_TRUE(Tap(c.tab));
    Settle();
    ASSERT_TRUE(Tap(c.theme));
    ASSERT_TRUE(Tap("ConfirmPurchase"));
    Settle();
    EXPECT_NE(driver.FindByName(c.page), nullptr) << c.theme;
    EXPECT_FALSE(store.ThemeAlert()->Showing());
    EXPECT_FALSE(CurrencyManager::IsThemeUnlocked(c.theme));
    EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 10);
    EXPECT_EQ(CurrencyManager::CurrentBalance(), 10);
    EXPECT_EQ(SettingsAccessLayer::GetTheme(), "Tallowen");
    // Removes this round's store, so that the next round's lookups cannot find its nodes.
    store.GetNode().Destroy();
    driver.Frame();
  }
}

TEST_F(StoreDialogTest, TheUnlockPageStaysTheWayBack) {
  // None presents the store without choosing a page. The unlock page needs to know which unlock it
  // sells, so it is loaded by its own call.
  StoreManager& store = PresentStore(canvas, StorePageType::None);
  store.LoadUnlockStore(UnlockType::Persian);
  Settle();
  EXPECT_EQ(TabsShown(), (std::vector<std::string>{"CoinsTab", "UnlocksTab"}));
  EXPECT_TRUE(Shown(driver.FindByName("CoinsButton/Plus")) || driver.FindByName("Plus"));
  // The price in plain digits, beside the coin.
  EXPECT_EQ(driver.FindByName("Cost")->GetComponent<Engine::Text>()->GetText(),
            std::to_string(*CurrencyManager::CostForPurchase(UnlockType::Persian)));
  // The second round shows that going back does not use up the history: the unlock page can be
  // left and reached again, still for the same unlock.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Tap("CoinsTab"));
    EXPECT_TRUE(BackShown());
    EXPECT_NE(driver.FindByName("CurrencyStoreDialog"), nullptr);
    ASSERT_TRUE(Tap("BackButton"));
    Engine::Node* page = driver.FindByName("UnlockStoreDialog");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetComponent<UnlockStoreDialog>()->Type(), UnlockType::Persian);
  }
}

// The page starts the chosen offer; its discount follows the pack.
TEST_F(StoreDialogTest, TheOfferPageStartsTheOfferAndShowsItsDiscount) {
  CurrencyManager::SetCurrencyUnlocked(true);
  for (auto [offer, discount] : {std::pair{"iap.special.small", "75%\nOFF"},
                                 {"iap.special.large", "60%\nOFF"},
                                 {"iap.special.initial", "Best\nvalue"}}) {
    // The offer's id is written after this call and right before the page opens, so the page finds
    // the offer chosen by the test.
    CurrencyManager::ScheduleNextOffer();
    StorageManager::SetLocalValue("CurrencyManager.CurrentOffer", offer);
    StoreManager& store = Open(StorePageType::Special);
    // Nothing in this test starts the countdown directly, so an available offer here comes from
    // opening the page.
    EXPECT_TRUE(CurrencyManager::IsSpecialOfferAvailable()) << offer;
    Engine::Node* label = driver.FindByName("Percentage");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->GetText(), discount);
    store.GetNode().Destroy();
    driver.Frame();
  }
}

TEST_F(StoreDialogTest, APackMissingFromTheCatalogueIsNotOffered) {
  // This is a reference to the shared catalogue, so erasing from it changes what the dialog reads.
  // It has to happen before the page opens and builds its cards.
  std::vector<InAppPurchase>& products = StoreCatalogue::Shared()->Products();
  std::erase_if(products, [](const InAppPurchase& entry) { return entry.id == "iap.coins.small"; });
  Open(StorePageType::Coins);
  EXPECT_EQ(driver.FindByName("iap.coins.small"), nullptr);
  for (const char* offered :
       {"iap.coins.jumbo", "iap.coins.large", "iap.coins.medium", "iap.coins.tiny"}) {
    EXPECT_TRUE(Shown(driver.FindByName(offered))) << offered;
  }
}

// Each pack shows its own picture, by its place in the page's list, and a joker's price is the
// plain number of coins.
TEST_F(StoreDialogTest, EveryPackHasItsOwnPicture) {
  // Returns the sprite path of a card's picture, or an empty string if the card, its picture or
  // the image component is missing.
  auto picture = [this](std::string_view card) {
    Engine::Node* node = driver.FindByName(card);
    Engine::Node* art = node != nullptr ? node->FindDescendant("Picture") : nullptr;
    auto* image = art != nullptr ? art->GetComponent<Engine::Image>() : nullptr;
    return image != nullptr ? image->GetSprite().path : std::string();
  };
  StoreManager& store = Open(StorePageType::Coins);
  // Built without a scene, just to read the sprite list that a card has by default. Pack number i
  // in iapIds must show sprite number i.
  const CoinMenuCard probe;
  std::set<std::string> seen;
  for (std::size_t index = 0; index < CurrencyStoreDialog::iapIds.size(); ++index) {
    EXPECT_EQ(picture(CurrencyStoreDialog::iapIds[index]), probe.coinSprites[index]);
    seen.insert(picture(CurrencyStoreDialog::iapIds[index]));
  }
  // The loop alone would pass if the sprite list named one picture twice. The set drops
  // duplicates, so its size falls short in that case.
  EXPECT_EQ(seen.size(), CurrencyStoreDialog::iapIds.size());
  store.GetNode().Destroy();
  driver.Frame();

  CurrencyManager::SetJokerUnlocked(true);
  Open(StorePageType::Jokers);
  const PowerupMenuCard jokers;
  EXPECT_EQ(picture("JokerPack5"), jokers.iconSprites[0]);
  EXPECT_EQ(picture("JokerPack10"), jokers.iconSprites[1]);
  EXPECT_EQ(picture("JokerPack20"), jokers.iconSprites[2]);
  Engine::Node* price = driver.FindByName("JokerPack10")->FindDescendant("Price");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->GetComponent<Engine::Text>()->GetText(),
            std::to_string(*CurrencyManager::CostForPurchase(UnlockType::JokerPack2)));
}

// The purchase moves in steps: the tap shows the overlay, the wait lets the request reach the
// store, and the test's answer brings the coins and the reward pop-up. Continue then closes the
// store.
TEST_F(StoreDialogTest, APackBoughtShowsProgressThenItsRewardAndThenTheStoreCloses) {
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  StoreManager& store = Open(StorePageType::Coins);
  ASSERT_TRUE(Tap("iap.coins.tiny"));
  EXPECT_TRUE(store.Overlay()->Showing());
  // Every card waits, and a second tap reaches nothing.
  EXPECT_FALSE(Tap("iap.coins.small"));
  Settle();
  ASSERT_EQ(store_.initiated, std::vector<std::string>{"iap.coins.tiny"});
  // Plays the store's answer by hand, with a transaction id and the product. This pack is worth
  // 1000 coins.
  store_.listener.processPurchase({"t1", "iap.coins.tiny"});
  driver.Frame();
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 1000);
  EXPECT_TRUE(Shown(driver.FindByName("StoreConfirmationAlert")));
  Settle(1.2);
  ASSERT_TRUE(Tap("Continue"));
  Settle(1.0);
  EXPECT_EQ(closed_, 1);
  // Checked again after closing, because dismissing the reward must not grant it a second time.
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 1000);
}

TEST_F(StoreDialogTest, AStoreErrorIsShownAndDismissed) {
  StoreManager& store = Open(StorePageType::Chips);
  ASSERT_TRUE(Tap("iap.chips.tiny"));
  Settle();
  store_.listener.purchaseFailed("iap.chips.tiny", AppStore::PurchaseFailure::PaymentDeclined);
  driver.Frame();
  EXPECT_TRUE(driver.FindByName("Failed") && Shown(driver.FindByName("Failed")));
  // The label is built from the name of the failure value, so renaming that value changes what the
  // player reads.
  EXPECT_EQ(store.Overlay()->errorLabel->GetText(), "Error: PaymentDeclined");
  ASSERT_TRUE(Tap("PurchaseDone"));
  Settle(1.0);
  EXPECT_EQ(closed_, 1);
}

TEST_F(StoreDialogTest, AnOfferThatEndsBeforeItsPurchaseStartsBuysNothing) {
  CurrencyManager::SetCurrencyUnlocked(true);
  StorageManager::SetLocalValue("CurrencyManager.CurrentOffer", "iap.special.initial");
  // Starts the offer stored just above, so the id has to be written first.
  CurrencyManager::StartSpecialOfferCountDown();
  StoreManager& store = Open(StorePageType::Coins);
  ASSERT_TRUE(Shown(driver.FindByName("SpecialOfferCard")));
  // The offer stands at the row's right end.
  driver.FindByName("Cards")->GetComponent<Engine::ScrollRect>()->SetHorizontalNormalizedPosition(
      1);
  // Runs a frame after the scroll, before the card is tapped at its new place.
  driver.Frame();
  // The offer ends in the frame between the tap and the purchase.
  ASSERT_TRUE(driver.Tap(*driver.FindByName("SpecialOfferCard")));
  // An offer lasts 48 hours, so 49 puts the clock past its end. The tap above goes through the
  // driver because the Tap helper would run a frame, and the purchase could then start before the
  // offer ended.
  app.Advance(std::chrono::hours(49));
  Settle();
  EXPECT_TRUE(store_.initiated.empty());
  EXPECT_FALSE(store.Overlay()->Showing());
  EXPECT_FALSE(Shown(driver.FindByName("SpecialOfferCard")));
}

// The offer page shows its time left until the offer ends; then it says so and sells nothing.
TEST_F(StoreDialogTest, AnOfferPageWhoseOfferEndsSaysSoAndSellsNothing) {
  CurrencyManager::SetCurrencyUnlocked(true);
  StorageManager::SetLocalValue("CurrencyManager.CurrentOffer", "iap.special.initial");
  Open(StorePageType::Special);
  Engine::Node* left = driver.FindByName("TimeLeft");
  ASSERT_TRUE(Shown(left));
  EXPECT_EQ(left->GetComponent<Engine::Text>()->GetText(), "Ends in 48:00:00");
  EXPECT_TRUE(Tappable("BuyOffer"));
  app.Advance(std::chrono::hours(49));
  // The page notices the end of the offer when a frame runs after the clock has moved.
  driver.Frame();
  EXPECT_FALSE(Shown(left));
  EXPECT_EQ(driver.FindByName("Price")->GetComponent<Engine::Text>()->GetText(),
            SpecialOfferDialog::kEndedText);
  EXPECT_FALSE(Tappable("BuyOffer"));
  EXPECT_FALSE(Tap("BuyOffer") && !store_.initiated.empty());
  Settle();
  EXPECT_TRUE(store_.initiated.empty());
}

TEST_F(StoreDialogTest, AStoreClosedDuringAPurchaseStillGetsItGrantedOnce) {
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  StoreManager& store = Open(StorePageType::Coins);
  ASSERT_TRUE(Tap("iap.coins.tiny"));
  Settle();
  // Destroys the dialog while the purchase is pending. The purchaser belongs to the fixture and
  // not to the dialog, so it is still there to take the answer.
  store.GetNode().Destroy();
  driver.Frame();
  store_.listener.processPurchase({"t1", "iap.coins.tiny"});
  // The same transaction id is delivered twice and must be credited once, giving coins + 1000 and
  // not coins + 2000.
  store_.listener.processPurchase({"t1", "iap.coins.tiny"});
  driver.Frame();
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 1000);
}

TEST_F(StoreDialogTest, AJokerPackIsBoughtWithCoinsOrLeadsToTheCoinPage) {
  const int price = *CurrencyManager::CostForPurchase(UnlockType::JokerPack2);
  // Exactly the price is the smallest balance that buys the pack, and it leaves 0. The second half
  // starts one coin lower and must buy nothing.
  CurrencyManager::SetCurrency(price);
  CurrencyManager::SetJokerBalance(0);
  Open(StorePageType::Jokers);
  ASSERT_TRUE(Tap("JokerPack10"));
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 10);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 0);
  Settle(1.2);
  ASSERT_TRUE(Tap("Continue"));
  Settle(1.0);
  EXPECT_EQ(closed_, 1);

  CurrencyManager::SetCurrency(price - 1);
  Open(StorePageType::Jokers);
  ASSERT_TRUE(Tap("JokerPack10"));
  // Still the 10 jokers from the first purchase, so the refused one added none.
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 10);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), price - 1);
  EXPECT_NE(driver.FindByName("CurrencyStoreDialog"), nullptr);
}

// Two taps in one frame buy a joker pack or an unlock once: one charge, one grant.
TEST_F(StoreDialogTest, ADoubleTapBuysOnce) {
  struct Case {
    const char* name;
    UnlockType bought;
    const char* button;
  };
  for (const Case& test : {Case{"joker pack", UnlockType::JokerPack1, "JokerPack5"},
                           Case{"unlock", UnlockType::Speed, "BuyNow"}}) {
    const std::int64_t price = *CurrencyManager::CostForPurchase(test.bought);
    // Three times the price leaves enough for a second charge, so a double purchase would show:
    // one charge leaves 2 * price, two would leave 1 * price.
    CurrencyManager::SetCurrency(3 * price);
    CurrencyManager::SetJokerBalance(0);
    StoreManager& store = PresentStore(canvas, StorePageType::None);
    if (test.bought == UnlockType::Speed) {
      store.LoadUnlockStore(UnlockType::Speed);
    } else {
      store.LoadStore(StorePageType::Jokers);
    }
    Settle();
    Engine::Node* button = driver.FindByName(test.button);
    ASSERT_NE(button, nullptr) << test.name;
    ASSERT_TRUE(driver.Tap(*button)) << test.name;
    // The reward pop-up that the first tap opens takes the second.
    driver.Tap(*button);
    driver.Frame();
    Settle();
    EXPECT_EQ(CurrencyManager::CurrentBalance(), 2 * price) << test.name;
    if (test.bought == UnlockType::JokerPack1) {
      EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 5) << test.name;
    }
    store.GetNode().Destroy();
    driver.Frame();
  }
}

}  // namespace
}  // namespace Tallowen
