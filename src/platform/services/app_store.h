#pragma once

#include <boost/describe/enum.hpp>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// A purchase that the store has charged and that the game has not yet finished.
struct StorePurchase {
  std::string transactionId;
  std::string productId;
};

// The cross-store purchasing service (phone stores and their desktop stand-in). Every call returns
// at once; answers come through the listener on the main thread, from Poll(), never within a call.
// A purchase stays unfinished, and is delivered again after every Initialize, until the listener
// answers Complete for it.
class AppStore {
 public:
  enum class InitializationFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
  enum class PurchaseFailure {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
  };
  BOOST_DESCRIBE_NESTED_ENUM(InitializationFailure, PurchasingUnavailable, NoProductsAvailable,
                             AppNotKnown)
  BOOST_DESCRIBE_NESTED_ENUM(PurchaseFailure, PurchasingUnavailable, ExistingPurchasePending,
                             ProductUnavailable, SignatureInvalid, UserCancelled, PaymentDeclined,
                             DuplicateTransaction, Unknown)
  enum class PurchaseAnswer { Complete, Pending };

  // A product as the game registers it: its own identifier and its identifier in each store
  // ("AppleAppStore", "GooglePlay", "AmazonApps").
  struct Product {
    std::string id;
    bool consumable = true;
    std::map<std::string, std::string> storeIds;
  };
  // A registered product as the store knows it.
  struct ProductInfo {
    std::string id;
    std::string storeSpecificId;
    std::string localizedPrice;
    bool availableToPurchase = false;
  };

  struct Listener {
    std::function<void(std::vector<ProductInfo>)> initialized;
    std::function<void(InitializationFailure, std::optional<std::string> message)> initializeFailed;
    std::function<PurchaseAnswer(const StorePurchase&)> processPurchase;
    std::function<void(const std::string& productId, PurchaseFailure)> purchaseFailed;
  };

  virtual ~AppStore() = default;

  virtual void Initialize(std::vector<Product> products, Listener listener) = 0;
  // Answered by processPurchase or purchaseFailed. Refused with purchaseFailed before Initialize
  // has answered.
  virtual void InitiatePurchase(const std::string& productId) = 0;
  // Finishes a purchase that processPurchase answered Pending.
  virtual void ConfirmPendingPurchase(const StorePurchase& purchase) = 0;
  virtual void Poll() = 0;
};

// The Galaxy Store's purchase plugin. Answers come by callback from Poll(), never within a call. A
// paid item stays owned, and is listed by GetOwnedList, until it is consumed.
class GalaxyStore {
 public:
  // The error information of an answer: 0 is success.
  struct Error {
    int errorCode = 0;
    std::string errorString;
  };
  struct ProductDetails {
    std::string itemId;
    std::string itemPriceString;
  };
  struct ProductsDetails {
    std::optional<Error> errorInfo;
    std::vector<ProductDetails> results;
  };
  struct PurchasedItem {
    std::string itemId;
    std::string paymentId;
    std::string purchaseId;
    std::string consumableYN;
  };
  struct PurchasedInfo {
    std::optional<Error> errorInfo;
    std::optional<PurchasedItem> results;
  };
  struct OwnedList {
    std::optional<Error> errorInfo;
    std::vector<PurchasedItem> results;
  };
  struct ConsumedItem {
    std::string purchaseId;
    int statusCode = 0;
  };
  struct ConsumedList {
    std::optional<Error> errorInfo;
    std::vector<ConsumedItem> results;
  };

  virtual ~GalaxyStore() = default;

  virtual void SetOperationMode(bool test) = 0;
  // Every product when `itemIds` is empty.
  virtual void GetProductsDetails(const std::string& itemIds,
                                  std::function<void(ProductsDetails)> answer) = 0;
  virtual void StartPayment(const std::string& itemId, const std::string& passThroughParam,
                            std::function<void(PurchasedInfo)> answer) = 0;
  // `purchaseIds` is a comma-separated list.
  virtual void ConsumePurchasedItems(const std::string& purchaseIds,
                                     std::function<void(ConsumedList)> answer) = 0;
  // The paid items not yet consumed.
  virtual void GetOwnedList(std::function<void(OwnedList)> answer) = 0;
  virtual void Poll() = 0;
};

}  // namespace Engine
