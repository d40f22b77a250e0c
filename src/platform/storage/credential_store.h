#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class CredentialBackend;

// Secrets (passwords, tokens) kept apart from the preference store: in the desktop keyring when
// a Secret Service answers, otherwise in a sealed file of the data folder. Requests run in order
// on a worker thread, so no frame waits for the keyring; each answer is called on the main thread
// by DeliverAnswers(), in a later frame, never inside the request. Secrets are never logged.
class CredentialStore {
 public:
  enum class Keyring { IfReachable, Never };
  using SecretAnswer = std::function<void(std::optional<std::string> secret)>;
  using DoneAnswer = std::function<void(bool succeeded)>;

  explicit CredentialStore(std::filesystem::path dataFolder,
                           Keyring keyring = Keyring::IfReachable);
  // Finishes the requests already made; answers not yet delivered are dropped.
  ~CredentialStore();
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // The secret under `key`, or nothing when none is kept (or the keyring refused).
  void Get(std::string key, SecretAnswer answer);
  void Set(std::string key, std::string secret, DoneAnswer answer = {});
  void Erase(std::string key, DoneAnswer answer = {});

  // Calls the answers that are ready; the owner calls it once a frame on the main thread.
  void DeliverAnswers();
  // Blocks until every request made so far has been served, so that its answer goes out with the
  // next DeliverAnswers(). For drivers that run frames faster than the worker can be scheduled.
  void WaitUntilServed();

 private:
  struct Request;

  void Submit(Request request);
  void Work(const std::stop_token& stop);
  std::unique_ptr<CredentialBackend> ChooseBackend() const;
  std::function<void()> Serve(CredentialBackend& backend, Request& request) const;

  std::filesystem::path dataFolder_;
  Keyring keyring_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable served_;
  std::deque<Request> requests_;
  bool serving_ = false;  // the worker holds a request taken off the queue
  std::vector<std::function<void()>> answers_;
  // Last, so that it stops before the queues go.
  std::jthread worker_;
};

}  // namespace Engine
