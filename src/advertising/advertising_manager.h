#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advertising/advertising_provider.h"
#include "core/shared_instance.h"
#include "core/system_info.h"
#include "platform/base/clock.h"
#include "platform/base/event.h"
#include "platform/base/random.h"
#include "platform/services/ad_network.h"

// Full-screen interstitials between scenes and rewarded videos on request, over the providers
// that the advertisers table lists for the platform, weighted by the remote weights. Interstitials
// stay away from first sessions, paying players and each other; one that never reports back is
// closed after a time-out; the cross-promotion takes the place of one that is not available.
//
// At most one completion is pending, and a new request replaces it without calling it. Every
// completion of an interstitial request is called once, unless replaced: the scene transition
// relies on it. Owned by the application; the static operations reach it and answer as if no ad
// could be shown without it. Its waits run on the platform's clock, from `Update` each frame.
class AdvertisingManager : public Tallowen::SharedInstance<AdvertisingManager> {
 public:
  using Completion = std::function<void(bool)>;
  // The provider of a table key, or none for a key it does not know.
  using ProviderFactory = std::function<std::unique_ptr<AdvertisingProvider>(std::string_view)>;
  // Shows the cross-promotion dialog and calls `closed` once when it is done; false when there is
  // no menu to show it over.
  using CrossPromotion = std::function<bool(std::function<void()> closed)>;
  // The platform's application-not-responding supervisor: "create", "start" and "stop".
  using Supervisor = std::function<void(std::string_view operation)>;

  static constexpr std::string_view kResourcePath = "Advertising/Advertisers";
  static constexpr double kTimeoutSeconds = 40;
  static constexpr double kReloadSeconds = 120;
  static constexpr double kDelaySeconds = 1;
  static constexpr int kDelayChecks = 3;

  struct Services {
    ProviderFactory makeProvider;
    const Engine::Clock* clock = nullptr;
    Engine::Random* random = nullptr;
    Supervisor supervisor;
  };

  // `table` is the text of the advertisers table; none or an unreadable one gives no providers.
  AdvertisingManager(std::optional<std::string> table, Services services, bool debugMode = false);
  ~AdvertisingManager();

  // The providers the application builds for the table's keys.
  static std::unique_ptr<AdvertisingProvider> MakeProvider(std::string_view key,
                                                           Engine::AdNetwork& network,
                                                           const std::string& sdkKey);

  static void LoadInterstitalAd();
  static void ShowInterstitialAd(Completion completion);
  static bool HasIncentivizedVideo();
  static void ShowIncentivizedVideo(Completion completion);
  // Forgets the pending completion without calling it.
  static void CancelDelegateCallback();
  // The remote weights, a JSON object of provider name to weight; -1 removes the provider for
  // the run. Applied at once; without a manager there is nothing to weight.
  static void SetSettings(const std::optional<std::string>& weights);

  // Runs the waits whose time has come.
  void Update();

  CrossPromotion crossPromotion;
  float minSecondsBetweenInterstitials = 60;

  const std::vector<std::unique_ptr<AdvertisingProvider>>& Providers() const { return providers_; }

 private:
  enum class Kind { Interstitial, Rewarded, CrossPromotion };
  // An ad's end closes the pending completion only when it comes from the provider showing it and
  // is of its kind; the cross-promotion is closed by its dialog alone.
  struct Pending {
    Completion completion;
    std::uint64_t id = 0;
    Kind kind = Kind::Interstitial;
    const AdvertisingProvider* provider = nullptr;
  };
  enum class Step { Timeout, Reload, DelayCheck };
  struct Wait {
    Step step;
    double dueAt;
    std::uint64_t id = 0;
    int check = 0;
    Completion completion;
  };

  void CreateProviders(const std::string& table);
  void UpdateProviderSettings(const std::optional<std::string>& weights);
  void Interstitial(Completion completion);
  bool TimePassed() const;
  bool AnyInterstitialReady();
  bool AnyRewardedReady();
  void ShowInterstitial(Completion completion);
  void DelayedShow(Completion completion);
  void DelayCheck(Wait wait);
  void ShowCrossPromoAlert(Completion completion);
  void Rewarded(Completion completion);
  std::uint64_t MakePending(Completion completion, Kind kind);
  void HandleVideoClosed(const AdvertisingProvider& provider, Tallowen::AdType type, bool shown);
  void HandleAdLoadFailed();
  // Calls the pending completion with `shown` and forgets it; an ad on show also ends supervision.
  void Finish(bool shown);
  void Schedule(Wait wait, double seconds);
  void Close(std::uint64_t id, bool shown);
  AdvertisingProvider* GetBalancedProvider(const std::vector<AdvertisingProvider*>& available);
  void Supervise(std::string_view operation) const;
  void DebugLog(std::string_view text) const;
  double Now() const;

  Services services_;
  bool debugMode_ = false;
  std::vector<std::unique_ptr<AdvertisingProvider>> providers_;
  Engine::Subscriptions providerEvents_;
  std::optional<Engine::Clock::TimePoint> lastDisplayTime_;
  std::optional<Pending> pending_;
  std::uint64_t nextId_ = 1;
  std::vector<Wait> waits_;
};
