#pragma once

namespace Tallowen {

struct SessionCore;

// Publishes the pending unlocks and balance changes, and reads the backend's inventory back into
// the unlock and balance merges. Each call returns whether a call went out.
class InventorySync {
 public:
  explicit InventorySync(SessionCore& core) : core_(core) {}

  bool Publish();
  bool Retrieve();

 private:
  bool Send();

  SessionCore& core_;
  bool sendFailed_ = false;  // as in StatisticsSync
};

}  // namespace Tallowen
