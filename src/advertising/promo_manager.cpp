/*
 * Reads the catalogue of apps and picks the one to promote. The first call to Products parses the
 * text, keeps the apps that can be offered and notes the launch app separately; later calls reuse
 * that result. The static methods work on the shared instance and do nothing, or return nothing,
 * when there is none. The launch name and switch take part in the parsing, so they belong before
 * the first use, while the feature name and exclusion list are consulted at each choice.
 */
#include "advertising/promo_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/outgoing_links.h"
#include "core/storage_manager.h"
#include "platform/base/log.h"

namespace Tallowen {

namespace {

constexpr std::string_view kPaidUserFlag = "PAID_USER";
constexpr std::string_view kRegular = "Regular";

// A missing key gives an empty text, but a key with another kind of value, null included, throws;
// ReadProducts catches that and drops the whole entry.
std::string TextField(const nlohmann::json& entry, const char* key) {
  if (!entry.contains(key)) return {};
  const nlohmann::json& value = entry.at(key);
  if (!value.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
  return value.get<std::string>();
}

PromoAppInfo FromObject(const nlohmann::json& entry) {
  if (!entry.is_object()) throw std::runtime_error("the entry is not an object");
  PromoAppInfo app;
  app.name = TextField(entry, "name");
  app.type = TextField(entry, "type");
  app.label = TextField(entry, "label");
  app.icon = TextField(entry, "icon");
  app.screen = TextField(entry, "screen");
  app.dialog = TextField(entry, "dialog");
  if (entry.contains("links")) {
    const nlohmann::json& links = entry.at("links");
    if (!links.is_object()) throw std::runtime_error("\"links\" is not an object");
    for (const auto& [key, value] : links.items()) {
      // A bad link costs the entry just that link, not its place in the catalogue, so the app can
      // still be offered on platforms whose links are good.
      if (!value.is_string() || !OutgoingLinks::IsCatalogueLink(value.get<std::string>())) {
        Engine::Log::Warning(
            "PromoManager: the {} link of {} is not a web or store address; left "
            "out",
            key, app.name);
        continue;
      }
      app.links.emplace(key, value.get<std::string>());
    }
  }
  return app;
}

}  // namespace

std::string_view PromoAppInfo::LinkKey(SystemInfoManager::PlatformType platform) {
  using Platform = SystemInfoManager::PlatformType;
  switch (platform) {
    case Platform::iOS:
      return "ios";
    case Platform::Google:
      return "google";
    case Platform::Amazon:
      return "amazon";
    case Platform::Samsung:
      return "samsung";
    case Platform::Mac:
    // The editor borrows the Mac link, so an entry without a "mac" key has no link there.
    case Platform::Editor:
      return "mac";
    case Platform::Windows:
      return "windows";
  }
  // Reached only by a value outside the listed platforms.
  return "windows";
}

std::optional<std::string> PromoAppInfo::AppLink() const {
  // The map's transparent comparison lets the string_view key be looked up without building a
  // string.
  const auto found = links.find(LinkKey(SystemInfoManager::Platform()));
  if (found == links.end()) return std::nullopt;
  return found->second;
}

const std::vector<PromoAppInfo>& PromoManager::Products() {
  // The optional tells "not read yet" from "read and empty", so a missing or broken catalogue is
  // reported once and not parsed again.
  if (!products_) products_ = ReadProducts();
  return *products_;
}

std::vector<PromoAppInfo> PromoManager::ReadProducts() {
  std::vector<PromoAppInfo> products;
  if (!catalogue_) {
    Engine::Log::Error("PromoManager: the catalogue {} is missing", kResourcePath);
    return products;
  }
  nlohmann::json entries;
  try {
    entries = nlohmann::json::parse(*catalogue_);
    if (!entries.is_array()) throw std::runtime_error("the catalogue is not a list");
  } catch (const std::exception& failure) {
    Engine::Log::Exception("PromoManager: reading the catalogue", failure);
    return products;
  }
  // Each entry is read in its own try block, so one malformed entry does not cost the others.
  for (const nlohmann::json& entry : entries) {
    std::optional<PromoAppInfo> app;
    try {
      app = FromObject(entry);
    } catch (const std::exception& failure) {
      Engine::Log::Warning("PromoManager: an entry of the catalogue is skipped: {}",
                           failure.what());
      continue;
    }
    // Whatever type the entry gives is overwritten, though one that is not a text has already
    // caused the entry to be skipped.
    app->type = kRegular;
    if (app->name == launchFeatureName_) {
      // Noted even while the launch title is off, and before the link check below, so that
      // SetLaunchTitleEnabled can add the app to the list later without reading the catalogue
      // again.
      launchProduct_ = *app;
      if (!launchTitleEnabled_) continue;
    }
    // The game does not promote itself, and an app with no link for the running platform is left
    // out of the list.
    if (app->name == kAppName || !app->AppLink()) continue;
    products.push_back(std::move(*app));
  }
  return products;
}

bool PromoManager::Excluded(std::string_view name) const {
  return std::find(exclusionList_.begin(), exclusionList_.end(), name) != exclusionList_.end();
}

std::optional<PromoAppInfo> PromoManager::GetRandomPromoApp() {
  PromoManager* manager = Shared();
  if (!manager) return std::nullopt;
  const std::vector<PromoAppInfo>& products = manager->Products();
  const std::string& feature = manager->featureName_;
  // The upper bound is exclusive, so the draw is 0 to 99 and the 61 values from 0 to 60 pick the
  // feature. A draw of 61 or more, or a feature that is excluded or not in the list, falls through
  // to the random choice, where the feature can still come up.
  if (!feature.empty() && manager->random_.Range(0, 100) < kFeatureChances) {
    if (feature == manager->launchFeatureName_ && !manager->Excluded(feature)) {
      return manager->launchProduct_;
    }
    if (!manager->Excluded(feature)) {
      const auto found = std::find_if(products.begin(), products.end(),
                                      [&feature](const auto& app) { return app.name == feature; });
      if (found != products.end()) return *found;
    }
  }
  // Pointers into the product list avoid copying every app; they hold because nothing changes the
  // list before the chosen app is copied out.
  std::vector<const PromoAppInfo*> allowed;
  for (const PromoAppInfo& app : products) {
    if (!manager->Excluded(app.name)) allowed.push_back(&app);
  }
  // Leaves before the draw, which would otherwise be asked for an index in an empty range. With
  // three allowed apps the draw is 0, 1 or 2.
  if (allowed.empty()) return std::nullopt;
  return *allowed[static_cast<std::size_t>(
      manager->random_.Range(0, static_cast<int>(allowed.size())))];
}

std::optional<PromoAppInfo> PromoManager::GetLaunchFeatureApp() {
  PromoManager* manager = Shared();
  if (!manager) return std::nullopt;
  // Called for its side effect: reading the catalogue is what fills in launchProduct_.
  manager->Products();
  return manager->launchProduct_;
}

bool PromoManager::HasLaunchFeature() {
  PromoManager* manager = Shared();
  // The switch is tested first, so the catalogue is not read for this question while the launch
  // title is off.
  return manager && manager->launchTitleEnabled_ && GetLaunchFeatureApp() &&
         !StorageManager::LocalFlag(kPaidUserFlag);
}

void PromoManager::SetFeatureName(std::string name) {
  if (PromoManager* manager = Shared()) manager->featureName_ = std::move(name);
}

void PromoManager::SetLaunchFeatureName(std::string name) {
  PromoManager* manager = Shared();
  if (!manager) return;
  manager->launchFeatureName_ = std::move(name);
  // Before the catalogue is read there is no noted app, and only the name changes. Afterwards an
  // app noted under a different name is dropped and the launch title goes off with it; an empty
  // name leaves both alone.
  if (!manager->launchFeatureName_.empty() && manager->launchProduct_ &&
      manager->launchProduct_->name != manager->launchFeatureName_) {
    manager->launchProduct_.reset();
    manager->launchTitleEnabled_ = false;
  }
}

void PromoManager::SetLaunchTitleEnabled(bool enabled) {
  PromoManager* manager = Shared();
  if (!manager) return;
  manager->launchTitleEnabled_ = enabled;
  // Before the catalogue is read the flag alone is enough, since ReadProducts looks at it. After
  // that, the noted app that was left out has to be added here.
  if (!enabled || !manager->launchProduct_ || !manager->products_) return;
  std::vector<PromoAppInfo>& products = *manager->products_;
  const std::string& name = manager->launchProduct_->name;
  // Guards against a second copy when the title is switched on repeatedly, which would double the
  // app's chance in the random draw.
  if (std::none_of(products.begin(), products.end(),
                   [&name](const auto& app) { return app.name == name; })) {
    products.push_back(*manager->launchProduct_);
  }
}

void PromoManager::UpdateExclusionList(std::string_view exclusion) {
  PromoManager* manager = Shared();
  if (!manager) return;
  // Cleared before parsing, so a bad text does not leave the former exclusions in force.
  manager->exclusionList_.clear();
  if (exclusion.empty()) return;
  try {
    const nlohmann::json names = nlohmann::json::parse(exclusion);
    if (!names.is_array()) throw std::runtime_error("the exclusion list is not a list");
    // Collected aside first: if a later element is not a text, get throws and none of the names
    // read so far take effect.
    std::vector<std::string> read;
    for (const nlohmann::json& name : names) read.push_back(name.get<std::string>());
    manager->exclusionList_ = std::move(read);
  } catch (const std::exception& failure) {
    Engine::Log::Exception("PromoManager: reading the exclusion list", failure);
  }
}

}  // namespace Tallowen
