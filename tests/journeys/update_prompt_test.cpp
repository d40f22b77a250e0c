// A value changed in the configuration of a real server reaches the game: at its next start the
// update prompt shows and online play is refused, and both still hold with the server down.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/system_info.h"
#include "journeys/journey_fixture.h"
#include "journeys/server_process.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temporary_folder.h"

namespace Journeys {
namespace {

constexpr std::int32_t kNewerVersion = CurrentBundleVersion::versionCode + 1;
// The update prompt of one version comes at every fifth start of the main menu.
constexpr int kStartsBetweenPrompts = 5;

// The server comes before the game, which is made to reach it.
struct ConfiguredServer {
  ConfiguredServer() {
    Configure(nlohmann::json::object());
    server = std::make_unique<ServerProcess>(folder.Path() / "server", 0, ConfigFile());
  }
  std::filesystem::path ConfigFile() const { return folder.Path() / "config.json"; }
  void Configure(const nlohmann::json& settings) const {
    std::ofstream(ConfigFile()) << nlohmann::json{{"remoteSettings", settings}}.dump();
  }
  // The server reads its configuration when it starts; it comes back on its own port.
  void RestartServer() {
    const int port = server->Port();
    server->Kill();
    server = std::make_unique<ServerProcess>(folder.Path() / "server", port, ConfigFile());
  }

  Engine::TemporaryFolder folder;
  std::unique_ptr<ServerProcess> server;
};

class UpdatePromptJourney : public ConfiguredServer, public JourneyTest {
 protected:
  UpdatePromptJourney() : JourneyTest(WithServer(server->Url())) {}

  static Testing::AppDriver::Options WithServer(std::string url) {
    Testing::AppDriver::Options options = WholeProgram();
    options.serverUrl = std::move(url);
    return options;
  }
  // Frames until this start has fetched the server's values; the answer comes over the network.
  bool FetchedThisStart(Engine::LogCapture& log, int before) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (log.Count("ApplyRemoteSettings called") < before + 1) {
      if (std::chrono::steady_clock::now() > end) return false;
      app_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The update prompt on show is put off; false when none shows.
  bool UpdatePromptPutOff() {
    if (!app_.Find("UpdatePromptAlert")) return false;
    EXPECT_TRUE(TapAndSettle("LaterButton"));
    EXPECT_FALSE(app_.Find("UpdatePromptAlert"));
    return true;
  }
  // The online card brings the notice, and not the online page.
  void ExpectOnlineRefused() {
    ASSERT_TRUE(TapMenuCard("GameTypeMenuCard"));
    EXPECT_TRUE(app_.Find("InvalidVersionAlert"));
    EXPECT_FALSE(app_.Find("OnlineMenuOptions"));
    EXPECT_FALSE(app_.Find("OnlineTutorialOptions"));
    ASSERT_TRUE(TapAndSettle("LaterButton"));
    EXPECT_TRUE(CarouselShown());
  }
};

TEST_F(UpdatePromptJourney, AChangedMinimumVersionBringsTheUpdatePromptAndRefusesOnlinePlay) {
  Engine::LogCapture log;
  StartProgram();
  ASSERT_TRUE(FetchedThisStart(log, 0));
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  EXPECT_FALSE(app_.Find("UpdatePromptAlert"));
  ASSERT_TRUE(TapMenuCard("GameTypeMenuCard"));
  EXPECT_FALSE(app_.Find("InvalidVersionAlert"));
  ASSERT_TRUE(BackToCarousel());

  // The maker raises the minimum version on the server.
  Configure({{"MinimumVersion", kNewerVersion},
             {"OnlineInvalidVersions",
              nlohmann::json{{"minimum", std::to_string(kNewerVersion)}}.dump()}});
  RestartServer();
  const int fetches = log.Count("ApplyRemoteSettings called");
  RestartProgram();
  // This start fetches the values; its menu asked before they came, unless they came first.
  ASSERT_TRUE(FetchedThisStart(log, fetches));
  const bool shownAtFetch = UpdatePromptPutOff();

  // From the next start on the stored values hold, with the server down too.
  server->Kill();
  const int promptsAt = shownAtFetch ? 0 : 1;
  for (int start = 1; start <= 1 + kStartsBetweenPrompts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start) + " with the server down");
    RestartProgram();
    const bool due = start == promptsAt || start == promptsAt + kStartsBetweenPrompts;
    EXPECT_EQ(UpdatePromptPutOff(), due);
    ExpectOnlineRefused();
  }
}

}  // namespace
}  // namespace Journeys
