// The application's room client: the rooms inside the game, or a server's by --server, polled
// with every frame and reached through the online session's entry points.
#include <gtest/gtest.h>

#include <thread>

#include "account/player_manager.h"
#include "app/application.h"
#include "online/network_manager.h"
#include "platform/storage/temporary_folder.h"
#include "server/room_world.h"

namespace {

class ApplicationRoomsTest : public testing::Test {
 protected:
  void Start(std::optional<std::string> serverUrl) {
    ApplicationSettings settings;
    settings.dataFolder = folder_.Path();
    settings.clock = [] { return std::chrono::system_clock::now(); };
    settings.keyring = Engine::CredentialStore::Keyring::Never;
    settings.serverUrl = std::move(serverUrl);
    std::string refusal;
    app_ = Application::Start(std::move(settings), refusal);
    ASSERT_TRUE(app_) << refusal;
    session_ = NetworkManager::Instance();
    ASSERT_NE(session_, nullptr);
    watch_ += session_->MatchCreated.Subscribe([this] { seen_.push_back("created"); });
    watch_ += session_->MatchReady.Subscribe([this] { seen_.push_back("ready"); });
    watch_ += session_->ConnectionLost.Subscribe([this] { seen_.push_back("lost"); });
  }

  // Frames of the application (and of another device), until `done` or ten seconds.
  bool Frames(const std::function<bool()>& done, const std::function<void()>& other = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      app_->EndFrame();
      if (other) other();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  bool Saw(const std::string& line) const {
    return std::find(seen_.begin(), seen_.end(), line) != seen_.end();
  }

  Engine::TemporaryFolder folder_;
  std::unique_ptr<Application> app_;
  NetworkManager* session_ = nullptr;
  Engine::Subscriptions watch_;
  std::vector<std::string> seen_;
};

TEST_F(ApplicationRoomsTest, WithoutAServerTheRoomsRunInsideTheGame) {
  Start(std::nullopt);
  session_->JoinGame("Regular", true);
  ASSERT_TRUE(Frames([&] { return Saw("created"); }));
  // Nobody else plays inside this game: the search stays open until the lobby gives up on it.
  session_->LeaveGame();
  ASSERT_TRUE(Frames([&] { return Saw("lost"); }));
  EXPECT_FALSE(Saw("ready"));
}

TEST_F(ApplicationRoomsTest, WithAServerItsRoomsMeetAnotherDevice) {
  ServerWorld world;
  Start(world.Url());
  // The player's name comes with the profile, after the session was made.
  PlayerManager::UpdatePlayerName("Guest14821");
  session_->JoinGame("Speed", true);
  ASSERT_TRUE(Frames([&] { return Saw("created"); }));

  Engine::SystemClock clock;
  Engine::Random random(3);
  auto client = world.MakeClient();
  NetworkManager other(*client, clock, random, "Bo");
  other.JoinGame("Speed", false);
  ASSERT_TRUE(
      Frames([&] { return Saw("ready") && other.IsGameActive(); }, [&] { client->Poll(); }));
  EXPECT_TRUE(session_->IsServer());
  EXPECT_EQ(session_->OpponentName(), "Bo");
  EXPECT_EQ(other.OpponentName(), "Guest14821");
  EXPECT_TRUE(app_->BoardServices()->IsOnlineGameActive());
  EXPECT_EQ(app_->BoardServices()->OpponentName(), "Bo");
}

}  // namespace
