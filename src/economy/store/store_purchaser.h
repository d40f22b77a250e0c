#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_instance.h"
#include "core/system_info.h"
#include "economy/in_app_purchase.h"
#include "platform/services/app_store.h"

namespace Tallowen {

// The adapter to the platform stores: the cross-store service everywhere but on Samsung, where
// the Galaxy plugin takes its place. It registers the catalogue, fills in the stores' prices,
// buys by product identifier and hands every charged purchase to the grant. A purchase is
// finished with the store (completed, or consumed) only once its grant has succeeded; one whose
// grant failed stays with the store and comes again at the next start. Owned by the application.
class StorePurchaser : public SharedInstance<StorePurchaser> {
 public:
  // Grants a charged purchase whole, or not at all; the error text when it could not.
  using Grant = std::function<std::optional<std::string>(const InAppPurchase&)>;
  // The answer to a purchase request: an error text, or the entry bought.
  using Completion =
      std::function<void(std::optional<std::string> error, const InAppPurchase* entry)>;

  // The purchases granted, by their store's transaction, so that one delivered again is not.
  static constexpr std::string_view kGrantedKey = "StorePurchaser.Granted";
  static constexpr std::size_t kGrantedKept = 64;

  StorePurchaser(SystemInfoManager::PlatformType platform, Engine::AppStore* appStore,
                 Engine::GalaxyStore* galaxyStore);

  void SetGrant(Grant grant) { grant_ = std::move(grant); }

  // Starts the store's set-up (once; again after a failure).
  static void Initialize();
  static bool IsInitialized();
  // The catalogue entry, starting the set-up first while the store is not ready.
  static InAppPurchase* GetIAP(std::string_view id);
  static InAppPurchase* GetSamsungIAP(std::string_view id);
  // Answers once, for this product only; a new request while one waits is refused.
  static void BuyProductID(const std::string& productId, Completion callback);

 private:
  bool Samsung() const { return platform_ == SystemInfoManager::PlatformType::Samsung; }
  bool Ready() const;
  void InitializePurchasing();
  void InitializeSamsungPurchasing();
  void OnInitialized(const std::vector<Engine::AppStore::ProductInfo>& products);
  void OnInitializeFailed(Engine::AppStore::InitializationFailure reason,
                          const std::optional<std::string>& message);
  Engine::AppStore::PurchaseAnswer ProcessPurchase(const Engine::StorePurchase& purchase);
  void OnPurchaseFailed(const std::string& productId, Engine::AppStore::PurchaseFailure reason);
  void OnGetProductsDetails(const Engine::GalaxyStore::ProductsDetails& details);
  void OnSamsungPurchasePayment(const Engine::GalaxyStore::PurchasedInfo& info);
  void OnSamsungOwnedList(const Engine::GalaxyStore::OwnedList& list);
  void OnSamsungConsume(const Engine::GalaxyStore::ConsumedList& list);
  // Grants the entry of a charged purchase once; the error text when the grant failed.
  std::optional<std::string> GrantOnce(const std::string& transactionId,
                                       const InAppPurchase& entry);
  // The waiting request's answer, when it asked for this product.
  void Answer(std::string_view productId, std::optional<std::string> error,
              const InAppPurchase* entry);

  SystemInfoManager::PlatformType platform_;
  Engine::AppStore* appStore_;
  Engine::GalaxyStore* galaxyStore_;
  Grant grant_;
  bool initializing_ = false;
  bool initialized_ = false;
  // The request that waits for its answer.
  std::optional<std::string> waitingProduct_;
  Completion callback_;
};

}  // namespace Tallowen
