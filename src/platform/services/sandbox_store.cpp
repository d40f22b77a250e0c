/*
 * Plays both stores over one list of unfinished purchases, which is read from the preference store
 * and written back as JSON on each use. A purchase goes through Ask, which opens the sheet; a yes
 * draws a new transaction id, adds an entry to the list and queues the answer. The entry stays
 * until the game completes, confirms or consumes the purchase. Answers to the game wait in the
 * queue filled by Later, so nothing arrives unless Poll keeps being called.
 */
#include "platform/services/sandbox_store.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/storage/preference_store.h"

namespace Engine {

namespace {

constexpr int kGalaxyCancelled = 1;
constexpr int kGalaxyFailed = -1000;

}  // namespace

SandboxStore::SandboxStore(PreferenceStore& store) : store_(store) {}

SandboxStore::~SandboxStore() {
  *alive_ = false;
}

std::vector<SandboxStore::Entry> SandboxStore::Ledger() const {
  std::vector<Entry> entries;
  std::optional<std::string> text = store_.GetString(kLedgerKey);
  if (!text) return entries;
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_array()) {
    Log::Error("SandboxStore: the unfinished purchases are unreadable");
    return entries;
  }
  for (const auto& item : json) {
    if (!item.is_object() || !item.contains("transaction") || !item["transaction"].is_string() ||
        !item.contains("product") || !item["product"].is_string()) {
      Log::Error("SandboxStore: an unfinished purchase is unreadable and is left out");
      continue;
    }
    entries.push_back({item["transaction"].get<std::string>(), item["product"].get<std::string>(),
                       item.value("galaxy", false)});
  }
  return entries;
}

// Replaces the whole list, so callers read Ledger, change their copy and write it back. An entry
// that Ledger skipped as unreadable is gone from the store after this.
void SandboxStore::WriteLedger(const std::vector<Entry>& entries) {
  auto json = nlohmann::json::array();
  for (const Entry& entry : entries) {
    json.push_back({{"transaction", entry.transactionId},
                    {"product", entry.productId},
                    {"galaxy", entry.galaxy}});
  }
  store_.SetString(kLedgerKey, json.dump());
}

std::string SandboxStore::NewTransactionId() {
  // The first id is "sandbox-1" and leaves 2 in the store. The counter is stored because entries
  // outlive a run: Finish and Unfinished match by id alone, so a reused id would hit two
  // purchases.
  std::int64_t next = store_.GetInt(kNextTransactionKey).value_or(1);
  store_.SetInt(kNextTransactionKey, next + 1);
  return "sandbox-" + std::to_string(next);
}

void SandboxStore::Finish(const std::string& transactionId) {
  std::vector<Entry> entries = Ledger();
  std::erase_if(entries, [&](const Entry& entry) { return entry.transactionId == transactionId; });
  WriteLedger(entries);
}

bool SandboxStore::Unfinished(const std::string& transactionId) const {
  std::vector<Entry> entries = Ledger();
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Entry& entry) { return entry.transactionId == transactionId; });
}

void SandboxStore::Later(std::function<void()> answer) {
  queued_.push_back(std::move(answer));
}

void SandboxStore::Poll() {
  // An answer needs two calls: the first moves it from queued_ to due_, the next one runs it. The
  // lists are swapped before anything runs, so an answer may call Later without disturbing the
  // loop.
  std::vector<std::function<void()>> due = std::exchange(due_, {});
  due_ = std::exchange(queued_, {});
  for (auto& answer : due) answer();
}

void SandboxStore::Ask(const std::string& productId, std::function<void(bool)> answer) {
  if (!ask_ || sheetOpen_) {
    // No sheet, or one already asking: nothing is bought.
    Later([answer = std::move(answer)] { answer(false); });
    return;
  }
  // Set before the call, since a sheet that answers at once clears it inside ask_; set afterwards
  // it would stay true and refuse later purchases.
  sheetOpen_ = true;
  std::weak_ptr<bool> alive = alive_;
  ask_(productId, [this, alive, answer = std::move(answer), once = false](bool buy) mutable {
    // The weak pointer expires with this object, so it is tested before any member is touched. A
    // repeated answer is dropped, as it would record a second purchase.
    if (alive.expired() || once) return;
    once = true;
    sheetOpen_ = false;
    answer(buy);
  });
}

// The cross-store service ---------------------------------------------------------------------

void SandboxStore::Initialize(std::vector<Product> products, Listener listener) {
  products_ = std::move(products);
  listener_ = std::move(listener);
  Later([this] {
    if (!listener_) return;
    std::vector<ProductInfo> infos;
    infos.reserve(products_.size());
    for (const Product& product : products_) {
      // The sandbox has no prices of its own: the game shows its default ones.
      infos.push_back({product.id, product.id, {}, true});
    }
    if (listener_->initialized) listener_->initialized(std::move(infos));
    // What an earlier run left unfinished comes again.
    for (const Entry& entry : Ledger()) {
      // Ledger returned a copy, so Deliver may shorten the stored list during the loop. Galaxy
      // entries are left to GetOwnedList and ConsumePurchasedItems.
      if (!entry.galaxy) Deliver({entry.transactionId, entry.productId});
    }
  });
}

// Looks the purchase up again because it may have been confirmed while this delivery waited in the
// queue. An answer other than Complete leaves the entry in the list, to be confirmed later or
// delivered again after the next Initialize.
void SandboxStore::Deliver(const StorePurchase& purchase) {
  if (!listener_ || !listener_->processPurchase || !Unfinished(purchase.transactionId)) return;
  if (listener_->processPurchase(purchase) == PurchaseAnswer::Complete) {
    Finish(purchase.transactionId);
  }
}

void SandboxStore::InitiatePurchase(const std::string& productId) {
  auto known = std::find_if(products_.begin(), products_.end(),
                            [&](const Product& product) { return product.id == productId; });
  if (!listener_ || known == products_.end()) {
    Later([this, productId] {
      if (listener_ && listener_->purchaseFailed) {
        listener_->purchaseFailed(productId, PurchaseFailure::ProductUnavailable);
      }
    });
    return;
  }
  Ask(productId, [this, productId](bool buy) {
    if (!buy) {
      Later([this, productId] {
        if (listener_->purchaseFailed) {
          listener_->purchaseFailed(productId, PurchaseFailure::UserCancelled);
        }
      });
      return;
    }
    // Charged: kept as unfinished before anything is granted.
    StorePurchase purchase{NewTransactionId(), productId};
    std::vector<Entry> entries = Ledger();
    entries.push_back({purchase.transactionId, productId, false});
    WriteLedger(entries);
    Later([this, purchase] { Deliver(purchase); });
  });
}

void SandboxStore::ConfirmPendingPurchase(const StorePurchase& purchase) {
  Finish(purchase.transactionId);
}

// The Galaxy plugin ---------------------------------------------------------------------------

void SandboxStore::GetProductsDetails(const std::string& /*itemIds*/,
                                      std::function<void(ProductsDetails)> answer) {
  // The sandbox prices nothing; the game keeps its default prices.
  Later([answer = std::move(answer)] { answer({Error{}, {}}); });
}

void SandboxStore::StartPayment(const std::string& itemId, const std::string& /*passThroughParam*/,
                                std::function<void(PurchasedInfo)> answer) {
  if (itemId.empty()) {
    Later([answer = std::move(answer)] {
      answer({Error{kGalaxyFailed, "The item is unknown"}, std::nullopt});
    });
    return;
  }
  Ask(itemId, [this, itemId, answer = std::move(answer)](bool buy) {
    if (!buy) {
      Later([answer] { answer({Error{kGalaxyCancelled, "Cancelled"}, std::nullopt}); });
      return;
    }
    // Any nonempty item id can get here, since products_ belongs to the other service and is not
    // consulted. The entry is written before the answer is queued, so GetOwnedList can still list
    // the item if the answer never runs.
    std::string purchaseId = NewTransactionId();
    std::vector<Entry> entries = Ledger();
    entries.push_back({purchaseId, itemId, true});
    WriteLedger(entries);
    PurchasedItem item{itemId, purchaseId, purchaseId, "Y"};
    Later([answer, item] { answer({Error{}, item}); });
  });
}

void SandboxStore::ConsumePurchasedItems(const std::string& purchaseIds,
                                         std::function<void(ConsumedList)> answer) {
  ConsumedList list{Error{}, {}};
  std::size_t start = 0;
  // "sandbox-1,,sandbox-2" has 20 characters and gives pieces at 0, 10 and 11; the one at 10 is
  // empty and skipped, and start = 21 ends the loop. An empty string makes one pass and gives no
  // results.
  while (start <= purchaseIds.size()) {
    std::size_t end = purchaseIds.find(',', start);
    if (end == std::string::npos) end = purchaseIds.size();
    std::string id = purchaseIds.substr(start, end - start);
    if (!id.empty()) {
      const bool owned = Unfinished(id);
      // Finished at once, not when the answer runs, so an id named twice gets 0 the first time and
      // 1 the second.
      if (owned) Finish(id);
      list.results.push_back({id, owned ? 0 : 1});
    }
    start = end + 1;
  }
  Later([answer = std::move(answer), list = std::move(list)] { answer(list); });
}

void SandboxStore::GetOwnedList(std::function<void(OwnedList)> answer) {
  Later([this, answer = std::move(answer)] {
    OwnedList list{Error{}, {}};
    for (const Entry& entry : Ledger()) {
      if (entry.galaxy) {
        list.results.push_back({entry.productId, entry.transactionId, entry.transactionId, "Y"});
      }
    }
    answer(list);
  });
}

}  // namespace Engine
