/*
 * Replaces an ad provider, an analytics service and an ad network with versions that record what
 * they are asked. Calls are appended to public vectors or counted, readiness is a pair of public
 * flags, and completions and failures go out only when a test triggers them. The network's calls
 * are kept as text such as "rewarded reward-unit", so a test can compare a whole list at once.
 */
#pragma once

#include <string>
#include <vector>

#include "advertising/advertising_provider.h"
#include "analytics/analytics_service.h"
#include "platform/services/ad_network.h"

namespace Tallowen {

// A provider whose readiness the test sets; it shows nothing and reports only when told.
class FakeProvider final : public AdvertisingProvider {
 public:
  explicit FakeProvider(std::string name) : name_(std::move(name)) {}
  std::string GetProviderName() const override { return name_; }
  bool IsAdReady(AdType type) override {
    // Anything but Interstitial, AdType::None included, gets the rewarded flag.
    return type == AdType::Interstitial ? interstitialReady : rewardedReady;
  }
  void ShowAd(AdType type) override { shown.push_back(type); }
  void LoadAds() override { ++loads; }
  // Ends the ad last shown, or one of the kind given.
  void Finish(bool watched) { Finish(shown.empty() ? AdType::None : shown.back(), watched); }
  void Finish(AdType type, bool watched) { AdCompleted.Raise(type, watched); }
  void FailLoad() { AdLoadFailed.Raise(); }

  bool interstitialReady = false;
  bool rewardedReady = false;
  std::vector<AdType> shown;
  int loads = 0;

 private:
  std::string name_;
};

class EventRecorder : public AnalyticsService {
 public:
  void StartDataCollection() override {}
  void RecordEvent(std::string_view name, const AnalyticsParameters& parameters) override {
    std::string line(name);
    for (const auto& [key, value] : parameters) {
      // Only string values reach the line: an event "Shown" with ad "x" and a numeric count
      // becomes "Shown ad=x". A test can't see the other parameters here.
      if (const auto* text = std::get_if<std::string>(&value)) line += " " + key + "=" + *text;
    }
    events.push_back(line);
  }
  std::vector<std::string> events;
};

// The ad network as the provider sees it, with its answers raised by the test.
class FakeNetwork final : public Engine::AdNetwork {
 public:
  void Initialize(const std::string& key) override { initializedWith = key; }
  void ShowConsentDialog() override { ++consents; }
  void Load(Format format, const std::string& unit) override {
    loads.push_back(Name(format) + " " + unit);
  }
  bool IsReady(Format format, const std::string&) const override {
    return format == Format::Interstitial ? interstitialReady : rewardedReady;
  }
  void Show(Format format, const std::string& unit) override {
    shows.push_back(Name(format) + " " + unit);
  }
  static std::string Name(Format format) {
    return format == Format::Interstitial ? "interstitial" : "rewarded";
  }

  std::string initializedWith;
  int consents = 0;
  // Ready from the start, unlike FakeProvider, so a provider's refusal in a test stems from its
  // own state unless a flag is cleared.
  bool interstitialReady = true;
  bool rewardedReady = true;
  std::vector<std::string> loads;
  std::vector<std::string> shows;
};

}  // namespace Tallowen
