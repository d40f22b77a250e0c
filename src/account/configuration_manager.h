#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_instance.h"

namespace Engine {
class BackendClient;
class PreferenceStore;
}  // namespace Engine

// Remote configuration: a handful of values fetched from the backend's remote settings, each kept
// in the preference store under "ConfigManager." and its key, and applied to the parts of the game
// that use them, at every start from the stored copies (so the last good values hold offline) and
// again after each successful fetch. A malformed value is logged and skipped; the rest go on.
class ConfigurationManager : public Tallowen::SharedInstance<ConfigurationManager> {
 public:
  static constexpr std::string_view kPrefix = "ConfigManager.";

  // Where the values go; the application connects those whose parts exist.
  struct Targets {
    std::function<void(std::int32_t)> minimumVersion;
    std::function<void(bool)> invalidVersion;
    std::function<void(const std::string&)> promoFeature;
    std::function<void(const std::string&)> promoLaunchFeature;
    std::function<void(bool)> promoLaunchEnabled;
    std::function<void(const std::string&)> promoExclusionList;
    std::function<void(const std::string&)> advertisingConfig;
    std::function<void(const std::string&)> featuredTheme;
  };

  // Applies the stored values, and fetches when the cloud services have started already.
  ConfigurationManager(Engine::PreferenceStore& store, Engine::BackendClient& client,
                       Targets targets, std::int32_t versionCode, bool cloudServicesStarted);

  // Fetches the remote settings; the answer is applied when it comes.
  static void Initialize();
  static std::int32_t GetConfigInt(std::string_view key);
  static std::string GetConfigString(std::string_view key);
  static bool GetConfigBool(std::string_view key);
  static void CheckValidVersion();

  // Whether `versionCode` may play online under the "OnlineInvalidVersions" text; none when the
  // text is not a JSON object of texts.
  static std::optional<bool> IsValidVersion(std::string_view rules, std::int32_t versionCode);

 private:
  void ApplyStoredValues();
  void Fetch();

  Engine::PreferenceStore& store_;
  Engine::BackendClient& client_;
  Targets targets_;
  std::int32_t versionCode_;
};
