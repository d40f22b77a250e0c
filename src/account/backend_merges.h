#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tallowen {

// What the backend client hands to the economy, which lives above it. The application connects
// it to the balance and unlock merges and the coin award.
class BackendMerges {
 public:
  virtual ~BackendMerges() = default;
  virtual void UnlocksSynchronized(const std::vector<std::string>& items) = 0;
  // The merge may overwrite entries of `balances`.
  virtual void CurrencySynchronized(std::map<std::string, std::int32_t, std::less<>>& balances) = 0;
  // Whether the first balance merge on this device has run: until it has, it takes the server's
  // own balances.
  virtual bool CurrenciesSynchronized() const = 0;
  // Coins the backend awards, published at once.
  virtual void AwardCoins(int amount) = 0;
  // The backend's migration flag: single play, and jokers and coins unlocked.
  virtual void ApplyMigration() = 0;
};

}  // namespace Tallowen
