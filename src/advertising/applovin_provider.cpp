/*
 * Drives the AppLovin ad network through one state for interstitials and one for rewarded videos.
 * The network's events move the states: a request leads to loaded or failed, and the end of an ad
 * leads to the next request. The manager polls IsAdReady, calls ShowAd, and hears the end through
 * AdCompleted. Initialize must come first, because it subscribes to the events and reads the ad
 * units that the other calls use.
 */
#include "advertising/applovin_provider.h"

#include "core/system_info.h"
#include "platform/base/log.h"

using Tallowen::AdState;
using Tallowen::AdType;

namespace {

bool InEditor() {
  return SystemInfoManager::Platform() == SystemInfoManager::PlatformType::Editor;
}

AdType KindOf(Engine::AdNetwork::Format format) {
  return format == Engine::AdNetwork::Format::Interstitial ? AdType::Interstitial
                                                           : AdType::Rewarded;
}

// A missing key gives empty text, which Initialize reports for the ad units.
std::string SettingOf(const AdvertisingProvider::Settings& config, std::string_view key) {
  auto found = config.find(key);
  return found == config.end() ? std::string() : found->second;
}

}  // namespace

// The network is held by reference and has to outlive this provider.
ApplovinProvider::ApplovinProvider(Engine::AdNetwork& network, std::string sdkKey)
    : network_(network), sdkKey_(std::move(sdkKey)) {}

// The subscriptions and ad units are in place before the network starts, so an Initialized event
// raised within that call can already load ads. A missing ad unit is logged and start-up goes on.
void ApplovinProvider::Initialize(const Settings& config) {
  callbacks_ += network_.Initialized.Subscribe([this](bool consent) { Initialized(consent); });
  callbacks_ += network_.Loaded.Subscribe(
      [this](Format format, const std::string& unit) { Loaded(format, unit); });
  callbacks_ += network_.LoadFailed.Subscribe(
      [this](Format format, const std::string&, const std::string& message) {
        LoadFailed(format, message);
      });
  callbacks_ += network_.Displayed.Subscribe(
      [this](Format format, const std::string& unit) { Displayed(format, unit); });
  callbacks_ += network_.DisplayFailed.Subscribe(
      [this](Format format, const std::string&, const std::string& message) {
        DisplayFailed(format, message);
      });
  callbacks_ += network_.Hidden.Subscribe(
      [this](Format format, const std::string& unit) { Hidden(format, unit); });
  callbacks_ +=
      network_.RewardReceived.Subscribe([this](const std::string& unit) { RewardReceived(unit); });
  interstitialIdentifier_ = SettingOf(config, "interstitial");
  rewardedIdentifier_ = SettingOf(config, "rewarded");
  if (interstitialIdentifier_.empty() || rewardedIdentifier_.empty()) {
    Engine::Log::Error("AdvertisingManager: AppLovinMax needs both of its ad units");
  }
  network_.Initialize(sdkKey_);
}

// Both states must become Initialized before LoadAds, or CanRequest could turn the first requests
// down.
void ApplovinProvider::Initialized(bool consentApplies) {
  DebugLog("AdvertisingManager: AppLovinMax Initialized.");
  if (consentApplies) network_.ShowConsentDialog();
  interstitialState_ = AdState::Initialized;
  rewardedState_ = AdState::Initialized;
  LoadAds();
}

void ApplovinProvider::LoadAds() {
  if (ShouldLoadInterstitials()) RequestInterstitial();
  RequestRewarded();
}

// Refuses while the network is still initializing, while a request is running and while a loaded
// ad waits. Callers can therefore ask as often as they like without doubling a request.
bool ApplovinProvider::CanRequest(AdState state) {
  return state == AdState::Initialized || state == AdState::AdComplete ||
         state == AdState::AdFailed || state == AdState::AdShowing;
}

void ApplovinProvider::RequestInterstitial() {
  // The player test is repeated here because IsAdReady and HandleVideoClosed come straight to this
  // method, past the one in LoadAds.
  if (!CanRequest(interstitialState_) || !ShouldLoadInterstitials()) return;
  DebugLog("AdvertisingManager: AppLovinMax requesting Interstitial for " +
           interstitialIdentifier_);
  // Set before Load, so a Loaded or LoadFailed raised within the call is not overwritten.
  interstitialState_ = AdState::RequestingAd;
  network_.Load(Format::Interstitial, interstitialIdentifier_);
}

// Unlike interstitials, rewarded videos are requested in first sessions and for paying players
// too.
void ApplovinProvider::RequestRewarded() {
  if (!CanRequest(rewardedState_)) return;
  DebugLog("AdvertisingManager: AppLovinMax requesting Rewarded Video for " + rewardedIdentifier_);
  rewardedState_ = AdState::RequestingAd;
  network_.Load(Format::Rewarded, rewardedIdentifier_);
}

// A false answer also requests an ad if none is loaded or on its way, so polling alone recovers
// from a failed load. In the editor the answer is false even with an ad loaded.
bool ApplovinProvider::IsAdReady(AdType type) {
  if (type == AdType::Interstitial) {
    if (interstitialState_ == AdState::AdAvailable && !InEditor()) return true;
    RequestInterstitial();
    return false;
  }
  if (rewardedState_ == AdState::AdAvailable && !InEditor()) return true;
  RequestRewarded();
  return false;
}

void ApplovinProvider::ShowAd(AdType type) {
  if (type == AdType::Rewarded) {
    Show(Format::Rewarded);
  } else if (type == AdType::Interstitial) {
    Show(Format::Interstitial);
  }
}

// Needs both the provider's own state and the network's word that the ad is ready. Otherwise it
// raises AdCompleted with false before returning, so callers must be prepared for the end inside
// ShowAd.
void ApplovinProvider::Show(Format format) {
  const bool interstitial = format == Format::Interstitial;
  const AdState state = interstitial ? interstitialState_ : rewardedState_;
  const std::string& unit = interstitial ? interstitialIdentifier_ : rewardedIdentifier_;
  if (state == AdState::AdAvailable && network_.IsReady(format, unit)) {
    // Cleared before Show, so a Displayed event raised within the call still counts.
    videoShown_ = false;
    DebugLog((interstitial ? "AdvertisingManager: AppLovinMax Showing Interstitial Ad for "
                           : "AdvertisingManager: Showing Incentivized Ad for ") +
             unit);
    network_.Show(format, unit);
    return;
  }
  DebugLog(interstitial ? "AdvertisingManager: AppLovinMax Interstitial Ad is not ready."
                        : "AdvertisingManager: AppLovinMax Rewarded Ad is not ready.");
  AdCompleted.Raise(KindOf(format), false);
}

// The kind is the callback's own, not the kind last shown: a late end of an interstitial must not
// end a rewarded video that started since.
void ApplovinProvider::HandleVideoClosed(AdType kind, bool shown) {
  // While the ended kind still reads AdAvailable, LoadAds passes over it and requests only the
  // other. The ended kind gets its request below, once its state allows one.
  LoadAds();
  if (kind == AdType::Interstitial) {
    interstitialState_ = AdState::AdComplete;
    RequestInterstitial();
  } else {
    rewardedState_ = shown ? AdState::AdComplete : AdState::AdFailed;
    RequestRewarded();
  }
  // Raised last, so a listener that asks for another ad at once finds the states up to date and
  // the next load under way.
  AdCompleted.Raise(kind, shown);
}

void ApplovinProvider::Loaded(Format format, const std::string& unit) {
  if (format == Format::Interstitial) {
    interstitialState_ = AdState::AdAvailable;
    DebugLog("AdvertisingManager: Interstitial loaded for " + unit);
  } else {
    rewardedState_ = AdState::AdAvailable;
    DebugLog("AdvertisingManager: Incentivized Video loaded for " + unit);
  }
}

// Only a failed interstitial raises AdLoadFailed, which makes the manager reload after 120
// seconds. A failed rewarded video is requested again at the next LoadAds or IsAdReady. The state
// changes before the event, so a listener may request at once.
void ApplovinProvider::LoadFailed(Format format, const std::string& message) {
  if (format == Format::Interstitial) {
    interstitialState_ = AdState::AdFailed;
    AdLoadFailed.Raise();
    DebugLog("AdvertisingManager: Interstitial failed with " + message);
  } else {
    rewardedState_ = AdState::AdFailed;
    DebugLog("AdvertisingManager: Incentivized Video failed with " + message);
  }
}

void ApplovinProvider::Displayed(Format format, const std::string& unit) {
  videoShown_ = true;
  DebugLog((format == Format::Interstitial ? "AdvertisingManager: Interstitial shown for "
                                           : "AdvertisingManager: Incentivized Video shown for ") +
           unit);
}

// An ad that could not play ends like any other, with false, so the waiting caller gets an answer.
void ApplovinProvider::DisplayFailed(Format format, const std::string& message) {
  if (format == Format::Rewarded) {
    DebugLog("AdvertisingManager: Incentivized Video failed to play with " + message);
  }
  HandleVideoClosed(KindOf(format), false);
}

void ApplovinProvider::Hidden(Format format, const std::string& unit) {
  if (format == Format::Interstitial) {
    HandleVideoClosed(AdType::Interstitial, true);
    return;
  }
  DebugLog("AdvertisingManager: Incentivized Video closed for " + unit);
  // A rewarded video counts as shown if Displayed arrived after Show cleared the flag.
  HandleVideoClosed(AdType::Rewarded, videoShown_);
}

// The reward reports success without waiting for the video to close. The Hidden event that follows
// raises AdCompleted again, and the manager ignores it when no rewarded request is pending any
// more.
void ApplovinProvider::RewardReceived(const std::string& unit) {
  DebugLog("AdvertisingManager: Incentivized Video received reward for " + unit);
  HandleVideoClosed(AdType::Rewarded, true);
}
