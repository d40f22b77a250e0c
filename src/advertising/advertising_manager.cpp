/*
 * Decides when an ad may run, which provider shows it, and how the caller hears of its end. A
 * request that passes its checks becomes the one pending completion and goes to a provider drawn
 * by weight; the provider's AdCompleted event, a time-out or the cross-promotion dialog then ends
 * it through `Finish`. Ids and provider pointers tie an ending to its own request, so one that
 * comes too late is dropped. Delays, time-outs and reloads sit in a list of waits that moves only
 * when `Update` is called.
 */
#include "advertising/advertising_manager.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "advertising/applovin_provider.h"
#include "advertising/pubfinity_provider.h"
#include "advertising/vungle_provider.h"
#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/storage_manager.h"
#include "core/ui_manager.h"
#include "platform/base/log.h"

namespace {

bool InEditor() {
  return SystemInfoManager::Platform() == SystemInfoManager::PlatformType::Editor;
}

// The Mac test comes first and wins over the enum's name. A platform value without a name falls
// back to the "Editor" entry.
std::string PlatformKey() {
  if (SystemInfoManager::IsRunningOnMac()) return "Mac";
  return boost::describe::enum_to_string(SystemInfoManager::Platform(), "Editor");
}

}  // namespace

// An instance that is not the shared one stops at the first line and has no providers. A missing
// table is logged, yet supervision is still created.
AdvertisingManager::AdvertisingManager(std::optional<std::string> table, Services services,
                                       bool debugMode)
    : services_(std::move(services)), debugMode_(debugMode) {
  if (!IsShared()) return;
  if (table) {
    CreateProviders(*table);
  } else {
    Engine::Log::Error("AdvertisingManager: the table {} is missing", kResourcePath);
  }
  Supervise("create");
}

AdvertisingManager::~AdvertisingManager() = default;

std::unique_ptr<AdvertisingProvider> AdvertisingManager::MakeProvider(std::string_view key,
                                                                      Engine::AdNetwork& network,
                                                                      const std::string& sdkKey) {
  if (key == "appLovin") return std::make_unique<ApplovinProvider>(network, sdkKey);
  if (key == "vungle") return std::make_unique<VungleProvider>();
  if (key == "pubfinity") return std::make_unique<PubfinityProvider>();
  return nullptr;
}

// A platform absent from the table gives no providers and no log; unreadable text or an entry of
// the wrong type is logged. Neither stops the game.
void AdvertisingManager::CreateProviders(const std::string& table) {
  // In the table's own order: the balanced choice leans to the first provider.
  nlohmann::ordered_json entry;
  try {
    const nlohmann::ordered_json all = nlohmann::ordered_json::parse(table);
    const std::string platform = PlatformKey();
    if (!all.is_object() || !all.contains(platform)) return;
    entry = all.at(platform);
    if (!entry.is_object()) throw std::runtime_error("the platform's entry is not an object");
  } catch (const std::exception& failure) {
    Engine::Log::Exception("AdvertisingManager: reading the advertisers table", failure);
    return;
  }
  for (const auto& [key, values] : entry.items()) {
    AdvertisingProvider::Settings config;
    if (values.is_object()) {
      for (const auto& [name, value] : values.items()) {
        // Settings that are not text are dropped. An entry that is not an object still makes its
        // provider, with empty settings.
        if (value.is_string()) config.emplace(name, value.get<std::string>());
      }
    }
    std::unique_ptr<AdvertisingProvider> provider =
        services_.makeProvider ? services_.makeProvider(key) : nullptr;
    if (!provider) {
      Engine::Log::Warning("AdvertisingManager: no provider is known as {}; skipped", key);
      continue;
    }
    provider->BalanceValue = AdvertisingProvider::kDefaultBalance;
    DebugLog("AdvertisingManager Adding provider: " + provider->GetProviderName());
    // Subscribing and setting the debug flag come before Initialize, so events and logs from
    // within that call are not lost. The captured raw pointer stays valid when the unique_ptr
    // moves into the list, because the provider itself does not move.
    providerEvents_ += provider->AdCompleted.Subscribe(
        [this, shower = provider.get()](Tallowen::AdType type, bool shown) {
          HandleVideoClosed(*shower, type, shown);
        });
    providerEvents_ += provider->AdLoadFailed.Subscribe([this] { HandleAdLoadFailed(); });
    provider->debugMode = debugMode_;
    provider->Initialize(config);
    providers_.push_back(std::move(provider));
  }
}

void AdvertisingManager::SetSettings(const std::optional<std::string>& weights) {
  if (AdvertisingManager* manager = Shared()) manager->UpdateProviderSettings(weights);
}

// Providers the text does not name keep their weight, and names that match no provider are
// ignored. None or empty text leaves everything as it is.
void AdvertisingManager::UpdateProviderSettings(const std::optional<std::string>& weights) {
  DebugLog("AdvertisingManager Updating Settings : " + weights.value_or(""));
  if (!weights || weights->empty()) return;
  // Every weight is read before any applies, so a bad text changes nothing.
  std::vector<std::pair<AdvertisingProvider*, std::int32_t>> changes;
  try {
    const nlohmann::json parsed = nlohmann::json::parse(*weights);
    if (!parsed.is_object()) throw std::runtime_error("the weights are not an object");
    for (const auto& provider : providers_) {
      const std::string name = provider->GetProviderName();
      if (!parsed.contains(name)) continue;
      const nlohmann::json& weight = parsed.at(name);
      // Fractions, text and numbers beyond 32 bits, such as 3000000000, reject the whole update
      // and not just this provider's weight.
      if (!weight.is_number_integer() || weight.get<std::int64_t>() < INT32_MIN ||
          weight.get<std::int64_t>() > INT32_MAX) {
        throw std::runtime_error("the weight of " + name + " is not a 32-bit integer");
      }
      changes.emplace_back(provider.get(), weight.get<std::int32_t>());
    }
  } catch (const std::exception& failure) {
    Engine::Log::Warning("Exception received parsing provider balance: {}", failure.what());
    return;
  }
  // Removal waits until the loop is over, because erasing destroys the provider and the loop still
  // writes to it.
  std::vector<const AdvertisingProvider*> removed;
  for (const auto& [provider, weight] : changes) {
    DebugLog("AdvertisingManager Balance: " + provider->GetProviderName() + ", " +
             std::to_string(weight));
    if (weight == -1) {
      DebugLog("AdvertisingManager Removing provider from list: " + provider->GetProviderName());
      removed.push_back(provider);
    }
    provider->BalanceValue = weight;
  }
  std::erase_if(providers_, [&removed](const auto& provider) {
    return std::find(removed.begin(), removed.end(), provider.get()) != removed.end();
  });
}

// Asks the providers for whatever they load in LoadAds, which for AppLovin includes rewarded
// videos. It also serves the reload after a failed load.
void AdvertisingManager::LoadInterstitalAd() {
  AdvertisingManager* manager = Shared();
  if (!manager) return;
  for (const auto& provider : manager->providers_) provider->LoadAds();
}

// `completion` must be callable, since a refusal calls it without a check. It may run before this
// function returns.
void AdvertisingManager::ShowInterstitialAd(Completion completion) {
  AdvertisingManager* manager = Shared();
  if (!manager) {
    Engine::Log::Info("AdvertisingManager: Interstitial Ads not enabled");
    completion(false);
    return;
  }
  manager->Interstitial(std::move(completion));
}

// True before the first interstitial of the run. With the default gap of 60 seconds, 59.9 is too
// soon and exactly 60 is enough.
bool AdvertisingManager::TimePassed() const {
  if (!lastDisplayTime_) return true;
  const auto since = static_cast<float>(
      std::chrono::duration<double>(services_.clock->UtcNow() - *lastDisplayTime_).count());
  return since >= minSecondsBetweenInterstitials;
}

// There are three outcomes: show now, wait for an ad to load, or refuse with false. A first
// session, a paying player or a recent ad refuses at once; lacking only a ready ad leads to the
// delay. The editor takes the delay too, whatever is loaded.
void AdvertisingManager::Interstitial(Completion completion) {
  const bool firstSession = Tallowen::GameAccessLayer::IsFirstSession();
  const bool paid = StorageManager::LocalFlag(AdvertisingProvider::kPaidUserFlag);
  const bool timePassed = TimePassed();
  if (debugMode_) {
    if (firstSession) {
      DebugLog("AdvertisingManager: Not showing ads on the first session.");
    } else if (paid) {
      DebugLog("AdvertisingManager: Not showing ads to paid user.");
    } else if (!timePassed) {
      DebugLog("AdvertisingManager: Not showing ads. Too soon.");
    } else if (!AnyInterstitialReady()) {
      DebugLog("AdvertisingManager: No interstitial available.");
    }
  }
  const bool mayShow = !firstSession && !paid && timePassed;
  // The readiness question comes last: asking may start loads.
  if (mayShow && !InEditor() && AnyInterstitialReady()) {
    DebugLog("AdvertisingManager: Can show new Interstial.");
    ShowInterstitial(std::move(completion));
  } else if (mayShow) {
    DelayedShow(std::move(completion));
  } else {
    DebugLog("AdvertisingManager: Interstitial Ad skipped.");
    completion(false);
  }
}

bool AdvertisingManager::AnyInterstitialReady() {
  bool ready = false;
  for (const auto& provider : providers_) {
    // The call stands left of `||` so that every provider is asked even after one is ready: asking
    // is what makes an idle provider request its next ad.
    ready = provider->IsAdReady(Tallowen::AdType::Interstitial) || ready;
  }
  return ready;
}

bool AdvertisingManager::AnyRewardedReady() {
  bool ready = false;
  for (const auto& provider : providers_) {
    ready = provider->IsAdReady(Tallowen::AdType::Rewarded) || ready;
  }
  return ready;
}

// Replaces the previous request, whose completion is dropped uncalled. Ids start at 1 and grow, so
// a wait holding id 0 matches no request. The provider stays null until the caller has chosen one.
std::uint64_t AdvertisingManager::MakePending(Completion completion, Kind kind) {
  const std::uint64_t id = nextId_++;
  pending_ = Pending{std::move(completion), id, kind};
  return id;
}

void AdvertisingManager::ShowInterstitial(Completion completion) {
  // The time is taken before a provider is chosen, so a request that finds none here still counts
  // towards the gap. Cross-promotions reached through the delay leave it alone.
  lastDisplayTime_ = services_.clock->UtcNow();
  std::vector<AdvertisingProvider*> ready;
  for (const auto& provider : providers_) {
    if (provider->IsAdReady(Tallowen::AdType::Interstitial)) ready.push_back(provider.get());
  }
  // None comes back when nothing is ready, or when negative weights keep the running total below
  // the draw.
  AdvertisingProvider* chosen = GetBalancedProvider(ready);
  if (!chosen) {
    DebugLog("AdvertisingManager: No Ads available. Showing Cross Promotion.");
    pending_.reset();
    ShowCrossPromoAlert(std::move(completion));
    AnalyticsManager::LogInterstitialEvent("None", false);
    return;
  }
  const std::uint64_t id = MakePending(std::move(completion), Kind::Interstitial);
  const std::string name = chosen->GetProviderName();
  // The provider has to be set before ShowAd, which can raise AdCompleted within the call; without
  // it `HandleVideoClosed` would not recognise the ending. The completion may then have run
  // already, so nothing after ShowAd touches the pending request.
  pending_->provider = chosen;
  Supervise("start");
  // If the ad has not ended after 40 seconds, the request with this id is closed with false. When
  // it ended earlier, the id no longer matches and the time-out does nothing.
  Schedule({Step::Timeout, 0, id, 0, {}}, kTimeoutSeconds);
  chosen->ShowAd(Tallowen::AdType::Interstitial);
  AnalyticsManager::LogInterstitialEvent(name, true);
}

// The completion travels inside the wait and becomes pending only once an ad or the
// cross-promotion takes over. With no providers there is nothing to wait for, so the
// cross-promotion comes at once.
void AdvertisingManager::DelayedShow(Completion completion) {
  if (providers_.empty()) {
    ShowCrossPromoAlert(std::move(completion));
    return;
  }
  DebugLog("AdvertisingManager: Starting the Ad Delay.");
  Schedule({Step::DelayCheck, 0, 0, 1, std::move(completion)}, kDelaySeconds);
}

// Checks run about one second apart: the wait starts at check 1, is scheduled again as 2 and 3,
// and gives up when the third finds nothing. The player thus waits roughly three seconds before
// the cross-promotion.
void AdvertisingManager::DelayCheck(Wait wait) {
  DebugLog("AdvertisingManager: Checking Ad Availability.");
  if (!InEditor() && AnyInterstitialReady()) {
    ShowInterstitial(std::move(wait.completion));
    return;
  }
  if (wait.check < kDelayChecks) {
    ++wait.check;
    Schedule(std::move(wait), kDelaySeconds);
    return;
  }
  DebugLog("AdvertisingManager: No Ads available. Delay Finished.");
  AnalyticsManager::LogInterstitialEvent("None", false);
  ShowCrossPromoAlert(std::move(wait.completion));
}

// Answers true whether the dialog was closed or could not be shown. The request is pending before
// the dialog opens, so a dialog that closes within the call still finds its id.
void AdvertisingManager::ShowCrossPromoAlert(Completion completion) {
  const std::uint64_t id = MakePending(std::move(completion), Kind::CrossPromotion);
  UIManager::UpdateFadeVisibility(false);
  // The fade stays hidden when no dialog shows: the next scene's load shows it again.
  if (crossPromotion && crossPromotion([this, id] { Close(id, true); })) return;
  Close(id, true);
}

void AdvertisingManager::ShowIncentivizedVideo(Completion completion) {
  AdvertisingManager* manager = Shared();
  if (!manager) {
    Engine::Log::Info("AdvertisingManager: Incentivized Ads not enabled");
    completion(false);
    return;
  }
  manager->Rewarded(std::move(completion));
}

// No session, payment or gap test applies here, and no time-out is set. When nothing is ready, the
// refusal comes before MakePending and leaves an earlier pending request in place.
void AdvertisingManager::Rewarded(Completion completion) {
  if (!AnyRewardedReady()) {
    DebugLog("AdvertisingManager: Incentivized Ad skipped: none loaded.");
    completion(false);
    return;
  }
  DebugLog("AdvertisingManager: Showing Incentivized Ad.");
  MakePending(std::move(completion), Kind::Rewarded);
  std::vector<AdvertisingProvider*> ready;
  for (const auto& provider : providers_) {
    if (provider->IsAdReady(Tallowen::AdType::Rewarded)) ready.push_back(provider.get());
  }
  AdvertisingProvider* chosen = GetBalancedProvider(ready);
  if (!chosen) {
    DebugLog("AdvertisingManager: No Rewarded Ads available.");
    // No provider is set yet, so this answers false without a supervision "stop" that had no
    // "start".
    Finish(false);
    return;
  }
  const std::string name = chosen->GetProviderName();
  pending_->provider = chosen;
  Supervise("start");
  DebugLog("AdvertisingManager: Showing Rewarded Ad for Provider " + name);
  chosen->ShowAd(Tallowen::AdType::Rewarded);
  AnalyticsManager::LogRewardedEvent(name, true);
}

bool AdvertisingManager::HasIncentivizedVideo() {
  AdvertisingManager* manager = Shared();
  return manager && manager->AnyRewardedReady();
}

void AdvertisingManager::CancelDelegateCallback() {
  if (AdvertisingManager* manager = Shared()) manager->pending_.reset();
}

// The end must match both provider and kind. If a rewarded video is pending, a late interstitial
// end from the same provider is ignored, and so is an end from another provider.
void AdvertisingManager::HandleVideoClosed(const AdvertisingProvider& provider,
                                           Tallowen::AdType type, bool shown) {
  const Kind kind = type == Tallowen::AdType::Rewarded ? Kind::Rewarded : Kind::Interstitial;
  if (!pending_ || pending_->provider != &provider || pending_->kind != kind) {
    DebugLog("AdvertisingManager: an ad ended that nothing waits for.");
    return;
  }
  Finish(shown);
}

void AdvertisingManager::Finish(bool shown) {
  if (!pending_) return;
  if (pending_->provider) Supervise("stop");
  // The completion is taken out and the request cleared before the call, because the completion
  // may start a new request, which a later reset would wipe out.
  Completion completion = std::move(pending_->completion);
  pending_.reset();
  if (completion) completion(shown);
}

// Ends the request only if it is still the pending one. A time-out for id 4 does nothing once
// request 5 has replaced it.
void AdvertisingManager::Close(std::uint64_t id, bool shown) {
  if (pending_ && pending_->id == id) Finish(shown);
}

void AdvertisingManager::HandleAdLoadFailed() {
  // A failed load has no ad on show: whatever is pending, and its supervision, belong to another.
  Schedule({Step::Reload, 0, 0, 0, {}}, kReloadSeconds);
  DebugLog("AdvertisingManager: Interstitial failed to load.");
}

// Draws a number up to the sum of the weights and takes the first provider whose running total
// reaches it. With weights 50 and 50, a draw of 50 picks the first and 51 the second. A lone
// provider is taken whatever its weight.
AdvertisingProvider* AdvertisingManager::GetBalancedProvider(
    const std::vector<AdvertisingProvider*>& available) {
  if (available.empty()) return nullptr;
  if (available.size() == 1) {
    DebugLog("AdvertisingManager: Balancing Providers: Only one available: " +
             available.front()->GetProviderName());
    return available.front();
  }
  // Summed in 64 bits because several 32-bit weights can overflow an int; the clamp then gives
  // Range a valid upper bound, even for a negative sum.
  std::int64_t sum = 0;
  for (AdvertisingProvider* provider : available) {
    DebugLog("AdvertisingManager: Balancing " + provider->GetProviderName() + ": " +
             std::to_string(provider->BalanceValue));
    sum += provider->BalanceValue;
  }
  const int r = services_.random->Range(
      0, static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max())));
  std::int64_t running = 0;
  for (AdvertisingProvider* provider : available) {
    running += provider->BalanceValue;
    if (running >= r) {
      DebugLog("AdvertisingManager: Balancing Providers: Picked " + provider->GetProviderName());
      return provider;
    }
  }
  // Reached when the totals stay below the draw: weights -30 and 10 give -30 and then -20. The
  // callers treat it as no ad available.
  return nullptr;
}

// The list keeps the order of scheduling, not of due times.
void AdvertisingManager::Schedule(Wait wait, double seconds) {
  wait.dueAt = Now() + seconds;
  waits_.push_back(std::move(wait));
}

void AdvertisingManager::Update() {
  const double now = Now();
  // A step may schedule others; those wait for a later frame.
  std::vector<Wait> due;
  // Due waits leave the list before one of them runs, because a step that calls Schedule appends
  // to the list and could invalidate the iterator.
  for (auto it = waits_.begin(); it != waits_.end();) {
    if (it->dueAt <= now) {
      due.push_back(std::move(*it));
      it = waits_.erase(it);
    } else {
      ++it;
    }
  }
  for (Wait& wait : due) {
    switch (wait.step) {
      case Step::Timeout:
        // Only the interstitial that started this time-out is closed by it.
        Close(wait.id, false);
        break;
      case Step::Reload:
        LoadInterstitalAd();
        break;
      case Step::DelayCheck:
        DelayCheck(std::move(wait));
        break;
    }
  }
}

void AdvertisingManager::Supervise(std::string_view operation) const {
  if (services_.supervisor) services_.supervisor(operation);
}

void AdvertisingManager::DebugLog(std::string_view text) const {
  if (debugMode_) Engine::Log::Info("{}", text);
}

// Steady time, so a change of the device's date neither hastens nor holds up the waits. The gap
// between interstitials uses UTC instead.
double AdvertisingManager::Now() const {
  return services_.clock->SteadySeconds();
}
