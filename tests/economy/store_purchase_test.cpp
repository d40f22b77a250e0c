/*
 * Drives purchases from PurchaseManager::PurchaseItem through StorePurchaser to a fake store and
 * back, and checks the coins, the page's answer and what the store was told. The fakes keep the
 * callbacks they are given and a test calls them by hand, so a store's reply comes exactly when
 * the test wants it. Balances and flags sit behind static calls, which is why the fixture starts
 * an application and sets the coins to zero. The store has to be made ready before a purchase can
 * reach it. The catalogue tests at the end need neither store nor application.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/in_app_purchase.h"
#include "economy/store/purchase_manager.h"
#include "economy/store/store_purchaser.h"
#include "economy/store_catalogue.h"
#include "economy/test_application.h"
#include "platform/services/app_store.h"

namespace Tallowen {
namespace {

using Engine::AppStore;
using Engine::GalaxyStore;

// The cross-store service as a test drives it: it answers only when told.
class FakeAppStore final : public AppStore {
 public:
  // Nothing is called back from here. The kept listener is what Ready, Deliver and the tests speak
  // through, and until initialized is called on it the purchaser treats the store as unavailable.
  void Initialize(std::vector<Product> registered, Listener given) override {
    products = std::move(registered);
    listener = std::move(given);
  }
  // The purchase stays open after this, until a test calls processPurchase or purchaseFailed on
  // the listener.
  void InitiatePurchase(const std::string& productId) override { initiated.push_back(productId); }
  void ConfirmPendingPurchase(const Engine::StorePurchase&) override {}
  void Poll() override {}

  std::vector<Product> products;
  Listener listener;
  std::vector<std::string> initiated;
};

// The Galaxy plugin likewise; a consume records the coins at that moment.
class FakeGalaxyStore final : public GalaxyStore {
 public:
  void SetOperationMode(bool) override {}
  // The purchaser must have asked before GalaxyPurchaseTest::Ready answers, since calling an empty
  // std::function throws.
  void GetProductsDetails(const std::string&,
                          std::function<void(ProductsDetails)> answer) override {
    details = std::move(answer);
  }
  // One answer is held at a time: a second payment replaces the first one's callback, so a test
  // answers the first before it starts another.
  void StartPayment(const std::string& itemId, const std::string&,
                    std::function<void(PurchasedInfo)> answer) override {
    paid.push_back(itemId);
    payment = std::move(answer);
  }
  // The balance has to be read during the call. At the end of a test it would be the same whether
  // the grant came before the consume or after it.
  void ConsumePurchasedItems(const std::string& ids, std::function<void(ConsumedList)>) override {
    consumed.push_back({ids, CurrencyManager::CurrentBalance()});
  }
  void GetOwnedList(std::function<void(OwnedList)> answer) override { owned = std::move(answer); }
  void Poll() override {}

  std::function<void(ProductsDetails)> details;
  std::function<void(PurchasedInfo)> payment;
  std::function<void(OwnedList)> owned;
  std::vector<std::string> paid;
  struct Consumed {
    std::string ids;
    std::int64_t coinsThen;
  };
  std::vector<Consumed> consumed;
};

// What a page receives.
struct Answers {
  // Tells no answer from a refusal, which purchased cannot do because it starts as false, and
  // shows a second answer that would otherwise overwrite the first unseen.
  int count = 0;
  bool purchased = false;
  std::optional<std::string> error;
  // The handler captures this object's address, so the object must stay in place for as long as
  // the manager may still answer.
  PurchaseManager::Handler Handler() {
    return [this](bool bought, std::optional<std::string> text) {
      ++count;
      purchased = bought;
      error = std::move(text);
    };
  }
};

// What iap.coins.tiny and iap.coins.small grant. The catalogue holds the real amounts, so a change
// there needs the same change here.
constexpr std::int64_t kTinyCoins = 1000;
constexpr std::int64_t kSmallCoins = 2750;

// The purchaser over the fakes is made first, so the application's own stays inert and the
// application's purchase manager grants through this one.
class PurchaseTest : public testing::Test {
 protected:
  // One platform goes to both the purchaser and the application so that they agree on the store:
  // Samsung leads to the Galaxy fake, the default to the other.
  explicit PurchaseTest(
      SystemInfoManager::PlatformType platform = SystemInfoManager::PlatformType::Windows)
      : purchaser_(platform, &store_, &galaxy_), app_(platform) {
    // From zero, an expected balance is simply the sum of the grants, whatever a new application
    // starts with.
    CurrencyManager::SetCurrency(0);
  }

  void Ready() { store_.listener.initialized({}); }
  // Returns the purchaser's verdict: Complete lets the store finish the transaction, Pending
  // leaves it open to be delivered again.
  AppStore::PurchaseAnswer Deliver(std::string transaction, std::string product) {
    return store_.listener.processPurchase({std::move(transaction), std::move(product)});
  }

  // The order of these members matters. The purchaser is given the addresses of both fakes, so
  // they are built before it and destroyed after it.
  FakeAppStore store_;
  FakeGalaxyStore galaxy_;
  StorePurchaser purchaser_;
  TestApplication app_;
};

TEST_F(PurchaseTest, OnlyTheProductAskedForAnswersThePageAndOnlyOnce) {
  Ready();
  Answers page;
  PurchaseManager::PurchaseItem("iap.coins.tiny", "Test", "Purchase", page.Handler());
  ASSERT_EQ(store_.initiated, std::vector<std::string>{"iap.coins.tiny"});
  // An earlier run's purchase of another pack is granted, but answers no one.
  EXPECT_EQ(Deliver("old", "iap.coins.small"), AppStore::PurchaseAnswer::Complete);
  EXPECT_EQ(page.count, 0);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), kSmallCoins);
  EXPECT_EQ(Deliver("new", "iap.coins.tiny"), AppStore::PurchaseAnswer::Complete);
  EXPECT_EQ(page.count, 1);
  EXPECT_TRUE(page.purchased);
  // The same transaction delivered again is finished without paying twice, and answers nobody.
  EXPECT_EQ(Deliver("new", "iap.coins.tiny"), AppStore::PurchaseAnswer::Complete);
  EXPECT_EQ(page.count, 1);
  // 2750 + 1000 = 3750. Had the repeated transaction paid again, it would be 4750.
  EXPECT_EQ(CurrencyManager::CurrentBalance(), kSmallCoins + kTinyCoins);
}

TEST_F(PurchaseTest, AGrantThatCannotBeMadeWholeIsAnErrorAndStaysPending) {
  Ready();
  // Leaves room for 10 coins while the pack gives 1000. The grant is refused whole, not cut down
  // to the 10 that fit.
  CurrencyManager::SetCurrency(CurrencyManager::kMaxBalance - 10);
  Answers page;
  PurchaseManager::PurchaseItem("iap.coins.tiny", "Test", "Purchase", page.Handler());
  // Answering Complete here would close a paid transaction with nothing given for it.
  EXPECT_EQ(Deliver("t1", "iap.coins.tiny"), AppStore::PurchaseAnswer::Pending);
  EXPECT_EQ(page.count, 1);
  EXPECT_FALSE(page.purchased);
  EXPECT_EQ(page.error, "Balance Full");
  EXPECT_EQ(CurrencyManager::CurrentBalance(), CurrencyManager::kMaxBalance - 10);
  EXPECT_FALSE(StorageManager::LocalFlag(PurchaseManager::kPaidUserFlag));
  // Delivered again once there is room, it is granted then.
  CurrencyManager::SetCurrency(0);
  // This works only if the failed attempt did not record t1 as granted. Otherwise it would pass
  // for a repeat and be completed without coins.
  EXPECT_EQ(Deliver("t1", "iap.coins.tiny"), AppStore::PurchaseAnswer::Complete);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), kTinyCoins);
  EXPECT_TRUE(StorageManager::LocalFlag(PurchaseManager::kPaidUserFlag));
}

TEST_F(PurchaseTest, RequestsTheStoreCannotTakeAnswerAtOnce) {
  Answers unknown, early, second, cancelled;
  // The store is not ready yet either, so the error shows that the identifier is checked before
  // the store.
  PurchaseManager::PurchaseItem("iap.coins.none", "Test", "Purchase", unknown.Handler());
  EXPECT_EQ(unknown.error, "InvalidIdentifier");
  PurchaseManager::PurchaseItem("iap.coins.tiny", "Test", "Purchase", early.Handler());
  EXPECT_EQ(early.error, "StoreUnavailable");
  Ready();
  Answers first;
  PurchaseManager::PurchaseItem("iap.coins.tiny", "Test", "Purchase", first.Handler());
  // A double tap that reaches the manager starts no second purchase.
  PurchaseManager::PurchaseItem("iap.coins.tiny", "Test", "Purchase", second.Handler());
  EXPECT_EQ(second.error, "ExistingPurchasePending");
  // Of the four requests so far only the first one after Ready reached the store; the other three
  // were answered by the manager's side alone.
  EXPECT_EQ(store_.initiated.size(), 1u);
  // A failure also ends the pending purchase. Without that, the request for the small pack below
  // would get ExistingPurchasePending.
  store_.listener.purchaseFailed("iap.coins.tiny", AppStore::PurchaseFailure::UserCancelled);
  EXPECT_EQ(first.error, "Cancelled");
  PurchaseManager::PurchaseItem("iap.coins.small", "Test", "Purchase", cancelled.Handler());
  store_.listener.purchaseFailed("iap.coins.small", AppStore::PurchaseFailure::PaymentDeclined);
  EXPECT_EQ(cancelled.error, "PaymentDeclined");
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 0);
}

TEST_F(PurchaseTest, ProductsRegisterWithTheirStoresIdentifiers) {
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(store_.products.empty());
  for (const AppStore::Product& product : store_.products) {
    const InAppPurchase* entry = StoreCatalogue::GetIAP(product.id);
    ASSERT_NE(entry, nullptr) << product.id;
    EXPECT_EQ(product.consumable, entry->IsConsumable());
    // at throws when the key is absent, so each registered product must carry an Apple identifier.
    EXPECT_EQ(product.storeIds.at("AppleAppStore"), entry->IdentifierForStore("aapl"));
    // The Google key is there exactly when the catalogue has an identifier for it; a missing one
    // and an empty one both count as none.
    EXPECT_EQ(product.storeIds.count("GooglePlay") == 1,
              !entry->IdentifierForStore("goog").value_or("").empty());
  }
}

TEST_F(PurchaseTest, AModeRewardForAnOwnedModeLeavesTheCoins) {
  CurrencyManager::AddCurrency(5000, false);
  ASSERT_TRUE(CurrencyManager::UnlockPurchase(UnlockType::ThreePlayers, false));
  // Read after the unlock, so that whatever the unlock took stays out of the sums below.
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  InAppPurchase offer;
  offer.id = "iap.special.test";
  offer.rewards = {{"ThreePlayers", "mode", 0}, {"", "coins", 100}};
  // This stored value decides the mode, not the reward's own text: the second run unlocks Speed
  // although the offer still names ThreePlayers.
  StorageManager::SetLocalValue("CurrencyManager.SpecialOfferGameMode", "ThreePlayers");
  EXPECT_EQ(PurchaseManager::PurchaseCompleted(offer), std::nullopt);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 100);
  // A mode not owned is unlocked and costs nothing either.
  StorageManager::SetLocalValue("CurrencyManager.SpecialOfferGameMode", "Speed");
  EXPECT_EQ(PurchaseManager::PurchaseCompleted(offer), std::nullopt);
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Speed));
  // The same offer completed twice pays its 100 coins twice. PurchaseCompleted does not look for
  // repeats; those are caught earlier, by transaction.
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 200);
}

class GalaxyPurchaseTest : public PurchaseTest {
 protected:
  GalaxyPurchaseTest() : PurchaseTest(SystemInfoManager::PlatformType::Samsung) {}
  // Hides the base's Ready, because this store becomes ready through its product details. A
  // default Error means success, and an empty product list is enough for payments to start.
  void Ready() { galaxy_.details({GalaxyStore::Error{}, {}}); }
  // A successful payment. The purchase text fills two fields of the item, and a test finds it
  // again as the id in the consume call.
  static GalaxyStore::PurchasedInfo Paid(std::string item, const std::string& purchase) {
    return {GalaxyStore::Error{},
            GalaxyStore::PurchasedItem{std::move(item), purchase, purchase, "Y"}};
  }
};

TEST_F(GalaxyPurchaseTest, APaymentIsLookedUpGrantedAndOnlyThenConsumed) {
  Ready();
  Answers page;
  PurchaseManager::PurchaseItem("iap.coins.tiny", "Test", "Purchase", page.Handler());
  // The catalogue's identifier is translated into the Galaxy item on the way out, and the paid
  // item is looked up again on the way back.
  ASSERT_EQ(galaxy_.paid, std::vector<std::string>{"tallowen_coins_tiny"});
  galaxy_.payment(Paid("tallowen_coins_tiny", "p1"));
  ASSERT_EQ(galaxy_.consumed.size(), 1u);
  EXPECT_EQ(galaxy_.consumed[0].ids, "p1");
  // Consumed before the grant, the item would have recorded 0 coins here.
  EXPECT_EQ(galaxy_.consumed[0].coinsThen, kTinyCoins);
  EXPECT_TRUE(page.purchased);
}

TEST_F(GalaxyPurchaseTest, AnItemNotInTheCatalogueOrNotGrantedIsAnErrorAndStaysOwned) {
  Ready();
  Answers unknown;
  PurchaseManager::PurchaseItem("iap.coins.tiny", "Test", "Purchase", unknown.Handler());
  // A paid item without a catalogue entry still has to answer the page, or the page would wait for
  // good.
  galaxy_.payment(Paid("someone_elses_item", "p1"));
  EXPECT_EQ(unknown.count, 1);
  EXPECT_EQ(unknown.error, "Product Not Found");
  CurrencyManager::SetCurrency(CurrencyManager::kMaxBalance);
  Answers full;
  PurchaseManager::PurchaseItem("iap.coins.tiny", "Test", "Purchase", full.Handler());
  galaxy_.payment(Paid("tallowen_coins_tiny", "p2"));
  EXPECT_EQ(full.error, "Balance Full");
  // Covers p1 and p2 alike: an item that was not granted must not be consumed, since the owned
  // list is what brings it back.
  EXPECT_TRUE(galaxy_.consumed.empty());
  // At the next look at what is owned, the item paid for is granted and consumed.
  CurrencyManager::SetCurrency(0);
  // No page is waiting by now, so the grant rests on the owned item alone.
  galaxy_.owned({GalaxyStore::Error{}, {Paid("tallowen_coins_tiny", "p2").results.value()}});
  EXPECT_EQ(CurrencyManager::CurrentBalance(), kTinyCoins);
  ASSERT_EQ(galaxy_.consumed.size(), 1u);
  EXPECT_EQ(galaxy_.consumed[0].ids, "p2");
}

TEST(CatalogueTest, AMalformedEntryIsLeftOutAndTheRestKept) {
  // Of five entries one survives. A negative amount, an amount in words, a missing identifier and
  // a bare number each drop their own entry.
  auto entries = ParseCatalogue(R"([
    {"id": "iap.coins.tiny", "rewards": [{"type": "coins", "amount": 1000}], "defaultCost": "2"},
    {"id": "iap.coins.bad", "rewards": [{"type": "coins", "amount": -5}]},
    {"id": "iap.coins.worse", "rewards": [{"type": "coins", "amount": "many"}]},
    {"name": "no identifier"},
    7
  ])");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].id, "iap.coins.tiny");
  EXPECT_EQ((*entries)[0].Revenue(), "1.4");
  // Unlike a bad entry inside a list, a text that is not a list at all gives no result, even when
  // it is valid JSON.
  EXPECT_FALSE(ParseCatalogue("{\"id\": 1}"));
  EXPECT_FALSE(ParseCatalogue("not json"));
}

TEST(CatalogueTest, RevenueIsTheNetShareInThePlainNumberFormat) {
  // The net share is 0.7 of the cost: 9.99 gives 6.993. It is not rounded to cents, and no zeros
  // are added, so 2 gives 1.4 and not 1.40.
  for (const auto& [cost, revenue] : {std::pair{"9.99", "6.993"}, std::pair{"19.99", "13.993"},
                                      std::pair{"0.99", "0.693"}, std::pair{"2", "1.4"}}) {
    InAppPurchase entry;
    entry.defaultCost = cost;
    EXPECT_EQ(entry.Revenue(), revenue) << cost;
  }
}

TEST(CatalogueTest, RevenueIgnoresTheDevicesNumberFormat) {
  InAppPurchase entry;
  entry.defaultCost = "4.5";
  // The global locale belongs to the whole process, so the one in force is kept and put back at
  // the end.
  std::locale before = std::locale::global(std::locale::classic());
  try {
    // German writes the decimal point as a comma, so a conversion that followed the global locale
    // would give 3,15.
    std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (const std::runtime_error&) {
    // Without that locale on the machine the classic one is the test.
  }
  EXPECT_EQ(entry.Revenue(), "3.15");
  // Reached even when the check above fails, because EXPECT_EQ does not leave the function.
  std::locale::global(before);
}

}  // namespace
}  // namespace Tallowen
