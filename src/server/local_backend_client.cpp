/*
 * Runs the accounts service on a worker thread and answers client calls from a queue. A client's
 * Transport posts a job to its host, Work takes jobs in order, hands each to the service and calls
 * the completion with the reply. The queue and the stop flag are the state that callers and worker
 * share, both under one mutex. Completions therefore run on the worker thread, not on the
 * caller's.
 */
#include "server/local_backend_client.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace Server {

namespace {

// What the attempt limits see of the game itself.
constexpr const char* kLocalPeer = "local";

}  // namespace

// Uses make_shared because MakeClient calls shared_from_this, which throws on a host that no
// shared_ptr owns.
std::shared_ptr<LocalBackendHost> LocalBackendHost::Open(const std::filesystem::path& dataFolder,
                                                         const Engine::Clock& clock,
                                                         BackendConfiguration configuration) {
  AccountSettings settings;
  settings.databaseFile = dataFolder / kFileName;
  settings.configuration = std::move(configuration);
  return std::make_shared<LocalBackendHost>(std::move(settings), clock);
}

LocalBackendHost::LocalBackendHost(AccountSettings settings, const Engine::Clock& clock)
    : settings_(std::move(settings)), clock_(clock) {
  worker_ = std::thread([this] { Work(); });
}

// Work empties the queue before it returns, so this waits for the jobs still queued. It must not
// run on the worker itself, since a thread cannot join itself.
LocalBackendHost::~LocalBackendHost() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

std::unique_ptr<LocalBackendClient> LocalBackendHost::MakeClient() {
  return std::make_unique<LocalBackendClient>(shared_from_this());
}

void LocalBackendHost::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void LocalBackendHost::Work() {
  std::unique_ptr<AccountService> service;
  try {
    service = std::make_unique<AccountService>(settings_, clock_);
  } catch (const std::exception& failure) {
    Engine::Log::Error("The backend cannot open {}: {}", settings_.databaseFile.string(),
                       failure.what());
  }
  // A failed opening is not tried again: service stays null and each job gets the 500 reply below.
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // What is still queued is answered before the host goes.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The lock is released by now, so a completion may post another job without a deadlock.
    if (service) {
      job.done(service->Handle(job.request));
    } else {
      nlohmann::json error = {{"error",
                               {{"code", static_cast<int>(Engine::BackendErrorCode::ServerError)},
                                {"message", "The game's own accounts could not be opened."}}}};
      job.done({500, error.dump(), "application/json"});
    }
  }
}

void LocalBackendClient::Transport(Engine::BackendRequest request, Completion done) {
  AccountRequest call{std::move(request.call), std::move(request.body), std::move(request.token),
                      kLocalPeer};
  host_->Post({std::move(call), [done = std::move(done)](AccountReply reply) {
                 done(Engine::BackendReply{reply.status, std::move(reply.body), {}});
               }});
}

}  // namespace Server
