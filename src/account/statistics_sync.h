#pragma once

namespace Tallowen {

struct SessionCore;

// Publishes the pending statistics and resets, and reads the backend's statistics back into the
// statistics merge. Each call returns whether a call went out.
class StatisticsSync {
 public:
  explicit StatisticsSync(SessionCore& core) : core_(core) {}

  bool Publish();
  bool Retrieve();

 private:
  bool PublishResets();
  bool Send();

  SessionCore& core_;
  // The last sending of the batch in flight failed: a read waits for the next publication rather
  // than counting what the backend may lack.
  bool sendFailed_ = false;
};

}  // namespace Tallowen
