#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// The platform's game services (achievements, leaderboards of the device's own store), as the game
// uses them: authenticating the local player. Answers come from Poll(), on the main thread.
class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual void Authenticate(std::function<void(bool authenticated)> done) = 0;
  virtual void Poll() = 0;
};

// This computer has no game services: every authentication answers that it failed.
class UnavailableGameServices final : public GameServices {
 public:
  void Authenticate(std::function<void(bool)> done) override {
    answers_.push_back(std::move(done));
  }
  void Poll() override {
    auto answers = std::exchange(answers_, {});
    for (auto& answer : answers) {
      if (answer) answer(false);
    }
  }

 private:
  std::vector<std::function<void(bool)>> answers_;
};

}  // namespace Engine
