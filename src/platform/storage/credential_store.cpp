/*
 * Queues credential requests and serves them one at a time on a worker thread. A request passes
 * through Submit() into requests_, Work() takes it off and has Serve() call the backend, and the
 * outcome comes back as a closure in answers_ that DeliverAnswers() runs on its caller's thread.
 * One mutex covers the queue, the answers and serving_, and it is released while the backend works
 * and while answers run.
 */
#include "platform/storage/credential_store.h"

#include <sodium.h>

#include "platform/base/log.h"
#include "platform/storage/desktop_keyring.h"
#include "platform/storage/sealed_credential_file.h"

namespace Engine {

struct CredentialStore::Request {
  enum class Kind { Get, Set, Erase };

  Kind kind;
  std::string key;
  std::string secret;
  SecretAnswer secretAnswer;
  DoneAnswer doneAnswer;
};

CredentialStore::CredentialStore(std::filesystem::path dataFolder, Keyring keyring)
    : dataFolder_(std::move(dataFolder)),
      keyring_(keyring),
      worker_([this](const std::stop_token& stop) { Work(stop); }) {}

CredentialStore::~CredentialStore() {
  worker_.request_stop();
  wake_.notify_all();
  worker_.join();
}

void CredentialStore::Get(std::string key, SecretAnswer answer) {
  Submit({Request::Kind::Get, std::move(key), {}, std::move(answer), {}});
}

void CredentialStore::Set(std::string key, std::string secret, DoneAnswer answer) {
  Submit({Request::Kind::Set, std::move(key), std::move(secret), {}, std::move(answer)});
}

void CredentialStore::Erase(std::string key, DoneAnswer answer) {
  Submit({Request::Kind::Erase, std::move(key), {}, {}, std::move(answer)});
}

void CredentialStore::Submit(Request request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  wake_.notify_one();
}

void CredentialStore::DeliverAnswers() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Swapping the list out lets the answers run unlocked: one that makes a new request locks
    // mutex_ again in Submit(), which would deadlock if it were still held here.
    ready.swap(answers_);
  }
  for (auto& answer : ready) answer();
}

void CredentialStore::WaitUntilServed() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, since the last request may be off the queue and still with the
  // backend.
  served_.wait(lock, [this] { return requests_.empty() && !serving_; });
}

std::unique_ptr<CredentialBackend> CredentialStore::ChooseBackend() const {
  if (keyring_ == Keyring::IfReachable) {
    if (auto keyring = DesktopKeyring::Connect()) return keyring;
  }
  return std::make_unique<SealedCredentialFile>(dataFolder_);
}

void CredentialStore::Work(const std::stop_token& stop) {
  std::unique_ptr<CredentialBackend> backend;
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      // Requests made before the stop still run, so that a secret set at quit is kept.
      wake_.wait(lock, stop, [this] { return !requests_.empty(); });
      if (requests_.empty()) return;
      request = std::move(requests_.front());
      requests_.pop_front();
      // Set under the same lock as the pop, so WaitUntilServed() cannot find an empty queue with
      // the request unaccounted for.
      serving_ = true;
    }
    // Chosen on the first request and on this thread, because connecting to the keyring can block;
    // the choice then holds until the thread ends.
    if (!backend) backend = ChooseBackend();
    std::function<void()> answer = Serve(*backend, request);
    sodium_memzero(request.secret.data(), request.secret.size());
    {
      std::lock_guard lock(mutex_);
      if (answer) answers_.push_back(std::move(answer));
      serving_ = false;
    }
    served_.notify_all();
  }
}

std::function<void()> CredentialStore::Serve(CredentialBackend& backend, Request& request) const {
  switch (request.kind) {
    case Request::Kind::Get:
      if (!request.secretAnswer) return {};
      // The lookup runs here, while the closure is built on the worker; calling the closure later
      // just hands the result over.
      return [answer = std::move(request.secretAnswer),
              secret = backend.Get(request.key)]() mutable { answer(std::move(secret)); };
    case Request::Kind::Set: {
      bool succeeded = backend.Set(request.key, request.secret);
      if (!request.doneAnswer) return {};
      return [answer = std::move(request.doneAnswer), succeeded] { answer(succeeded); };
    }
    case Request::Kind::Erase: {
      bool succeeded = backend.Erase(request.key);
      if (!request.doneAnswer) return {};
      return [answer = std::move(request.doneAnswer), succeeded] { answer(succeeded); };
    }
  }
  return {};
}

}  // namespace Engine
