/*
 * Asks the backend for versions, flags and small values and turns the replies into local state,
 * queued reads or a coin payout. The check after a sign-in compares the backend's versions with
 * those stored on the device, so that the full statistics and inventory reads are queued only when
 * needed. Replies that change the session or pay coins first compare the epoch taken at the
 * request with the session's current one and do nothing if it has moved on. The prize table and
 * the paid status reply make no such test.
 */
#include "account/account_data_check.h"

#include <charconv>

#include "account/backend_merges.h"
#include "account/pending_batches.h"
#include "account/session_core.h"
#include "account/tournament_records.h"
#include "core/storage_manager.h"
#include "platform/base/log.h"
#include "platform/services/backend_client.h"

namespace Tallowen {

namespace {

using State = PlayFabManager::State;
using Action = PlayFabManager::Action;

constexpr const char* kMigrationComplete = "Migration.FTUEComplete";
constexpr const char* kMigrationInitiated = "Migration.Initiated";
constexpr const char* kWeeklyPrize = "Weekly.Prize";
constexpr const char* kPrizeTable = "Tournament.Prizes.Weekly";
constexpr const char* kCoinsAward = "COINS_AWARD";

// Both texts go in as arguments, not as the format, so braces in a backend message are printed as
// they are.
void LogError(std::string_view line, const Engine::BackendError& error) {
  Engine::Log::Error("{}", line);
  Engine::Log::Error("{}", error.message);
}

// Whether the backend's version of `key` calls for a read: missing, newer, or not a number.
bool Newer(const std::map<std::string, std::string>& data, const char* key, std::int64_t stored) {
  auto found = data.find(key);
  if (found == data.end()) return true;
  std::optional<std::int64_t> version = PendingBatches::ParseVersion(found->second);
  if (!version) {
    Engine::Log::Warning("PlayFabManager: the backend's {} is not a version; read in full", key);
    return true;
  }
  // With 7 stored, "8" calls for a read, while "7" and "6" do not.
  return *version > stored;
}

}  // namespace

void AccountDataCheck::CheckForStatisticsUpdate() {
  // Both versions are taken before the request, so the reply is compared with what was stored when
  // the check began.
  std::int64_t currentStats = PendingBatches::StoredVersion(PlayFabManager::kStatisticsVersion);
  std::int64_t currentInventory = PendingBatches::StoredVersion(PlayFabManager::kInventoryVersion);
  std::uint64_t epoch = core_.epoch;
  core_.state = State::Loading;
  core_.client.GetReadOnlyData(
      {std::string(PlayFabManager::kStatisticsVersion),
       std::string(PlayFabManager::kInventoryVersion), kPaidUser, kMigrationComplete,
       kMigrationInitiated, kWeeklyPrize},
      [this, epoch, currentStats,
       currentInventory](const Engine::BackendOutcome<Engine::BackendData>& outcome) {
        // Must stay first: a reply to an earlier epoch may not touch the state, the queue or the
        // merges of the current one.
        if (epoch != core_.epoch) return;
        bool inventoryRead = false;
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          LogError("Got error getting read-only user data:", *error);
        } else {
          // Has to come before the paid status is handled below, because SetPaidUserFlag returns
          // without a call unless the state is Ready.
          core_.state = State::Ready;
          const auto& data = std::get<Engine::BackendData>(outcome).values;
          // A missing key gives an empty string, which counts as not "true" in the flag tests.
          auto value = [&](const char* key) {
            auto found = data.find(key);
            return found == data.end() ? std::string() : found->second;
          };
          bool paid = value(kPaidUser) == "true";
          if (paid) StorageManager::SetLocalFlag(kPaidUser, true);
          if (value(kMigrationInitiated) == "true") core_.merges.ApplyMigration();
          // The paid status spreads both ways: the backend's "true" sets the local flag, and a
          // flag held only here is sent up. Neither direction clears it.
          if (!paid && StorageManager::LocalFlag(kPaidUser)) SetPaidUserFlag();
          if (Newer(data, PlayFabManager::kStatisticsVersion.data(), currentStats)) {
            core_.Queue(Action::RetrieveStats);
          }
          if (Newer(data, PlayFabManager::kInventoryVersion.data(), currentInventory)) {
            core_.Queue(Action::RetrieveInventory);
            inventoryRead = true;
          }
          // Tested with contains because value() would turn a missing result into an empty one and
          // pass it on.
          if (data.contains(kWeeklyPrize)) PlayFabManager::ReceiveWeeklyResult(value(kWeeklyPrize));
        }
        // Without an inventory read there are no merges to wait for.
        if (!inventoryRead) core_.merged = true;
        core_.Queue(Action::NotifySynchronized);
        core_.Finish(epoch);
      });
}

void AccountDataCheck::RetrieveTitleData() {
  core_.client.GetTitleData(
      {kPrizeTable}, [](const Engine::BackendOutcome<std::map<std::string, std::string>>& outcome) {
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          LogError("Got error getting title data:", *error);
          return;
        }
        const auto& data = std::get<std::map<std::string, std::string>>(outcome);
        auto found = data.find(kPrizeTable);
        // A missing or unreadable table leaves the prizes already set in place.
        if (found == data.end()) return;
        auto rows = TournamentPrizeRow::ListFromText(found->second);
        if (!rows) {
          Engine::Log::Warning("PlayFabManager: the title data {} is not a list; kept the last",
                               kPrizeTable);
          return;
        }
        PlayFabManager::SetWeeklyTournamentPrizes(std::move(*rows));
      });
}

// Works in two requests: the first finds and parses the award, the second removes it, and the
// coins follow the second reply.
void AccountDataCheck::RetrievePlayerData() {
  std::uint64_t epoch = core_.epoch;
  core_.client.GetUserData(
      {}, [this, epoch](const Engine::BackendOutcome<Engine::BackendData>& outcome) {
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          LogError("Got error getting read-only user data:", *error);
          return;
        }
        const auto& data = std::get<Engine::BackendData>(outcome).values;
        auto found = data.find(kCoinsAward);
        if (found == data.end() || epoch != core_.epoch) return;
        int amount = 0;
        const std::string& text = found->second;
        auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), amount);
        // The whole text must be one int: "250" gives 250, while "250x", " 250" and a number too
        // large for int are skipped. A skipped entry is not removed, so the next call meets it
        // again.
        if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
          Engine::Log::Warning("PlayFabManager: the coin award {} is not a number; skipped", text);
          return;
        }
        core_.client.RemoveUserData(
            {kCoinsAward},
            [this, epoch, amount](const Engine::BackendOutcome<Engine::BackendData>& removed) {
              if (const auto* error = std::get_if<Engine::BackendError>(&removed)) {
                LogError("Got error getting read-only user data:", *error);
                return;
              }
              // The award is paid only once it is gone from the backend.
              if (epoch == core_.epoch) core_.merges.AwardCoins(amount);
            });
      });
}

// The reply is only logged. After a failure the local flag still stands, so a later check that
// finds the backend without "true" sends it again.
void AccountDataCheck::SetPaidUserFlag() {
  if (core_.state != State::Ready) return;
  core_.client.SetPaidStatus([](const Engine::BackendOutcome<Engine::BackendDone>& outcome) {
    if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
      LogError("Error Setting the Paid Status Flag.", *error);
    } else {
      Engine::Log::Info("Paid Status Flag saved successfully.");
    }
  });
}

}  // namespace Tallowen
