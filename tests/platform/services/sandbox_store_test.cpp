/*
 * Plays a sandbox store through purchase, refusal and restart, with the test answering the
 * confirmation sheet in place of the player. The sheet and the listener only store what they are
 * given, and the store reports back from Poll, so a test controls the moment of each step.
 * Destroying the sandbox and calling Start again stands for a restart of the game: the preference
 * store stays and carries unfinished purchases over. The records of what was delivered stay as
 * well, so their counts add up across restarts.
 */
#include "platform/services/sandbox_store.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/storage/preference_store.h"
#include "platform/storage/temporary_folder.h"

namespace Engine {
namespace {

// The sandbox over a preference store that outlives it, as the game's does across a restart.
class SandboxStoreTest : public ::testing::Test {
 protected:
  SandboxStoreTest() { Start(); }

  // Connects the sheet and the listener to a new sandbox. Both capture the fixture, whose members
  // outlive the sandbox.
  void Start() {
    sandbox_.emplace(preferences_);
    sandbox_->ConnectSheet([this](const std::string& product, std::function<void(bool)> reply) {
      asked_.push_back(product);
      // The reply is kept rather than called, so that a test can answer later, twice, or not at
      // all.
      answer_ = std::move(reply);
    });
    AppStore::Listener listener;
    listener.initialized = [this](const std::vector<AppStore::ProductInfo>& infos) {
      initialized_ = infos.size();
    };
    listener.processPurchase = [this](const StorePurchase& purchase) {
      delivered_.push_back(purchase.productId);
      // The current value is read at each delivery, so a test must set it before the Poll that
      // delivers.
      return answer;
    };
    listener.purchaseFailed = [this](const std::string&, AppStore::PurchaseFailure reason) {
      failures_.push_back(reason);
    };
    sandbox_->Initialize({{"coins", true, {}}}, std::move(listener));
  }
  // Four polls are more than the two that a confirmed purchase needs, for tests where the exact
  // frame does not matter.
  void Polls(int count = 4) {
    for (int i = 0; i < count; ++i) sandbox_->Poll();
  }

  // Declared before the preference store, which keeps its file in it, so the folder is made first
  // and removed last.
  TemporaryFolder folder_;
  PreferenceStore preferences_{folder_.Path() / "preferences.db"};
  std::optional<SandboxStore> sandbox_;
  std::vector<std::string> asked_;
  std::function<void(bool)> answer_;
  // Empty until the store has reported, which tells no answer yet from an answer with no products.
  std::optional<std::size_t> initialized_;
  std::vector<std::string> delivered_;
  std::vector<AppStore::PurchaseFailure> failures_;
  AppStore::PurchaseAnswer answer = AppStore::PurchaseAnswer::Complete;
};

TEST_F(SandboxStoreTest, AnswersComeInALaterFrameAndOnlyBuyCharges) {
  // Start has already called Initialize, yet the listener must not have been called from inside
  // it.
  EXPECT_FALSE(initialized_);
  Polls();
  EXPECT_EQ(initialized_, 1u);
  sandbox_->InitiatePurchase("coins");
  ASSERT_EQ(asked_, std::vector<std::string>{"coins"});
  // A second request while the sheet asks is refused.
  sandbox_->InitiatePurchase("coins");
  answer_(false);
  answer_(true);  // a second answer of the same sheet counts for nothing
  Polls();
  EXPECT_TRUE(delivered_.empty());
  // One failure for the request refused while the sheet was open, and one for the sheet answered
  // with no.
  EXPECT_EQ(failures_.size(), 2u);
  sandbox_->InitiatePurchase("coins");
  answer_(true);
  EXPECT_TRUE(delivered_.empty());
  // The first poll after the confirmation delivers nothing and the second delivers the purchase,
  // so the game can never receive it inside the sheet's reply.
  sandbox_->Poll();
  EXPECT_TRUE(delivered_.empty());
  sandbox_->Poll();
  EXPECT_EQ(delivered_, std::vector<std::string>{"coins"});
  // Not among the products given to Initialize, so it fails without a sheet.
  sandbox_->InitiatePurchase("unknown");
  Polls();
  EXPECT_EQ(failures_.back(), AppStore::PurchaseFailure::ProductUnavailable);
}

TEST_F(SandboxStoreTest, AnUnfinishedPurchaseComesAgainAtEveryStartUntilCompleted) {
  Polls();
  sandbox_->InitiatePurchase("coins");
  answer_(true);
  // The game stops before the purchase reaches it.
  sandbox_.reset();
  Start();
  // Pending means that the game has received the purchase but not finished it, so the store has to
  // keep it for the next start.
  answer = AppStore::PurchaseAnswer::Pending;
  Polls();
  EXPECT_EQ(delivered_.size(), 1u);
  sandbox_.reset();
  Start();
  answer = AppStore::PurchaseAnswer::Complete;
  Polls();
  // The same purchase a second time, now completed.
  EXPECT_EQ(delivered_.size(), 2u);
  sandbox_.reset();
  Start();
  Polls();
  // Still two: completion was remembered across the restart, so the coins are not granted again.
  EXPECT_EQ(delivered_.size(), 2u);
}

TEST_F(SandboxStoreTest, WithoutASheetNothingIsBought) {
  // An empty function replaces the sheet connected by Start. With nobody to confirm, a purchase
  // counts as cancelled instead of waiting for ever.
  sandbox_->ConnectSheet({});
  Polls();
  sandbox_->InitiatePurchase("coins");
  Polls();
  EXPECT_TRUE(delivered_.empty());
  EXPECT_EQ(failures_,
            std::vector<AppStore::PurchaseFailure>{AppStore::PurchaseFailure::UserCancelled});
}

TEST_F(SandboxStoreTest, AGalaxyItemStaysOwnedUntilItIsConsumed) {
  std::optional<GalaxyStore::PurchasedInfo> paid;
  sandbox_->StartPayment("item", "",
                         [&paid](const GalaxyStore::PurchasedInfo& info) { paid = info; });
  // The Galaxy payment goes through the same sheet as the other purchases, so the same reply
  // confirms it.
  answer_(true);
  Polls();
  ASSERT_TRUE(paid && paid->errorInfo && paid->results);
  EXPECT_EQ(paid->errorInfo->errorCode, 0);
  // Copied before the restart; the owned list must later show this very id.
  const std::string purchase = paid->results->purchaseId;
  // A restart finds it owned.
  sandbox_.reset();
  Start();
  std::vector<std::string> owned;
  auto list = [&owned](const GalaxyStore::OwnedList& reply) {
    // Cleared on each reply, because the callback is used twice and the second answer must replace
    // the first.
    owned.clear();
    for (const auto& item : reply.results) owned.push_back(item.purchaseId);
  };
  sandbox_->GetOwnedList(list);
  Polls();
  EXPECT_EQ(owned, std::vector<std::string>{purchase});
  std::optional<GalaxyStore::ConsumedList> consumed;
  sandbox_->ConsumePurchasedItems(
      purchase, [&consumed](const GalaxyStore::ConsumedList& reply) { consumed = reply; });
  // Asked for right after the consumption and before any poll, so the empty list below also shows
  // that requests are handled in order.
  sandbox_->GetOwnedList(list);
  Polls();
  ASSERT_TRUE(consumed && consumed->results.size() == 1);
  EXPECT_EQ(consumed->results[0].statusCode, 0);
  EXPECT_TRUE(owned.empty());
  // Cross-store purchases were never delivered for it.
  EXPECT_TRUE(delivered_.empty());
}

}  // namespace
}  // namespace Engine
