#pragma once

#include "advertising/advertising_provider.h"

// A network that is not integrated: its states never leave Initializing, so it is never ready,
// and a show is skipped and reported as not shown.
class PubfinityProvider final : public AdvertisingProvider {
 public:
  std::string GetProviderName() const override { return "Pubfinity"; }
  bool IsAdReady(Tallowen::AdType type) override;
  void ShowAd(Tallowen::AdType type) override;

 private:
  Tallowen::AdState interstitialState_ = Tallowen::AdState::Initializing;
  Tallowen::AdState rewardedState_ = Tallowen::AdState::Initializing;
};
