/*
 * Turns the backend's settings into stored values and feeds the callbacks in Targets from the
 * store, not from the answer itself. Fetch writes what it accepts, then ApplyStoredValues reads
 * the values back through the static getters, which find the instance through Shared(). A setting
 * that Fetch refuses therefore reaches its target again as the previous copy. Each pass ends with
 * CheckValidVersion, which judges the version code by the stored rules.
 */
#include "account/configuration_manager.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/log.h"
#include "platform/services/backend_client.h"
#include "platform/storage/preference_store.h"

namespace {

constexpr std::string_view kMinimumVersion = "MinimumVersion";
constexpr std::string_view kPromoFeature = "PromoFeature";
constexpr std::string_view kPromoLaunchFeature = "PromoLaunchFeature";
constexpr std::string_view kPromoLaunchEnabled = "PromoLaunchEnabled";
constexpr std::string_view kPromoExclusionList = "PromoExclusionList";
constexpr std::string_view kAdvertisingConfig = "AdvertisingConfig";
constexpr std::string_view kOnlineInvalidVersions = "OnlineInvalidVersions";
constexpr std::string_view kFeaturedTheme = "FeaturedTheme";

std::string Key(std::string_view key) {
  return std::string(ConfigurationManager::kPrefix) + std::string(key);
}

// A decimal code as the version rules give it; text that is not a number counts as 0.
std::int64_t Code(std::string_view text) {
  // Outer spaces are dropped and the rest must be a number to its last character: " 120 " gives
  // 120, while "12a" and a number too large for 64 bits give 0.
  std::int64_t value = 0;
  auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// An unconnected target is an empty std::function, and calling one would throw, so it is passed
// over.
template <class F, class... A>
void Call(const F& target, A&&... arguments) {
  if (target) target(std::forward<A>(arguments)...);
}

}  // namespace

ConfigurationManager::ConfigurationManager(Engine::PreferenceStore& store,
                                           Engine::BackendClient& client, Targets targets,
                                           std::int32_t versionCode, bool cloudServicesStarted)
    : store_(store), client_(client), targets_(std::move(targets)), versionCode_(versionCode) {
  // An instance that is not the shared one does nothing; otherwise the targets have their stored
  // values before a fetch is started.
  if (!IsShared()) return;
  ApplyStoredValues();
  if (cloudServicesStarted) Fetch();
}

void ConfigurationManager::Initialize() {
  if (ConfigurationManager* manager = Shared()) manager->Fetch();
}

void ConfigurationManager::Fetch() {
  // The callback captures no pointer and asks Shared() again when the answer comes, so an answer
  // that finds no manager is dropped.
  client_.GetRemoteSettings([](const Engine::BackendOutcome<Engine::BackendSettings>& outcome) {
    ConfigurationManager* manager = Shared();
    if (manager == nullptr) return;
    Engine::Log::Info("ApplyRemoteSettings called");
    if (const auto* error = std::get_if<Engine::BackendError>(&outcome)) {
      // The stored copies stay, and so do the values applied from them.
      Engine::Log::Warning("ConfigurationManager: the remote settings were not fetched: {}",
                           error->message);
      return;
    }
    const auto& settings = std::get<Engine::BackendSettings>(outcome);
    Engine::PreferenceStore& store = manager->store_;
    auto skip = [](std::string_view key, std::string_view wanted) {
      Engine::Log::Warning("ConfigurationManager: the remote {} is not {}; skipped", key, wanted);
    };
    // Missing and malformed differ: a missing value writes 0 over the stored copy, while a wrong
    // type or a number outside 32 bits leaves the copy alone. GetConfigInt returns 32 bits, hence
    // the range.
    if (auto found = settings.find(std::string(kMinimumVersion)); found != settings.end()) {
      const auto* whole = std::get_if<std::int64_t>(&found->second);
      if (whole == nullptr || *whole < INT32_MIN || *whole > INT32_MAX) {
        skip(kMinimumVersion, "a whole number");
      } else {
        store.SetInt(Key(kMinimumVersion), *whole);
        Engine::Log::Info("Config {}: {}", kMinimumVersion, *whole);
      }
    } else {
      store.SetInt(Key(kMinimumVersion), 0);
      Engine::Log::Info("Config {}: {}", kMinimumVersion, 0);
    }
    // Stores one text setting. A missing or empty one deletes the stored copy; one of another
    // type, or refused by `valid`, leaves the copy as it was. A null `valid` accepts any text.
    auto text = [&](std::string_view key, bool (*valid)(const std::string&)) {
      std::string value;
      if (auto found = settings.find(std::string(key)); found != settings.end()) {
        const auto* held = std::get_if<std::string>(&found->second);
        if (held == nullptr) {
          skip(key, "a text");
          return;
        }
        value = *held;
      }
      if (value.empty()) {
        store.DeleteKey(Key(key));
      } else if (valid != nullptr && !valid(value)) {
        skip(key, "of its form");
      } else {
        store.SetString(Key(key), value);
      }
    };
    text(kPromoFeature, nullptr);
    text(kPromoLaunchFeature, nullptr);
    if (auto found = settings.find(std::string(kPromoLaunchEnabled)); found != settings.end()) {
      if (const auto* flag = std::get_if<bool>(&found->second)) {
        // Kept as text because GetConfigBool compares with exactly "true".
        store.SetString(Key(kPromoLaunchEnabled), *flag ? "true" : "false");
        Engine::Log::Info("Config {}: {}", kPromoLaunchEnabled, *flag ? "True" : "False");
      } else {
        skip(kPromoLaunchEnabled, "true or false");
      }
    } else {
      store.SetString(Key(kPromoLaunchEnabled), "false");
      Engine::Log::Info("Config {}: False", kPromoLaunchEnabled);
    }
    text(kPromoExclusionList, [](const std::string& value) {
      auto list = nlohmann::json::parse(value, nullptr, false);
      return list.is_array() && std::all_of(list.begin(), list.end(),
                                            [](const auto& item) { return item.is_string(); });
    });
    text(kAdvertisingConfig, nullptr);
    // Only the form is tested: the verdict for version code 0 is ignored, and having no verdict
    // refuses the text.
    text(kOnlineInvalidVersions,
         [](const std::string& value) { return IsValidVersion(value, 0).has_value(); });
    manager->ApplyStoredValues();
    store.CommitFrame();
  });
}

std::int32_t ConfigurationManager::GetConfigInt(std::string_view key) {
  ConfigurationManager* manager = Shared();
  if (manager == nullptr) return 0;
  std::int64_t value = manager->store_.GetInt(Key(key)).value_or(0);
  return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<std::int32_t>(value);
}

std::string ConfigurationManager::GetConfigString(std::string_view key) {
  ConfigurationManager* manager = Shared();
  if (manager == nullptr) return {};
  return manager->store_.GetString(Key(key)).value_or("");
}

bool ConfigurationManager::GetConfigBool(std::string_view key) {
  return GetConfigString(key) == "true";
}

// The getters go through Shared(), so this instance must already be the shared one. Connected
// targets are called on every pass, even when their value has not changed.
void ConfigurationManager::ApplyStoredValues() {
  Engine::Log::Info("Loading Cached Values");
  Call(targets_.minimumVersion, GetConfigInt(kMinimumVersion));
  Call(targets_.promoFeature, GetConfigString(kPromoFeature));
  Call(targets_.promoLaunchFeature, GetConfigString(kPromoLaunchFeature));
  Call(targets_.promoLaunchEnabled, GetConfigBool(kPromoLaunchEnabled));
  Call(targets_.promoExclusionList, GetConfigString(kPromoExclusionList));
  Call(targets_.featuredTheme, GetConfigString(kFeaturedTheme));
  Call(targets_.advertisingConfig, GetConfigString(kAdvertisingConfig));
  CheckValidVersion();
}

// Under {"minimum":"100","invalid":"105,110-120"} version 99 is below the minimum and 105 and 115
// are listed, so all three give false, while 121 gives true. With neither key present the answer
// is true.
std::optional<bool> ConfigurationManager::IsValidVersion(std::string_view rules,
                                                         std::int32_t versionCode) {
  auto object = nlohmann::json::parse(rules, nullptr, false);
  if (!object.is_object()) return std::nullopt;
  for (const auto& [key, value] : object.items()) {
    // Values under other keys are checked too. The get<std::string>() calls below would throw on a
    // value that is not a string.
    if (!value.is_string()) return std::nullopt;
  }
  bool valid = true;
  if (object.contains("minimum")) {
    valid = versionCode >= Code(object["minimum"].get<std::string>());
  }
  if (object.contains("invalid")) {
    std::string list = object["invalid"].get<std::string>();
    std::size_t start = 0;
    // The bound is inclusive so that start may rest on the list's end, where the entry is empty.
    // For "5,7" start goes 0, 2, 4, and 4 is past the size of 3.
    while (start <= list.size()) {
      std::size_t end = std::min(list.find(',', start), list.size());
      std::string_view entry = std::string_view(list).substr(start, end - start);
      if (!entry.empty()) {
        // A single number is a range of itself, and both ends count. Text after a second dash is
        // ignored, so "110-120-130" means 110 to 120. A missing end counts as 0, so "-5" covers 0
        // to 5.
        std::size_t dash = entry.find('-');
        std::int64_t lower = Code(entry.substr(0, dash));
        std::int64_t upper = lower;
        if (dash != std::string_view::npos) {
          std::string_view rest = entry.substr(dash + 1);
          upper = Code(rest.substr(0, rest.find('-')));
        }
        if (lower <= versionCode && versionCode <= upper) valid = false;
      }
      start = end + 1;
    }
  }
  return valid;
}

// Empty rules allow every version and so clear the flag. The target receives the opposite of the
// verdict.
void ConfigurationManager::CheckValidVersion() {
  ConfigurationManager* manager = Shared();
  if (manager == nullptr) return;
  std::string rules = GetConfigString(kOnlineInvalidVersions);
  bool valid = true;
  if (!rules.empty()) {
    std::optional<bool> checked = IsValidVersion(rules, manager->versionCode_);
    if (!checked) {
      // The flag keeps its value, and the start goes on.
      Engine::Log::Error("ConfigurationManager: the stored {} is not an object of texts; skipped",
                         kOnlineInvalidVersions);
      return;
    }
    valid = *checked;
  }
  Call(manager->targets_.invalidVersion, !valid);
}
