/*
 * Sends the locally pending statistics changes and resets to the backend and merges the backend's
 * values with what is still pending. Publish chooses between an unsettled batch, the resets and a
 * new batch, in that order, while Retrieve has an unsettled batch sent before it reads. Both need
 * the Ready state and otherwise queue themselves. A call holds the shared state at Loading until
 * its answer, which then runs the queue on. Answers compare the epoch they were sent under with
 * the current one, so that a late answer does not disturb a newer sign-in.
 */
#include "account/statistics_sync.h"

#include "account/pending_batches.h"
#include "account/session_core.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "platform/base/log.h"
#include "platform/services/backend_client.h"

namespace Tallowen {

namespace {

using State = PlayFabManager::State;
using Action = PlayFabManager::Action;

// Statistics whose pending entry is a value in its own right, not a difference. Retrieve puts it
// in place of the server's number instead of adding it.
bool KeepsHighest(std::string_view name) {
  return name.find("HighScore") != std::string_view::npos ||
         name.find("BestHand") != std::string_view::npos;
}

// The result points into the cache and is null when there is nothing to read, so callers test it
// and must not use it after the entry is erased.
const WholeNumberMap* PendingMap(std::string_view key) {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return nullptr;
  auto found = cache->find(key);
  return found == cache->end() ? nullptr : found->second.WholeNumbers();
}

// Tests only that the key is present, so an empty map counts too; PublishResets removes such an
// entry.
bool HasResets() {
  ValueMap* cache = StorageManager::PlayfabObject();
  return cache != nullptr && cache->find(PlayFabManager::kReset) != cache->end();
}

}  // namespace

bool StatisticsSync::Publish() {
  if (core_.state != State::Ready) {
    core_.Queue(Action::UpdateStats);
    return false;
  }
  PendingBatches::ReturnForeign(core_.playerId);
  // A batch already sent goes again as it was, before anything new.
  if (PendingBatches::Statistics()) return Send();
  if (!core_.merged) {
    core_.Queue(Action::UpdateStats);
    return false;
  }
  // Resets go before a new batch is taken; their answer calls Publish again, which then sends the
  // batch.
  if (HasResets()) return PublishResets();
  // The identifier is fixed when the batch is taken, and a repeat reuses it, so the server can
  // tell a resend from a new publication.
  if (!PendingBatches::TakeStatistics(core_.NewPublicationId(), core_.playerId)) return false;
  return Send();
}

bool StatisticsSync::Send() {
  std::optional<StatisticsBatch> batch = PendingBatches::Statistics();
  if (!batch) return false;
  // The version known before the sending, against which the answer is compared.
  std::int64_t current = PendingBatches::StoredVersion(PlayFabManager::kStatisticsVersion);
  std::uint64_t epoch = core_.epoch;
  // Set before the wait for the disk, so no other session call starts in between.
  core_.state = State::Loading;
  core_.WhenStored([this, batch = *batch, epoch, current] {
    core_.client.UpdatePlayerStatistics(
        batch.id, batch.values,
        [this, epoch, current, id = batch.id](const Engine::BackendOutcome<std::string>& outcome) {
          if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
            Engine::Log::Error("Error publishing the player's statistics.");
            Engine::Log::Error("{}", error->message);
            // The batch is not settled here and stays for the next Publish; the flag makes
            // Retrieve hold back until a sending succeeds.
            if (epoch == core_.epoch) sendFailed_ = true;
            core_.Finish(epoch);
            return;
          }
          // Settled by identifier whatever the epoch, since the server has taken the batch even if
          // the player has logged out. The version and the flag below belong to the current
          // sign-in only.
          PendingBatches::SettleStatistics(id);
          if (epoch == core_.epoch) {
            sendFailed_ = false;
            const std::string& text = std::get<std::string>(outcome);
            std::optional<std::int64_t> version = PendingBatches::ParseVersion(text);
            if (!version) {
              Engine::Log::Warning("PlayFabManager: the statistics version {} is not a number",
                                   text);
            } else {
              StorageManager::PlayfabObject()->insert_or_assign(
                  std::string(PlayFabManager::kStatisticsVersion), text);
            }
            // One publication raises the version by one: with 7 stored, an answer of 8 needs no
            // read, while 10 means other changes were made, so the statistics are read again. It
            // is queued before Finish, which launches the queue.
            if (!version || *version != current + 1) core_.Queue(Action::RetrieveStats);
            StorageManager::AppStateUpdated();
          }
          core_.Finish(epoch);
        });
  });
  return true;
}

bool StatisticsSync::PublishResets() {
  ValueMap* cache = StorageManager::PlayfabObject();
  const WholeNumberMap* resets = PendingMap(PlayFabManager::kReset);
  if (resets == nullptr || resets->empty()) {
    // With the key gone HasResets is false, so the call to Publish below cannot come back here.
    cache->erase(cache->find(PlayFabManager::kReset));
    StorageManager::AppStateUpdated();
    return Publish();
  }
  std::map<std::string, std::int32_t> sent;
  // A copy, because the pending map can change while the call is under way.
  for (const auto& [name, value] : *resets) sent[name] = static_cast<std::int32_t>(value);
  std::uint64_t epoch = core_.epoch;
  core_.state = State::Loading;
  core_.client.ResetPlayerStatistics(
      core_.NewPublicationId(), sent,
      [this, epoch, sent](const Engine::BackendOutcome<std::string>& outcome) {
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          // A failed reset is dropped, as a later correction records it again.
          Engine::Log::Error("Error resetting the player's statistics.");
          Engine::Log::Error("{}", error->message);
        }
        // Only the resets sent are settled; one recorded meanwhile waits for the next.
        if (auto* left = const_cast<WholeNumberMap*>(PendingMap(PlayFabManager::kReset))) {
          for (const auto& [name, value] : sent) {
            // The value must match as well as the name: if 5 was sent and 9 was recorded
            // meanwhile, the 9 stays for the next reset.
            if (auto found = left->find(name); found != left->end() && found->second == value) {
              left->erase(found);
            }
          }
          // The key goes with its last entry, as HasResets looks only for the key.
          if (left->empty()) {
            ValueMap* playfab = StorageManager::PlayfabObject();
            playfab->erase(playfab->find(PlayFabManager::kReset));
          }
        }
        StorageManager::AppStateUpdated();
        if (epoch != core_.epoch) return;
        // Publish would only queue itself in any other state. If it sends nothing, the queue has
        // to be run on here, as no further answer will do it.
        core_.state = State::Ready;
        if (!Publish()) core_.launchNext();
      });
  return true;
}

bool StatisticsSync::Retrieve() {
  if (core_.state != State::Ready) {
    core_.Queue(Action::RetrieveStats);
    return false;
  }
  PendingBatches::ReturnForeign(core_.playerId);
  if (PendingBatches::Statistics()) {
    // What the backend holds is unknown until the batch in flight is settled.
    if (sendFailed_) {
      Engine::Log::Warning("PlayFabManager: the statistics read waits for the next publication");
      return false;
    }
    // Put at the front so that the read follows directly once the batch is answered, ahead of
    // other queued actions.
    core_.queue.push_front(Action::RetrieveStats);
    return Send();
  }
  std::uint64_t epoch = core_.epoch;
  core_.state = State::Loading;
  core_.client.GetStatistics(
      [this, epoch](const Engine::BackendOutcome<Engine::BackendStatistics>& outcome) {
        if (epoch != core_.epoch) return;
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          core_.state = State::Ready;
          Engine::Log::Error("Error error retrieving the player's statistics.");
          Engine::Log::Error("{}", error->message);
          core_.Finish(epoch);
          return;
        }
        std::map<std::string, int, std::less<>> server;
        for (const auto& [name, value] : std::get<Engine::BackendStatistics>(outcome)) {
          server[name] = value;
        }
        // The pending changes as they are now, recorded during the call included.
        if (const WholeNumberMap* pending = PendingMap(PlayFabManager::kStatistics)) {
          for (const auto& [name, delta] : *pending) {
            auto found = server.find(name);
            // Server 40 with a pending 5 gives 45, held within the 32-bit range. A "HighScore" of
            // 900 with a pending 1200 gives 1200, and a name the server lacks takes the pending
            // value as it is.
            if (found != server.end() && !KeepsHighest(name)) {
              found->second = static_cast<int>(
                  std::clamp<std::int64_t>(found->second + delta, INT32_MIN, INT32_MAX));
            } else {
              server[name] = static_cast<int>(delta);
            }
          }
        }
        StatisticsAccessLayer::StatisticsSynchronized(server);
        // Looked up again after the merge instead of keeping the earlier pointer. What is still
        // pending is queued before Finish, so that Finish can launch it.
        const WholeNumberMap* pending = PendingMap(PlayFabManager::kStatistics);
        if ((pending != nullptr && !pending->empty()) || HasResets())
          core_.Queue(Action::UpdateStats);
        core_.Finish(epoch);
      });
  return true;
}

}  // namespace Tallowen
