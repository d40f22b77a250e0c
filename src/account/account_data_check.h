#pragma once

#include <optional>
#include <string>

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

  // The last texts the backend gave, for the weekly tournament.
  const std::optional<std::string>& WeeklyResult() const { return weeklyResult_; }
  const std::optional<std::string>& PrizeTable() const { return prizeTable_; }

 private:
  SessionCore& core_;
  std::optional<std::string> weeklyResult_;
  std::optional<std::string> prizeTable_;
};

}  // namespace Tallowen
