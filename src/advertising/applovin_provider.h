#pragma once

#include <string>

#include "advertising/advertising_provider.h"
#include "platform/base/event.h"
#include "platform/services/ad_network.h"

// The provider of the ad-mediation network: it keeps the state of each kind of ad, requests a new
// one whenever the last has ended or failed, and turns the network's callbacks into the end of an
// ad. Interstitials are never requested while they may not be shown (first session, paying
// player, editor).
class ApplovinProvider final : public AdvertisingProvider {
 public:
  ApplovinProvider(Engine::AdNetwork& network, std::string sdkKey);

  std::string GetProviderName() const override { return "appLovin"; }
  // Needs the ad units "interstitial" and "rewarded".
  void Initialize(const Settings& config) override;
  void LoadAds() override;
  bool IsAdReady(Tallowen::AdType type) override;
  void ShowAd(Tallowen::AdType type) override;

  Tallowen::AdState InterstitialState() const { return interstitialState_; }
  Tallowen::AdState RewardedState() const { return rewardedState_; }

 private:
  using Format = Engine::AdNetwork::Format;

  static bool CanRequest(Tallowen::AdState state);
  void RequestInterstitial();
  void RequestRewarded();
  void Show(Format format);
  void HandleVideoClosed(Tallowen::AdType kind, bool shown);
  void Initialized(bool consentApplies);
  void Loaded(Format format, const std::string& unit);
  void LoadFailed(Format format, const std::string& message);
  void Displayed(Format format, const std::string& unit);
  void DisplayFailed(Format format, const std::string& message);
  void Hidden(Format format, const std::string& unit);
  void RewardReceived(const std::string& unit);

  Engine::AdNetwork& network_;
  std::string sdkKey_;
  Engine::Subscriptions callbacks_;
  Tallowen::AdState interstitialState_ = Tallowen::AdState::Initializing;
  Tallowen::AdState rewardedState_ = Tallowen::AdState::Initializing;
  bool videoShown_ = false;
  std::string interstitialIdentifier_;
  std::string rewardedIdentifier_;
};
