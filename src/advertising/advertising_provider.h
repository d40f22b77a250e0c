#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/event.h"

namespace Tallowen {

enum class AdType : std::int32_t { None = 0, Interstitial = 1, Rewarded = 2 };
BOOST_DESCRIBE_ENUM(AdType, None, Interstitial, Rewarded)

// Where an ad network stands with one kind of ad. AdShowing is never entered.
enum class AdState : std::int32_t {
  Initializing = 0,
  Initialized = 1,
  RequestingAd = 2,
  AdAvailable = 3,
  AdComplete = 4,
  AdFailed = 5,
  AdShowing = 6
};
BOOST_DESCRIBE_ENUM(AdState, Initializing, Initialized, RequestingAd, AdAvailable, AdComplete,
                    AdFailed, AdShowing)

}  // namespace Tallowen

// One ad network as the advertising manager sees it: it loads ads, says whether one is ready,
// shows it, and reports the end of an ad and a failed interstitial load through its events. The
// base has never an ad ready.
class AdvertisingProvider {
 public:
  using Settings = std::map<std::string, std::string, std::less<>>;
  static constexpr std::int32_t kDefaultBalance = 50;
  static constexpr std::string_view kPaidUserFlag = "PAID_USER";

  AdvertisingProvider() = default;
  AdvertisingProvider(const AdvertisingProvider&) = delete;
  AdvertisingProvider& operator=(const AdvertisingProvider&) = delete;
  virtual ~AdvertisingProvider() = default;

  // The name of the remote weights and of the ad analytics events.
  virtual std::string GetProviderName() const { return "None"; }
  // The text settings of the provider's entry in the advertisers table.
  virtual void Initialize(const Settings& /*config*/) {}
  virtual void LoadAds() {}
  virtual bool IsAdReady(Tallowen::AdType /*type*/) { return false; }
  virtual void ShowAd(Tallowen::AdType type) { AdCompleted.Raise(type, false); }

  // Raised when an ad of the kind ends: true when it was shown. The kind lets the manager tell a
  // late end of one ad from the end of the ad it waits for.
  Engine::Event<Tallowen::AdType, bool> AdCompleted;
  // Raised when an interstitial failed to load.
  Engine::Event<> AdLoadFailed;

  bool debugMode = false;
  // The provider's weight in the manager's choice.
  std::int32_t BalanceValue = kDefaultBalance;

 protected:
  // Written only in diagnostic mode.
  void DebugLog(std::string_view text) const;
  // No interstitials in a first session, for a paying player, or in the editor.
  static bool ShouldLoadInterstitials();
};
