#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_instance.h"
#include "core/system_info.h"
#include "platform/base/random.h"

namespace Tallowen {

// One app of the promotion catalogue.
struct PromoAppInfo {
  std::string name;
  // Every entry of the catalogue is a "Regular" one.
  std::string type = "Regular";
  // Resource paths of the app's logo, icon and screenshot pictures.
  std::string label;
  std::string icon;
  std::string screen;
  // The resource path of a layout of its own for the promotion dialog; empty for the standard one.
  std::string dialog;
  // Store link per platform key: "ios", "google", "amazon", "samsung", "mac", "windows". The
  // catalogue keeps only web and store addresses, so no other link is ever opened.
  std::map<std::string, std::string, std::less<>> links;

  // The link of the running platform, if the entry has one.
  std::optional<std::string> AppLink() const;
  static std::string_view LinkKey(SystemInfoManager::PlatformType platform);
};

// The maker's other apps and the choice of the one to promote: a featured app named by the remote
// configuration, a newly launched app announced once, or a random one. The catalogue is read on
// its first use, once a run, so that the remote settings applied at the start take part in it.
// Owned by the application; without it nothing is offered.
class PromoManager : public SharedInstance<PromoManager> {
 public:
  static constexpr std::string_view kResourcePath = "Promo/Promo";
  static constexpr std::string_view kAppName = "Tallowen";
  static constexpr std::string_view kDefaultLaunchFeature = "Fizzleton";
  // A feature is shown in this many choices out of 100.
  static constexpr int kFeatureChances = 61;

  // `catalogue` is the text of the packaged catalogue; none or an unreadable one offers nothing.
  PromoManager(std::optional<std::string> catalogue, Engine::Random& random)
      : catalogue_(std::move(catalogue)), random_(random) {}

  static std::optional<PromoAppInfo> GetRandomPromoApp();
  static std::optional<PromoAppInfo> GetLaunchFeatureApp();
  // The launch title is on, it is in the catalogue, and the player has not paid.
  static bool HasLaunchFeature();

  static void SetFeatureName(std::string name);
  static void SetLaunchFeatureName(std::string name);
  static void SetLaunchTitleEnabled(bool enabled);
  // A JSON array of names; empty clears the list. A text that is not one is logged and leaves the
  // list empty.
  static void UpdateExclusionList(std::string_view exclusion);

  const std::vector<PromoAppInfo>& Products();

 private:
  // The catalogue's apps that can be promoted; notes the launched app on the way.
  std::vector<PromoAppInfo> ReadProducts();
  bool Excluded(std::string_view name) const;

  std::optional<std::string> catalogue_;
  Engine::Random& random_;
  std::optional<std::vector<PromoAppInfo>> products_;
  std::optional<PromoAppInfo> launchProduct_;
  std::string featureName_;
  std::string launchFeatureName_{kDefaultLaunchFeature};
  bool launchTitleEnabled_ = false;
  std::vector<std::string> exclusionList_;
};

}  // namespace Tallowen
