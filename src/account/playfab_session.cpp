#include "account/playfab_session.h"

#include <fmt/format.h>

#include <random>

#include "core/storage_manager.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/uuid.h"
#include "platform/services/backend_client.h"

namespace Tallowen {

namespace {

using State = PlayFabManager::State;
using Action = PlayFabManager::Action;

constexpr std::string_view kInstallationKey = "Publication.Installation";
constexpr std::string_view kCountKey = "Publication.Count";

}  // namespace

std::string SessionCore::NewPublicationId() {
  // The server applies an identifier once per player, so it must never come again: not after a
  // restart, whose generator may repeat its seed, nor from another device of the player. An
  // installation's own random part, made once, and a count kept beside it in the cache.
  ValueMap* cache = StorageManager::PlayfabObject();
  std::string installation;
  if (auto found = cache->find(kInstallationKey); found != cache->end() && found->second.Text()) {
    installation = *found->second.Text();
  } else {
    Engine::Random own(std::random_device{}());
    installation = Engine::Uuid::Generate(own).ToString();
    cache->insert_or_assign(std::string(kInstallationKey), installation);
  }
  std::int64_t count = 0;
  if (auto found = cache->find(kCountKey); found != cache->end()) {
    count = found->second.WholeNumber().value_or(0);
  }
  cache->insert_or_assign(std::string(kCountKey), count + 1);
  StorageManager::AppStateUpdated();
  return fmt::format("{}-{}", installation, count + 1);
}

PlayFabSession::PlayFabSession(Engine::BackendClient& client, BackendMerges& merges,
                               Engine::Random& random, FacebookSession* facebook, Settings settings)
    : core_(client, merges, random),
      statistics_(core_),
      inventory_(core_),
      data_(core_),
      signIn_(core_, data_, statistics_, facebook, std::move(settings.openIdConnection),
              std::move(settings.server)),
      leaderboard_(core_, [this] { signIn_.PopulateDisplayName(); }) {
  core_.launchNext = [this] { LaunchNextAction(); };
  core_.afterCommit = std::move(settings.afterCommit);
}

void PlayFabSession::Update() {
  core_.client.Poll();
  signIn_.Update();
}

bool PlayFabSession::IsLoggedIn() const {
  return core_.state == State::Loading || core_.state == State::Ready;
}

void PlayFabSession::UpdateInventory() {
  if (!inventory_.Publish() && core_.state == State::Ready) LaunchNextAction();
}

void PlayFabSession::UpdateStatistics() {
  if (!statistics_.Publish() && core_.state == State::Ready) LaunchNextAction();
}

void PlayFabSession::Logout() {
  core_.state = State::Initial;
  core_.type = PlayFabManager::AccountType::None;
  core_.queue.clear();
  ++core_.epoch;
  core_.merged = true;
  signIn_.Forget();
  core_.client.Logout();
}

void PlayFabSession::DeletePlayerAccount(std::function<void(const std::string&)> done) {
  core_.client.DeleteUser(
      [done = std::move(done)](const Engine::BackendOutcome<Engine::BackendDone>& outcome) {
        if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
          Engine::Log::Error("Error deleting the player's account.");
          Engine::Log::Error("{}", error->message);
          if (done) done(error->message);
          return;
        }
        Engine::Log::Info("Player account deleted successfully.");
        if (done) done({});
      });
}

void PlayFabSession::LaunchNextAction() {
  // A call that completes within a dispatch comes back here: the outer pass goes on instead.
  if (launching_) return;
  launching_ = true;
  // One pass looks at each queued action once, so that actions that cannot run yet (and go
  // back to the tail) do not turn the pass into a loop.
  std::size_t looks = core_.queue.size();
  while (looks-- > 0 && !core_.queue.empty() && !core_.Busy()) {
    Action action = core_.queue.front();
    core_.queue.pop_front();
    if (Dispatch(action)) break;
  }
  launching_ = false;
}

bool PlayFabSession::Dispatch(Action action) {
  switch (action) {
    case Action::RetrieveStats:
      return statistics_.Retrieve();
    case Action::UpdateStats:
      return statistics_.Publish();
    case Action::RetrieveInventory:
      return inventory_.Retrieve();
    case Action::UpdateInventory:
      return inventory_.Publish();
    case Action::CreateEmailAccount:
      return signIn_.RunQueuedRegistration();
    case Action::LoginEmailAccount:
      return signIn_.RunQueuedEmailLogin();
    case Action::LoginAppleSignIn:
      return signIn_.RunQueuedAppleLogin();
    case Action::NotifySynchronized:
      if (auto* event = PlayFabManager::PlayFabManagerSynchronized()) event->Raise();
      return false;
    case Action::CheckReadOnlyData:
      if (core_.state != State::Ready) return false;
      data_.CheckForStatisticsUpdate();
      return true;
    case Action::RetrieveLeaderboard:
      return leaderboard_.Retrieve();
    case Action::FacebookLogin:
      // Neither is ever queued: linking serves a Game Center login, which this system never makes.
    case Action::GameCenterLogin:
      return false;
  }
  return false;
}

}  // namespace Tallowen
