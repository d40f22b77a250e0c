/*
 * Puts an account service behind clients whose calls fail on seeded draws. The backend and its
 * clients share one State, so a client goes on working across a restart, which swaps the service
 * inside that State. Transport may drop a call before the service sees it or drop the reply
 * afterwards, and it runs the completion only once the mutex is released.
 */
#include "support/flaky_backend.h"

#include "platform/services/backend_client_base.h"

namespace Testing {

struct FlakyBackend::State {
  Server::AccountSettings settings;
  // Held by reference, so the clock must outlive the backend and every client made from it.
  const Engine::Clock& clock;
  std::mt19937_64 random;
  std::unique_ptr<Server::AccountService> service;
  double lostRequests = 0;
  double lostAnswers = 0;
  bool down = false;
  int requestsLost = 0;
  int answersLost = 0;
  std::mutex mutex;

  State(Server::AccountSettings given, const Engine::Clock& serverClock, std::uint64_t seed)
      : settings(std::move(given)), clock(serverClock), random(seed) {
    service = std::make_unique<Server::AccountService>(settings, clock);
  }
  // Odds of 0 return without a draw, so a loss that is switched off leaves the random sequence
  // where it was. With odds of 0.25, a draw of 0.2 is a loss and one of 0.25 is not.
  bool Chance(double odds) {
    return odds > 0 && std::uniform_real_distribution<double>(0, 1)(random) < odds;
  }
};

class FlakyBackend::Client final : public Engine::BackendClientBase {
 public:
  explicit Client(std::shared_ptr<State> state) : state_(std::move(state)) {}

 protected:
  void Transport(Engine::BackendRequest request, Completion done) override {
    // Both kinds of loss give this same reply, so the caller can't tell whether the server did the
    // work.
    Engine::BackendReply lost{0, "", "The server could not be reached."};
    std::unique_lock lock(state_->mutex);
    if (state_->down || state_->Chance(state_->lostRequests)) {
      ++state_->requestsLost;
      // The mutex is not recursive: a completion that sends another request at once would lock it
      // a second time on this thread.
      lock.unlock();
      done(std::move(lost));
      return;
    }
    Server::AccountReply reply = state_->service->Handle(
        {std::move(request.call), std::move(request.body), std::move(request.token), "127.0.0.1"});
    if (state_->Chance(state_->lostAnswers)) {
      ++state_->answersLost;
      lock.unlock();
      done(std::move(lost));
      return;
    }
    lock.unlock();
    done({reply.status, std::move(reply.body), {}});
  }

 private:
  std::shared_ptr<State> state_;
};

FlakyBackend::FlakyBackend(std::filesystem::path databaseFile, const Engine::Clock& clock,
                           Options options) {
  Server::AccountSettings settings;
  settings.databaseFile = std::move(databaseFile);
  settings.configuration = std::move(options.configuration);
  settings.cheapPasswordHashing = true;
  // A game restarted a hundred times signs in a hundred times.
  settings.attemptsPerPeer = 100000;
  settings.attemptsPerEmail = 100000;
  state_ = std::make_shared<State>(std::move(settings), clock, options.seed);
}

FlakyBackend::~FlakyBackend() = default;

std::unique_ptr<Engine::BackendClient> FlakyBackend::MakeClient() {
  return std::make_unique<Client>(state_);
}

void FlakyBackend::SetLosses(double requests, double answers) {
  std::lock_guard lock(state_->mutex);
  state_->lostRequests = requests;
  state_->lostAnswers = answers;
}

void FlakyBackend::Restart(Server::BackendConfiguration configuration) {
  std::lock_guard lock(state_->mutex);
  // The old service goes first, so that two are never open on the same database file.
  state_->service.reset();
  state_->settings.configuration = std::move(configuration);
  state_->service = std::make_unique<Server::AccountService>(state_->settings, state_->clock);
}

void FlakyBackend::Restart() {
  Restart(state_->settings.configuration);
}

void FlakyBackend::SetDown(bool down) {
  std::lock_guard lock(state_->mutex);
  state_->down = down;
}

Server::AccountReply FlakyBackend::Call(const Server::AccountRequest& request) {
  // Neither the loss odds nor SetDown is looked at here, so this reaches the service even while
  // clients can't.
  std::lock_guard lock(state_->mutex);
  return state_->service->Handle(request);
}

int FlakyBackend::LostRequests() const {
  return state_->requestsLost;
}

int FlakyBackend::LostAnswers() const {
  return state_->answersLost;
}

}  // namespace Testing
