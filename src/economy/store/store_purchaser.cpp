/*
 * Connects the catalogue to one of two stores, the cross-store service or the Galaxy plugin,
 * chosen by Samsung(). A purchase starts in BuyProductID, which notes the product and its
 * callback; the store's answer then goes through GrantOnce to hand out the rewards, and through
 * Answer to the callback. Grants are remembered by transaction id in local storage, so a purchase
 * delivered again is finished with the store without being paid out twice. A purchase that could
 * not be granted is left unfinished there. initialized_ and initializing_ keep set-up from running
 * twice at once.
 */
#include "economy/store/store_purchaser.h"

#include <boost/describe/enum_to_string.hpp>

#include "core/storage_manager.h"
#include "economy/store_catalogue.h"
#include "platform/base/log.h"

namespace Tallowen {

namespace {

using Engine::AppStore;
using Engine::GalaxyStore;

// "Unknown" is what enum_to_string returns for a value without a described name. The enum itself
// must be described to Boost, or this does not compile.
template <typename E>
std::string NameOf(E value) {
  return boost::describe::enum_to_string(value, "Unknown");
}

// An absent key, or a stored value that is not a list of texts, counts as no grants yet. The list
// is in order of granting, oldest first.
std::vector<std::string> GrantedTransactions() {
  std::vector<std::string> granted;
  if (std::optional<Value> stored = StorageManager::LocalValue(StorePurchaser::kGrantedKey)) {
    if (const TextList* list = stored->Texts()) granted = *list;
  }
  return granted;
}

bool WasGranted(const std::string& transactionId) {
  std::vector<std::string> granted = GrantedTransactions();
  return std::find(granted.begin(), granted.end(), transactionId) != granted.end();
}

// Drops the oldest ids once the list is over its limit: with a limit of 3, adding d to a, b, c
// stores b, c, d. An id that was dropped no longer counts as granted, so the limit has to cover
// the purchases a store may still deliver again.
void RememberGranted(const std::string& transactionId) {
  std::vector<std::string> granted = GrantedTransactions();
  granted.push_back(transactionId);
  if (granted.size() > StorePurchaser::kGrantedKept) {
    granted.erase(granted.begin(),
                  granted.begin() +
                      static_cast<std::ptrdiff_t>(granted.size() - StorePurchaser::kGrantedKept));
  }
  StorageManager::SetLocalValue(StorePurchaser::kGrantedKey, Value(std::move(granted)));
}

}  // namespace

StorePurchaser::StorePurchaser(SystemInfoManager::PlatformType platform, Engine::AppStore* appStore,
                               Engine::GalaxyStore* galaxyStore)
    : platform_(platform), appStore_(appStore), galaxyStore_(galaxyStore) {}

// Being initialized is not enough: the store object for this platform must be there too, and the
// later code uses that pointer without a further check.
bool StorePurchaser::Ready() const {
  return initialized_ && (Samsung() ? galaxyStore_ != nullptr : appStore_ != nullptr);
}

void StorePurchaser::Initialize() {
  StorePurchaser* purchaser = Shared();
  if (purchaser == nullptr) return;
  if (purchaser->Samsung()) {
    purchaser->InitializeSamsungPurchasing();
  } else {
    purchaser->InitializePurchasing();
  }
}

bool StorePurchaser::IsInitialized() {
  StorePurchaser* purchaser = Shared();
  return purchaser != nullptr && purchaser->Ready();
}

// A lookup also starts the set-up while the store is not ready, and this is how a failed set-up
// gets another try. It does not wait: the entry comes back at once with the cost it has now, and
// the store's localized price is filled in when the set-up answers.
InAppPurchase* StorePurchaser::GetIAP(std::string_view id) {
  StorePurchaser* purchaser = Shared();
  if (purchaser == nullptr) return nullptr;
  if (!purchaser->Ready()) Initialize();
  return StoreCatalogue::GetIAP(id);
}

// Looks up by the Galaxy store's own item id, not the catalogue id, and unlike GetIAP does not
// start the set-up.
InAppPurchase* StorePurchaser::GetSamsungIAP(std::string_view id) {
  if (Shared() == nullptr) return nullptr;
  return StoreCatalogue::GetSamsungIAP(id);
}

// The cross-store service ---------------------------------------------------------------------

void StorePurchaser::InitializePurchasing() {
  // A set-up under way is not started again; one that failed is, by the next lookup.
  if (Ready() || initializing_ || appStore_ == nullptr) return;
  StoreCatalogue* catalogue = StoreCatalogue::Shared();
  if (catalogue == nullptr) return;
  Engine::Log::Info("StorePurchaser InitializePurchasing called.");
  std::vector<AppStore::Product> products;
  for (const InAppPurchase& entry : catalogue->Products()) {
    AppStore::Product product{entry.id, entry.IsConsumable(), {}};
    const std::string apple = entry.IdentifierForStore("aapl").value_or("");
    const std::string google = entry.IdentifierForStore("goog").value_or("");
    product.storeIds["AppleAppStore"] = apple;
    if (!google.empty()) {
      product.storeIds["GooglePlay"] = google;
      product.storeIds["AmazonApps"] = entry.IdentifierForStore("amzn").value_or("");
    }
    products.push_back(std::move(product));
  }
  Engine::Log::Info("Initializing StorePurchaser");
  // Set before the call, since an answer that came within it would clear the flag first, and
  // setting it afterwards would block every later try.
  initializing_ = true;
  // The listeners hold a plain `this`, so the purchaser has to live as long as the service may
  // call them.
  AppStore::Listener listener;
  listener.initialized = [this](const std::vector<AppStore::ProductInfo>& infos) {
    OnInitialized(infos);
  };
  listener.initializeFailed = [this](AppStore::InitializationFailure reason,
                                     const std::optional<std::string>& message) {
    OnInitializeFailed(reason, message);
  };
  listener.processPurchase = [this](const Engine::StorePurchase& purchase) {
    return ProcessPurchase(purchase);
  };
  listener.purchaseFailed = [this](const std::string& productId, AppStore::PurchaseFailure reason) {
    OnPurchaseFailed(productId, reason);
  };
  appStore_->Initialize(std::move(products), std::move(listener));
}

// Copies the store's localized prices into the catalogue entries. A product the catalogue lacks is
// passed over, and an empty price leaves the entry's own cost in place.
void StorePurchaser::OnInitialized(const std::vector<AppStore::ProductInfo>& products) {
  Engine::Log::Info("StorePurchaser OnInitialized Succeeded.");
  initializing_ = false;
  initialized_ = true;
  for (const AppStore::ProductInfo& product : products) {
    InAppPurchase* entry = StoreCatalogue::GetIAP(product.id);
    if (entry != nullptr && !product.localizedPrice.empty()) entry->SetCost(product.localizedPrice);
  }
}

// initialized_ stays false and initializing_ is cleared, which together let the next GetIAP start
// the set-up again.
void StorePurchaser::OnInitializeFailed(AppStore::InitializationFailure reason,
                                        const std::optional<std::string>& message) {
  initializing_ = false;
  Engine::Log::Warning("StorePurchaser OnInitializeFailed InitializationFailureReason:{}",
                       NameOf(reason));
  if (message) Engine::Log::Warning("StorePurchaser, more details: {}", *message);
}

// Complete is returned only once the rewards are granted, now or in an earlier delivery. A failed
// grant tells the waiting request its error but returns Pending, so the purchase is not closed
// without its rewards. For a repeated delivery GrantOnce reports no error and pays nothing, and
// Complete then ends it.
AppStore::PurchaseAnswer StorePurchaser::ProcessPurchase(const Engine::StorePurchase& purchase) {
  const InAppPurchase* entry = StoreCatalogue::GetIAP(purchase.productId);
  if (entry == nullptr) {
    // Kept with the store, which delivers it again.
    Engine::Log::Warning("StorePurchaser: the purchase of {} is not in the catalogue",
                         purchase.productId);
    return AppStore::PurchaseAnswer::Pending;
  }
  if (std::optional<std::string> error = GrantOnce(purchase.transactionId, *entry)) {
    Answer(purchase.productId, error, nullptr);
    return AppStore::PurchaseAnswer::Pending;
  }
  Answer(purchase.productId, std::nullopt, entry);
  return AppStore::PurchaseAnswer::Complete;
}

void StorePurchaser::OnPurchaseFailed(const std::string& productId,
                                      AppStore::PurchaseFailure reason) {
  // "Cancelled" is the exact word that StorePage::Finish checks for to close the overlay quietly;
  // other reasons go out under their enum names.
  Answer(productId,
         reason == AppStore::PurchaseFailure::UserCancelled ? std::string("Cancelled")
                                                            : NameOf(reason),
         nullptr);
  Engine::Log::Info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", productId,
                    NameOf(reason));
}

// The Galaxy plugin ---------------------------------------------------------------------------

void StorePurchaser::InitializeSamsungPurchasing() {
  if (Ready() || initializing_ || galaxyStore_ == nullptr) return;
  Engine::Log::Info("StorePurchaser InitializeSamsungPurchasing called.");
  initializing_ = true;
#ifdef NDEBUG
  galaxyStore_->SetOperationMode(false);
#else
  galaxyStore_->SetOperationMode(true);
#endif
  galaxyStore_->GetProductsDetails(
      "", [this](const GalaxyStore::ProductsDetails& details) { OnGetProductsDetails(details); });
}

// Any answer ends the set-up, even one with an error, and the entries then keep the costs they
// had. The owned list is asked for ahead of the error checks, because their early returns would
// otherwise skip purchases left over from an earlier run.
void StorePurchaser::OnGetProductsDetails(const GalaxyStore::ProductsDetails& details) {
  Engine::Log::Info("StorePurchaser OnGetProductsDetails called.");
  initializing_ = false;
  initialized_ = true;
  // What an earlier run paid for and did not finish is granted now.
  galaxyStore_->GetOwnedList(
      [this](const GalaxyStore::OwnedList& list) { OnSamsungOwnedList(list); });
  if (!details.errorInfo) {
    Engine::Log::Warning("StorePurchaser Samsung Product details not received.");
    return;
  }
  if (details.errorInfo->errorCode != 0) {
    Engine::Log::Warning("StorePurchaser Samsung returned error code {}",
                         details.errorInfo->errorCode);
    return;
  }
  if (details.results.empty()) {
    Engine::Log::Info("StorePurchaser Samsung IAP returned empty results.");
    return;
  }
  for (const GalaxyStore::ProductDetails& product : details.results) {
    Engine::Log::Info("StorePurchaser, Received item {}", product.itemId);
    // Items are matched by the Galaxy id and those the catalogue does not know are ignored.
    if (InAppPurchase* entry = GetSamsungIAP(product.itemId)) {
      Engine::Log::Info("StorePurchaser Price for item {}: {}", entry->id, product.itemPriceString);
      entry->SetCost(product.itemPriceString);
    }
  }
}

// Each failing path answers with the waiting product's id, since a failed payment may carry no
// item to identify it. If nothing is waiting the id is empty, and Answer returns before comparing
// it.
void StorePurchaser::OnSamsungPurchasePayment(const GalaxyStore::PurchasedInfo& info) {
  Engine::Log::Info("StorePurchaser: OnSamsungPurchasePayment called");
  const std::string waiting = waitingProduct_.value_or("");
  if (!info.errorInfo) {
    Engine::Log::Warning("StorePurchaser Samsung Purchase details not received.");
    Answer(waiting, "Unknown Error", nullptr);
    return;
  }
  if (info.errorInfo->errorCode != 0) {
    Engine::Log::Warning("StorePurchaser Samsung Purchase returned error code {}",
                         info.errorInfo->errorCode);
    Answer(waiting, info.errorInfo->errorString, nullptr);
    return;
  }
  if (!info.results) {
    Engine::Log::Warning("StorePurchaser Samsung Purchase returned empty results.");
    Answer(waiting, "Unknown Error", nullptr);
    return;
  }
  const GalaxyStore::PurchasedItem& item = *info.results;
  const InAppPurchase* entry = GetSamsungIAP(item.itemId);
  if (entry == nullptr) {
    // Not consumed: it stays owned, and is looked at again at the next start.
    Engine::Log::Warning("StorePurchaser Samsung Purchased Item not found.");
    Answer(waiting, "Product Not Found", nullptr);
    return;
  }
  // On a failed grant the item is not consumed. A consumable one therefore stays owned, and
  // OnSamsungOwnedList tries the grant again after the next set-up.
  if (std::optional<std::string> error = GrantOnce(item.purchaseId, *entry)) {
    Answer(entry->id, error, nullptr);
    return;
  }
  // Consuming comes after the grant, because a consumed item leaves the owned list and could not
  // be granted from there later. If the app stops between the two, the next start finds the item
  // still owned, GrantOnce recognizes its purchase id and pays nothing, and the item is then
  // consumed.
  if (item.consumableYN == "Y") {
    Engine::Log::Info("StorePurchaser: Consuming purchase.");
    galaxyStore_->ConsumePurchasedItems(
        item.purchaseId, [this](const GalaxyStore::ConsumedList& list) { OnSamsungConsume(list); });
  }
  Engine::Log::Info("StorePurchaser Samsung purchase completed. Sending Notification.");
  Answer(entry->id, std::nullopt, entry);
}

// Finishes consumables that were paid for but not consumed. No request waits for these, so Answer
// is not called, and a list that comes with an error is dropped without a message.
void StorePurchaser::OnSamsungOwnedList(const GalaxyStore::OwnedList& list) {
  if (!list.errorInfo || list.errorInfo->errorCode != 0) return;
  for (const GalaxyStore::PurchasedItem& item : list.results) {
    // Other items stay owned for good and would turn up here at each start, so they are neither
    // granted nor consumed.
    if (item.consumableYN != "Y") continue;
    const InAppPurchase* entry = GetSamsungIAP(item.itemId);
    if (entry == nullptr) {
      Engine::Log::Warning("StorePurchaser: the owned item {} is not in the catalogue",
                           item.itemId);
      continue;
    }
    // A returned value is an error, so this skips items whose grant failed and leaves them owned.
    if (GrantOnce(item.purchaseId, *entry)) continue;
    galaxyStore_->ConsumePurchasedItems(
        item.purchaseId,
        [this](const GalaxyStore::ConsumedList& consumed) { OnSamsungConsume(consumed); });
  }
}

// Only logs: the rewards were granted before consuming was asked for, so nothing depends on this
// answer.
void StorePurchaser::OnSamsungConsume(const GalaxyStore::ConsumedList& list) {
  if (!list.errorInfo || list.errorInfo->errorCode != 0) return;
  for (const GalaxyStore::ConsumedItem& item : list.results) {
    if (item.statusCode == 0)
      Engine::Log::Info("StorePurchaser Samsung successfully consumed product.");
  }
}

// Requests and grants -------------------------------------------------------------------------

void StorePurchaser::BuyProductID(const std::string& productId, Completion callback) {
  StorePurchaser* purchaser = Shared();
  if (purchaser == nullptr || !purchaser->Ready()) {
    Engine::Log::Warning("StorePurchaser: BuyProductID FAIL. Not initialized.");
    if (callback) callback("Store Initialization Failed", nullptr);
    return;
  }
  if (purchaser->waitingProduct_) {
    if (callback) callback("ExistingPurchasePending", nullptr);
    return;
  }
  const InAppPurchase* entry = StoreCatalogue::GetIAP(productId);
  if (entry == nullptr) {
    Engine::Log::Warning(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
        "purchase");
    if (callback) callback("Product Not Found", nullptr);
    return;
  }
  if (purchaser->Samsung()) {
    // The Galaxy store knows the item by its own id. This is checked before waitingProduct_ is
    // set, as a refusal after that would leave the product waiting and turn away every later
    // purchase.
    std::optional<std::string> item = entry->IdentifierForStore("sams");
    if (!item || item->empty()) {
      if (callback) callback("Product Not Found", nullptr);
      return;
    }
    // The catalogue id is stored, not the Galaxy one, because Answer is given entry->id. Both
    // fields are set before StartPayment so that an answer within the call finds them.
    purchaser->waitingProduct_ = productId;
    purchaser->callback_ = std::move(callback);
    Engine::Log::Info("StorePurchaser, Buying product productId");
    purchaser->galaxyStore_->StartPayment(*item, "",
                                          [purchaser](const GalaxyStore::PurchasedInfo& info) {
                                            purchaser->OnSamsungPurchasePayment(info);
                                          });
    return;
  }
  // Set before the call for the same reason. The service is given the catalogue id, which
  // InitializePurchasing registered along with each store's own ids.
  purchaser->waitingProduct_ = productId;
  purchaser->callback_ = std::move(callback);
  purchaser->appStore_->InitiatePurchase(productId);
}

// Returns nothing when the transaction is granted, whether now or earlier, and the error text when
// it is not; callers take an empty result as leave to finish the purchase with the store. With no
// grant_ function set it reports "Not granted", so the purchase stays open.
std::optional<std::string> StorePurchaser::GrantOnce(const std::string& transactionId,
                                                     const InAppPurchase& entry) {
  if (WasGranted(transactionId)) {
    Engine::Log::Info("StorePurchaser: {} was granted already", transactionId);
    return std::nullopt;
  }
  std::optional<std::string> error = grant_ ? grant_(entry) : std::string("Not granted");
  if (error) {
    Engine::Log::Error("Exception thrown completing purchase: {}", *error);
    return error;
  }
  // Written only after the grant succeeded: an id noted before a failed grant would count as paid
  // at the next delivery, and the rewards would never come.
  RememberGranted(transactionId);
  return std::nullopt;
}

void StorePurchaser::Answer(std::string_view productId, std::optional<std::string> error,
                            const InAppPurchase* entry) {
  // A purchase delivered again from an earlier run answers no request of this one.
  if (!waitingProduct_ || *waitingProduct_ != productId) return;
  // The request is cleared before the callback runs, because the callback may start the next
  // purchase. With waitingProduct_ still set, BuyProductID would refuse it with
  // "ExistingPurchasePending", and clearing afterwards would wipe out the new request. The
  // exchange leaves callback_ empty, so a callback is called at most once.
  waitingProduct_.reset();
  Completion callback = std::exchange(callback_, {});
  if (callback) callback(std::move(error), entry);
}

}  // namespace Tallowen
