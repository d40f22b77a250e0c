#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "account/playfab_manager.h"

namespace Engine {
class BackendClient;
class Random;
}  // namespace Engine

namespace Tallowen {

class BackendMerges;

// What the parts of the backend client share: the transport, the state, the action queue and the
// sign-in they act for. At most one session call is in flight, guarded by Loading.
struct SessionCore {
  using State = PlayFabManager::State;
  using Action = PlayFabManager::Action;

  SessionCore(Engine::BackendClient& backend, BackendMerges& economy, Engine::Random& generator)
      : client(backend), merges(economy), random(generator) {}

  Engine::BackendClient& client;
  BackendMerges& merges;
  Engine::Random& random;
  State state = State::Initial;
  PlayFabManager::AccountType type = PlayFabManager::AccountType::None;
  std::deque<Action> queue;
  std::string playerId;
  // Raised by Logout: an answer to a call of an earlier sign-in settles only what it sent.
  std::uint64_t epoch = 0;
  // False from a sign-in until its merges have run: nothing new is published before.
  bool merged = true;
  // Runs the queue on; set by the client.
  std::function<void()> launchNext;
  // Runs an action once the frame's writes are on disk (at once when not set): a publication
  // leaves only after the batch it sends is stored, so that a crash cannot send it twice.
  std::function<void(std::function<void()>)> afterCommit;
  std::shared_ptr<int> life = std::make_shared<int>(0);

  void WhenStored(std::function<void()> action) {
    if (!afterCommit) {
      action();
      return;
    }
    afterCommit([alive = std::weak_ptr<int>(life), action = std::move(action)] {
      if (!alive.expired()) action();
    });
  }

  bool Busy() const { return state == State::Loading || state == State::Authenticating; }
  void Queue(Action action) { queue.push_back(action); }
  // A queued call of `callEpoch` has answered: Ready, and the queue goes on.
  void Finish(std::uint64_t callEpoch) {
    if (callEpoch != epoch) return;
    state = State::Ready;
    launchNext();
  }
  // An identifier that the server applies once.
  std::string NewPublicationId();
};

}  // namespace Tallowen
