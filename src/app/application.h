#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/outgoing_links.h"
#include "core/sound_manager.h"
#include "core/stored_date.h"
#include "core/system_info.h"
#include "platform/storage/credential_store.h"
#include "rules/board_services.h"
#include "rules/rummy_configuration.h"

namespace Engine {
class BackendClient;
class PreferenceStore;
class Runtime;
}  // namespace Engine
class PlaceholderAdNetwork;

// How one run of the game is set up.
struct ApplicationSettings {
  std::filesystem::path dataFolder;
  // The baked resources: data tables, pictures, sounds.
  std::filesystem::path resourcesFolder;
  // The platform's clock and the seed of its generator.
  Tallowen::UtcClock clock;
  std::uint64_t seed = 0;
  Engine::CredentialStore::Keyring keyring = Engine::CredentialStore::Keyring::IfReachable;
  SystemInfoManager::PlatformType platform = SystemInfoManager::BuildPlatform();
  // The platform's sound and link opener; none leaves the game silent and the links closed.
  Engine::Audio* sound = nullptr;
  Tallowen::OutgoingLinks::Opener openLink;
  // The room server of online games; none runs the rooms inside the game, where a random search
  // meets no one and ends with the substitute opponent.
  std::optional<std::string> serverUrl;
  // The accounts backend; none: the server's at serverUrl, or else the game's own accounts inside
  // it, on a file in the data folder. Tests give their own transport here.
  std::function<std::unique_ptr<Engine::BackendClient>()> backend;
};

// Owns every run-long manager, in start-up order, and connects the lower folders' calls upward:
// the statistics to the profile, the backend's pending changes, analytics and the balances; the
// settings to the theme table; the board to saving, notices, statistics, levels, analytics and
// the tutorial settings. The managers' static entry points reach these instances. Ending the
// application and starting another on the same data folder is a restart.
class Application {
 public:
  // Nothing when another copy of the game holds the data folder; `refusal` then says so and
  // names --data-dir.
  static std::unique_ptr<Application> Start(ApplicationSettings settings, std::string& refusal);
  // Commits what the last frame wrote.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Lets the run-long managers show what they must over the scenes of `runtime` (the app stores'
  // sandbox sheet, the social sign-in's sheet). The runtime is used only within its own frames.
  void ConnectScenes(Engine::Runtime& runtime);

  // The end of every frame: the room service's answers and the online session's delayed steps,
  // the credential store's answers, then one commit of everything the frame wrote. Outgoing
  // requests of the frame leave only after it.
  void EndFrame();
  // Blocks until the credential store has served the requests made so far, so that the next
  // EndFrame() delivers their answers as on an idle machine; for drivers whose frames do not
  // wait for the clock.
  void WaitForCredentialStore();
  void Pause();
  void Quit();

  // The outward calls of a board of this run, connected to the managers.
  std::shared_ptr<Tallowen::BoardServices> BoardServices() const;
  // The preference store as the game configuration reads and writes it.
  Tallowen::ConfigurationPreferences& ConfigurationPreferences() const;
  Engine::PreferenceStore& Store() const;
  Engine::Random& Random() const;
  // The ad network, for the screen that shows its ads.
  PlaceholderAdNetwork& AdNetwork() const;

 private:
  struct Managers;
  explicit Application(std::unique_ptr<Managers> managers);

  std::unique_ptr<Managers> managers_;
};
