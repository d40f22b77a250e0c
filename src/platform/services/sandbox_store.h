#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/app_store.h"

namespace Engine {

class PreferenceStore;

// Stands in for the app stores on this computer: every purchase asks the player on a sandbox
// sheet that says that no money is charged, and Buy there is the only way a purchase succeeds.
// Unfinished purchases are kept in the preference store, written in the same frame as the game's
// own changes, so a purchase granted and finished in one frame is never delivered again, and one
// interrupted before that is delivered at the next start. Serves both the cross-store service and
// the Galaxy plugin; answers come from Poll() in the frame after the one that caused them.
class SandboxStore final : public AppStore, public GalaxyStore {
 public:
  static constexpr const char* kLedgerKey = "SandboxStore.Unfinished";
  static constexpr const char* kNextTransactionKey = "SandboxStore.NextTransaction";

  // Shows the sheet for a product (its identifier in the store asked); `answer` gets true for Buy
  // and false for Cancel, once.
  using AskToBuy =
      std::function<void(const std::string& productId, std::function<void(bool buy)> answer)>;

  explicit SandboxStore(PreferenceStore& store);
  ~SandboxStore() override;
  SandboxStore(const SandboxStore&) = delete;
  SandboxStore& operator=(const SandboxStore&) = delete;

  // Without a sheet every purchase fails.
  void ConnectSheet(AskToBuy ask) { ask_ = std::move(ask); }

  // The cross-store service.
  void Initialize(std::vector<Product> products, Listener listener) override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const StorePurchase& purchase) override;

  // The Galaxy plugin.
  // The sandbox charges nothing in either mode.
  void SetOperationMode(bool /*test*/) override {}
  void GetProductsDetails(const std::string& itemIds,
                          std::function<void(ProductsDetails)> answer) override;
  void StartPayment(const std::string& itemId, const std::string& passThroughParam,
                    std::function<void(PurchasedInfo)> answer) override;
  void ConsumePurchasedItems(const std::string& purchaseIds,
                             std::function<void(ConsumedList)> answer) override;
  void GetOwnedList(std::function<void(OwnedList)> answer) override;

  void Poll() override;

 private:
  // One unfinished purchase; `galaxy` ones wait to be consumed, the others to be completed.
  struct Entry {
    std::string transactionId;
    std::string productId;
    bool galaxy = false;
  };

  std::vector<Entry> Ledger() const;
  void WriteLedger(const std::vector<Entry>& entries);
  std::string NewTransactionId();
  void Finish(const std::string& transactionId);
  bool Unfinished(const std::string& transactionId) const;
  void Later(std::function<void()> answer);
  void Ask(const std::string& productId, std::function<void(bool)> answer);
  void Deliver(const StorePurchase& purchase);

  PreferenceStore& store_;
  AskToBuy ask_;
  std::optional<Listener> listener_;
  std::vector<Product> products_;
  bool sheetOpen_ = false;
  // Answers queued during a frame run at the next frame's Poll.
  std::vector<std::function<void()>> queued_;
  std::vector<std::function<void()>> due_;
  // The sheet's answer after this object is gone is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Engine
