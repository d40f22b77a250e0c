/*
 * Sends the player's inventory changes to the backend in batches and reads the server's inventory
 * back into the local state. Publish and Retrieve run only in Ready and otherwise queue themselves
 * in core_; a request holds the state at Loading until Finish. A pending batch goes out before a
 * read, and a new batch is taken only after core_.merged is set. The epoch taken at the start
 * tells an answer for an earlier session from a current one.
 */
#include "account/inventory_sync.h"

#include <algorithm>

#include "account/backend_merges.h"
#include "account/pending_batches.h"
#include "account/session_core.h"
#include "core/storage_manager.h"
#include "platform/base/log.h"
#include "platform/services/backend_client.h"

namespace Tallowen {

namespace {

using State = PlayFabManager::State;
using Action = PlayFabManager::Action;

}  // namespace

bool InventorySync::Publish() {
  if (core_.state != State::Ready) {
    core_.Queue(Action::UpdateInventory);
    return false;
  }
  PendingBatches::ReturnForeign(core_.playerId);
  // A batch that is already pending is sent again before a new one is taken, and does not wait for
  // the merge.
  if (PendingBatches::Inventory()) return Send();
  if (!core_.merged) {
    core_.Queue(Action::UpdateInventory);
    return false;
  }
  if (!PendingBatches::TakeInventory(core_.NewPublicationId(), core_.playerId)) return false;
  return Send();
}

bool InventorySync::Send() {
  std::optional<InventoryBatch> batch = PendingBatches::Inventory();
  if (!batch) return false;
  // Read before sending, to be compared with the answer. From 7, an answer of 8 means that only
  // this batch changed the inventory; 9 means something else did too, and a read is queued.
  std::int64_t current = PendingBatches::StoredVersion(PlayFabManager::kInventoryVersion);
  std::uint64_t epoch = core_.epoch;
  core_.state = State::Loading;
  core_.WhenStored([this, batch = *batch, epoch, current] {
    core_.client.UpdatePlayerItems(
        batch.id, batch.items, batch.currencies,
        [this, epoch, current, id = batch.id](const Engine::BackendOutcome<std::string>& outcome) {
          if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
            Engine::Log::Error("Error publishing the player's inventory.");
            Engine::Log::Error("{}", error->message);
            // The batch is not settled on failure, so it stays pending for the next Publish.
            if (epoch == core_.epoch) sendFailed_ = true;
            core_.Finish(epoch);
            return;
          }
          // Settled even when the epoch has changed: the server has taken this batch, and it must
          // not be sent again.
          PendingBatches::SettleInventory(id);
          if (epoch == core_.epoch) {
            sendFailed_ = false;
            const std::string& text = std::get<std::string>(outcome);
            std::optional<std::int64_t> version = PendingBatches::ParseVersion(text);
            if (!version) {
              Engine::Log::Warning("PlayFabManager: the inventory version {} is not a number",
                                   text);
            } else {
              StorageManager::PlayfabObject()->insert_or_assign(
                  std::string(PlayFabManager::kInventoryVersion), text);
            }
            if (!version || *version != current + 1) core_.Queue(Action::RetrieveInventory);
            StorageManager::AppStateUpdated();
          }
          core_.Finish(epoch);
        });
  });
  return true;
}

bool InventorySync::Retrieve() {
  if (core_.state != State::Ready) {
    core_.Queue(Action::RetrieveInventory);
    return false;
  }
  PendingBatches::ReturnForeign(core_.playerId);
  if (PendingBatches::Inventory()) {
    // Without this check a failing send would put the read back in the queue and be tried again by
    // that read, over and over.
    if (sendFailed_) {
      Engine::Log::Warning("PlayFabManager: the inventory read waits for the next publication");
      core_.merged = true;
      return false;
    }
    // Put at the front so that the read comes before other queued work once the batch is sent.
    core_.queue.push_front(Action::RetrieveInventory);
    return Send();
  }
  std::uint64_t epoch = core_.epoch;
  core_.state = State::Loading;
  core_.client.GetInventory([this, epoch](
                                const Engine::BackendOutcome<Engine::BackendInventory>& outcome) {
    if (epoch != core_.epoch) return;
    if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
      Engine::Log::Error("Error error retrieving the player's inventory.");
      Engine::Log::Error("{}", error->message);
      // A failed read also sets merged; otherwise Publish would go on queueing itself and take no
      // new batch.
      core_.merged = true;
      core_.Finish(epoch);
      return;
    }
    const auto& inventory = std::get<Engine::BackendInventory>(outcome);
    // Still Loading: what the merges publish waits in the queue until both have run.
    core_.merges.UnlocksSynchronized(inventory.items);
    std::map<std::string, std::int32_t, std::less<>> balances(inventory.currencies.begin(),
                                                              inventory.currencies.end());
    // The first merge on the device compares the local balances with the server's own.
    if (core_.merges.CurrenciesSynchronized()) {
      ValueMap* cache = StorageManager::PlayfabObject();
      auto found = cache->find(PlayFabManager::kCurrencies);
      if (found != cache->end() && found->second.WholeNumbers() != nullptr) {
        // Adds the locally kept changes to the server's balances: 100 with -30 gives 70, and 20
        // with -30 stops at 0. A code the server lacks starts from 0, and the 64-bit sum cannot
        // overflow before the clamp.
        for (const auto& [code, delta] : *found->second.WholeNumbers()) {
          auto balance = balances.find(code);
          std::int64_t sum = (balance == balances.end() ? 0 : balance->second) + delta;
          balances[code] = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
        }
      }
    }
    core_.merges.CurrencySynchronized(balances);
    core_.merged = true;
    core_.Finish(epoch);
  });
  return true;
}

}  // namespace Tallowen
