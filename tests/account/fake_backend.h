/*
 * Stands in for the backend by turning each request into a Call that waits in open. A test
 * triggers some code, looks at the waiting call with Waiting or Next, then finishes it with
 * Answer, which runs the closure that Add built around the caller's callback. Success values are
 * public fields read at that moment, so a test can change them between request and answer. Logout
 * takes another path: it has no callback, so it is only counted and named.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/backend_client.h"

namespace Tallowen {

// A backend that keeps every call until the test answers it, with the success values set below
// (read when the answer is given) or with an error.
class FakeBackend final : public Engine::BackendClient {
 public:
  // Requests fill in just the fields they have arguments for; the others stay empty, and Add sets
  // name and answer.
  struct Call {
    std::string name = {};
    std::string publicationId = {};
    std::map<std::string, std::int32_t> values = {};  // statistics, or currency deltas
    std::vector<std::string> items = {};
    std::string text = {};  // a display name, an e-mail address
    // Called with no error for success, or with the error the caller shall receive.
    std::function<void(const std::optional<Engine::BackendError>&)> answer = {};
  };

  Engine::BackendLogin login{"P1", false};
  Engine::BackendProfile profile{"P1", "417-Anna K"};
  Engine::BackendStatistics statistics;
  Engine::BackendInventory inventory;
  Engine::BackendData readOnly{{{"Statistics.Version", "0"}, {"Inventory.Version", "0"}}, 1};
  Engine::BackendData userData;
  std::map<std::string, std::string> titleData;
  Engine::BackendLeaderboard leaderboard;
  // The answer to all three publishing calls: statistics updates, statistics resets and item
  // updates.
  std::string version = "1";
  Engine::BackendSettings settings;

  std::deque<Call> open;           // not answered yet
  // Keeps answered calls and logouts too, which open does not, so a test can check the order of
  // everything that happened.
  std::vector<std::string> names;  // every call made, in order
  int logouts = 0;

  bool Waiting(std::string_view name) const {
    for (const auto& call : open) {
      if (call.name == name) return true;
    }
    return false;
  }
  // The reference points into open, so it must be read before Answer removes the call. A missing
  // call throws with its name instead of returning something empty.
  const Call& Next(std::string_view name) const {
    for (const auto& call : open) {
      if (call.name == name) return call;
    }
    throw std::logic_error("no open call " + std::string(name));
  }
  // Answers the oldest open call of that name.
  void Answer(std::string_view name,
              const std::optional<Engine::BackendError>& error = std::nullopt) {
    for (auto at = open.begin(); at != open.end(); ++at) {
      if (at->name == name) {
        // The call leaves the queue before its answer runs, because the callback may make new
        // requests or answer others, and both change open. The iterator is dead after erase, hence
        // the immediate return.
        Call call = std::move(*at);
        open.erase(at);
        call.answer(error);
        return;
      }
    }
    throw std::logic_error("no open call " + std::string(name));
  }
  // A ready-made error to pass to Answer for a connection that failed.
  static Engine::BackendError Lost() {
    return {Engine::BackendErrorCode::Transport, "The server could not be reached."};
  }

  void RegisterEmail(const std::string& email, const std::string&,
                     Callback<Engine::BackendLogin> done) override {
    // The address is recorded but the password is not, so tests can check only the former.
    Add<Engine::BackendLogin>("register", done, [this] { return login; }, {.text = email});
  }
  void LoginEmail(const std::string& email, const std::string&,
                  Callback<Engine::BackendLogin> done) override {
    Add<Engine::BackendLogin>("login/email", done, [this] { return login; }, {.text = email});
  }
  void LoginSocial(const std::string& token, bool, Callback<Engine::BackendLogin> done) override {
    // The token goes into text; the flag beside it is not recorded.
    Add<Engine::BackendLogin>("login/social", done, [this] { return login; }, {.text = token});
  }
  void LoginOpenId(const std::string&, const std::string&,
                   Callback<Engine::BackendLogin> done) override {
    // Neither argument is kept, so a test can see only that the call was made.
    Add<Engine::BackendLogin>("login/openid", done, [this] { return login; });
  }
  void LinkSocial(const std::string&, Callback<Engine::BackendDone> done) override {
    Add<Engine::BackendDone>("link/social", done, [] { return Engine::BackendDone{}; });
  }
  void Logout() override {
    // Takes effect at once and never appears in open, so there is nothing to answer.
    ++logouts;
    names.push_back("logout");
  }
  void GetProfile(Callback<Engine::BackendProfile> done) override {
    Add<Engine::BackendProfile>("profile/get", done, [this] { return profile; });
  }
  void UpdateDisplayName(const std::string& name, Callback<Engine::BackendDone> done) override {
    Add<Engine::BackendDone>("profile/display-name", done, [] { return Engine::BackendDone{}; },
                             {.text = name});
  }
  void GetStatistics(Callback<Engine::BackendStatistics> done) override {
    Add<Engine::BackendStatistics>("statistics/get", done, [this] { return statistics; });
  }
  void GetInventory(Callback<Engine::BackendInventory> done) override {
    Add<Engine::BackendInventory>("inventory/get", done, [this] { return inventory; });
  }
  void GetReadOnlyData(const std::vector<std::string>& keys,
                       Callback<Engine::BackendData> done) override {
    // The keys are recorded for checking but do not filter the answer: all of readOnly comes back
    // whatever was asked for.
    Add<Engine::BackendData>("read-only-data/get", done, [this] { return readOnly; },
                             {.items = keys});
  }
  void GetUserData(const std::vector<std::string>&, Callback<Engine::BackendData> done) override {
    Add<Engine::BackendData>("user-data/get", done, [this] { return userData; });
  }
  void RemoveUserData(const std::vector<std::string>& keys,
                      Callback<Engine::BackendData> done) override {
    // Removing changes nothing in userData. A test that wants the keys gone from the answer has to
    // set userData itself before answering.
    Add<Engine::BackendData>("user-data/remove", done, [this] { return userData; },
                             {.items = keys});
  }
  void GetTitleData(const std::vector<std::string>&,
                    Callback<std::map<std::string, std::string>> done) override {
    Add<std::map<std::string, std::string>>("title-data/get", done, [this] { return titleData; });
  }
  void GetLeaderboardAroundPlayer(const std::string& statistic,
                                  Callback<Engine::BackendLeaderboard> done) override {
    Add<Engine::BackendLeaderboard>("leaderboard/around-player", done,
                                    [this] { return leaderboard; }, {.text = statistic});
  }
  void UpdatePlayerStatistics(const std::string& id, const Engine::BackendStatistics& deltas,
                              Callback<std::string> done) override {
    // The values here are differences, while resetPlayerStatistics stores absolute values in the
    // same field. The call's name tells them apart.
    Add<std::string>("updatePlayerStatistics", done, [this] { return version; },
                     {.publicationId = id, .values = deltas});
  }
  void ResetPlayerStatistics(const std::string& id, const Engine::BackendStatistics& values,
                             Callback<std::string> done) override {
    Add<std::string>("resetPlayerStatistics", done, [this] { return version; },
                     {.publicationId = id, .values = values});
  }
  void UpdatePlayerItems(const std::string& id, const std::vector<std::string>& items,
                         const std::map<std::string, std::int32_t>& currencyDeltas,
                         Callback<std::string> done) override {
    // One publication carries both items and currency differences under a single id.
    Add<std::string>("updatePlayerItems", done, [this] { return version; },
                     {.publicationId = id, .values = currencyDeltas, .items = items});
  }
  void SetPaidStatus(Callback<Engine::BackendDone> done) override {
    Add<Engine::BackendDone>("setPaidStatus", done, [] { return Engine::BackendDone{}; });
  }
  void DeleteUser(Callback<Engine::BackendDone> done) override {
    Add<Engine::BackendDone>("deleteUser", done, [] { return Engine::BackendDone{}; });
  }
  void ClearLeaderboardResults(Callback<Engine::BackendDone> done) override {
    Add<Engine::BackendDone>("clearLeaderboardResults", done, [] { return Engine::BackendDone{}; });
  }
  void SendRecoveryEmail(const std::string& email, Callback<Engine::BackendDone> done) override {
    Add<Engine::BackendDone>("recovery", done, [] { return Engine::BackendDone{}; },
                             {.text = email});
  }
  void GetRemoteSettings(Callback<Engine::BackendSettings> done) override {
    Add<Engine::BackendSettings>("remote-settings", done, [this] { return settings; });
  }
  // Polling delivers nothing; a call is completed by Answer alone.
  void Poll() override {}
  // Stays true after Logout as well, so code that asks for a session is never held back by this
  // fake.
  bool HasSession() const override { return true; }

 private:
  // Two overloads, not a default argument: clang cannot use Call's member initializers in a
  // default argument inside this class.
  template <class T>
  void Add(std::string name, Callback<T> done, std::function<T()> value) {
    // Callers spell out T because it cannot be deduced from a lambda passed as a std::function.
    Add<T>(std::move(name), std::move(done), std::move(value), Call());
  }
  template <class T>
  void Add(std::string name, Callback<T> done, std::function<T()> value, Call call) {
    // Copied, not moved, because the name is needed again for names below.
    call.name = name;
    // The value function runs only on success and only when the answer is given. Capturing the
    // function instead of its result is what lets later changes to the public fields count.
    call.answer = [done = std::move(done),
                   value = std::move(value)](const std::optional<Engine::BackendError>& error) {
      if (error) {
        done(*error);
      } else {
        done(value());
      }
    };
    names.push_back(std::move(name));
    open.push_back(std::move(call));
  }
};

}  // namespace Tallowen
