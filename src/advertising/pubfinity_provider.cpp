/*
 * Answers the advertising calls from two stored states without calling a network: readiness
 * compares one of them with AdAvailable, and a show logs the state and raises AdCompleted with
 * false.
 */
#include "advertising/pubfinity_provider.h"

#include <boost/describe/enum_to_string.hpp>
#include <string>

#include "platform/base/log.h"

bool PubfinityProvider::IsAdReady(Tallowen::AdType type) {
  const Tallowen::AdState state =
      type == Tallowen::AdType::Interstitial ? interstitialState_ : rewardedState_;
  return state == Tallowen::AdState::AdAvailable;
}

void PubfinityProvider::ShowAd(Tallowen::AdType type) {
  const Tallowen::AdState state =
      type == Tallowen::AdType::Rewarded ? rewardedState_ : interstitialState_;
  DebugLog(std::string("AdvertisingManager: Skipping show: ") +
           boost::describe::enum_to_string(state, "Unknown"));
  DebugLog("HandleVideoClosed called: False");
  // Raised on the spot, before ShowAd returns.
  AdCompleted.Raise(type, false);
}
