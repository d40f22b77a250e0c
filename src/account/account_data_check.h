#pragma once

namespace Tallowen {

struct SessionCore;

// The reads beside the statistics and inventory: the read-only data check after a sign-in
// (versions, paid status, migration, the weekly result), the title data and the user data.
class AccountDataCheck {
 public:
  static constexpr const char* kPaidUser = "PAID_USER";

  explicit AccountDataCheck(SessionCore& core) : core_(core) {}

  // Sets Loading without a state test; the queue receives the reads the versions call for, then
  // NotifySynchronized, also when the check fails.
  void CheckForStatisticsUpdate();
  void RetrieveTitleData();
  void RetrievePlayerData();
  // Calls "setPaidStatus" when Ready.
  void SetPaidUserFlag();

 private:
  SessionCore& core_;
};

}  // namespace Tallowen
