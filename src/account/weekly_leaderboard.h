#pragma once

#include <functional>

namespace Tallowen {

struct SessionCore;

// The weekly board's read and the removal of the weekly result, for the backend client's session.
class WeeklyLeaderboard {
 public:
  // `nameless` starts the display-name routine, for the player's own entry without a name.
  WeeklyLeaderboard(SessionCore& core, std::function<void()> nameless)
      : core_(core), nameless_(std::move(nameless)) {}

  // Reads the board around the player when Ready; otherwise queues the read, once. True when
  // it sent the read.
  bool Retrieve();
  // Runs beside the queue; `cleared` runs only when the backend removed the result.
  void Clear(std::function<void()> cleared);

 private:
  SessionCore& core_;
  std::function<void()> nameless_;
};

}  // namespace Tallowen
