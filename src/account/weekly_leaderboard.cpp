/*
 * Reads the weekly board around the signed-in player, passes it to PlayFabManager as a
 * TournamentDefinition, and clears the weekly results on request. Retrieve is a session call that
 * needs Ready, holds Loading and ends in Finish, whereas Clear goes straight to the client without
 * touching the state or the queue.
 */
#include "account/weekly_leaderboard.h"

#include <algorithm>

#include "account/session_core.h"
#include "account/tournament_records.h"
#include "core/statistics_access_layer.h"
#include "platform/base/log.h"
#include "platform/services/backend_client.h"

namespace Tallowen {

namespace {

using State = PlayFabManager::State;
using Action = PlayFabManager::Action;

}  // namespace

bool WeeklyLeaderboard::Retrieve() {
  if (core_.state != State::Ready) {
    // Queued at most once, since a single read serves repeated requests.
    if (std::find(core_.queue.begin(), core_.queue.end(), Action::RetrieveLeaderboard) ==
        core_.queue.end()) {
      core_.Queue(Action::RetrieveLeaderboard);
    }
    return false;
  }
  core_.state = State::Loading;
  std::uint64_t epoch = core_.epoch;
  core_.client.GetLeaderboardAroundPlayer(
      std::string(StatisticsAccessLayer::kWeeklyName),
      [this, epoch](const Engine::BackendOutcome<Engine::BackendLeaderboard>& outcome) {
        // The answer belongs to an earlier sign-in, so neither its board nor the state may be
        // touched.
        if (epoch != core_.epoch) return;
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          Engine::Log::Error("Error Retrieving the Weekly Leaderboard.");
          Engine::Log::Error("{}", error->message);
          core_.Finish(epoch);
          return;
        }
        const auto& board = std::get<Engine::BackendLeaderboard>(outcome);
        PlayFabManager::ReceiveWeeklyTournament(
            TournamentDefinition::FromLeaderboard(board, core_.playerId));
        for (const auto& entry : board.entries) {
          // Called while the state is still Loading, when the player's own entry has no display
          // name.
          if (entry.playerId == core_.playerId && entry.displayName.empty()) nameless_();
        }
        core_.Finish(epoch);
        // Raised after the records are handed over and after Finish, so the next queued action may
        // already be under way when listeners run. A failed read raises nothing.
        if (auto* event = PlayFabManager::PlayFabManagerTournamentDefinitionReceived()) {
          event->Raise();
        }
      });
  return true;
}

// `cleared` runs only on success and may be empty; a failure is just logged.
void WeeklyLeaderboard::Clear(std::function<void()> cleared) {
  core_.client.ClearLeaderboardResults(
      [cleared = std::move(cleared)](const Engine::BackendOutcome<Engine::BackendDone>& outcome) {
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          Engine::Log::Error("Error clearing the Weekly Leaderboard results. {}", error->message);
          return;
        }
        Engine::Log::Info("Weekly Results cleared successfully");
        if (cleared) cleared();
      });
}

}  // namespace Tallowen
