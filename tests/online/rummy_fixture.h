#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/rummy_network_manager.h"
#include "rules/rummy_board.h"
#include "server/room_fixture.h"
#include "server/room_world.h"
#include "support/board_signature.h"

// The configuration's stored values, in memory.
class MemoryPreferences : public Tallowen::ConfigurationPreferences {
 public:
  std::optional<std::int64_t> ReadInteger(std::string_view key) const override {
    auto found = values.find(std::string(key));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void WriteIntegerAndSave(std::string_view key, std::int64_t value) override {
    values[std::string(key)] = value;
  }
  std::map<std::string, std::int64_t> values;
};

// One device of an online game: its room client and its session.
struct RummyDevice {
  RummyDevice(std::unique_ptr<Engine::RoomClient> roomClient, const Engine::Clock& clock,
              Engine::Random& random, const std::string& nickname)
      : client(std::move(roomClient)),
        session(
            std::make_unique<RummyNetworkManager>(*client, clock, random, nickname, preferences)) {
    watch += session->ConfigurationReceived.Subscribe([this] { heard.push_back("configuration"); });
    watch += session->MoveReceived.Subscribe([this] { heard.push_back("move"); });
    watch += session->ForfeitReceived.Subscribe([this] { heard.push_back("forfeit"); });
    watch += session->ConnectionLost.Subscribe([this] { heard.push_back("lost"); });
    watch += session->MatchReady.Subscribe([this] { heard.push_back("ready"); });
  }

  bool Heard(const std::string& line) const {
    return std::find(heard.begin(), heard.end(), line) != heard.end();
  }
  RummyNetworkManager* operator->() const { return session.get(); }

  MemoryPreferences preferences;
  std::unique_ptr<Engine::RoomClient> client;
  std::unique_ptr<RummyNetworkManager> session;
  Engine::Subscriptions watch;
  std::vector<std::string> heard;
};

// The in-process rooms on a clock that runs a twentieth of a second a frame, so that a game that
// the tests play as fast as they can keeps to the rooms' bound on messages a second.
class PacedWorld final : public RoomWorld {
 public:
  static constexpr double kFrameSeconds = 0.05;

  std::unique_ptr<Engine::RoomClient> MakeClient() override { return host_->MakeClient(); }
  void Tick() { clock_.Advance(kFrameSeconds); }

 private:
  Engine::VirtualClock clock_;
  std::shared_ptr<Server::LocalRoomHost> host_ = std::make_shared<Server::LocalRoomHost>(clock_);
};

// Devices that meet through the in-process host or a real server on loopback, frame by frame.
class RummyOnlineTest : public testing::Test {
 protected:
  // A real server, whose bound on messages a second leaves room for games at test speed.
  void UseServer() {
    Server::ServerSettings settings;
    settings.rateLimit = {1000, 1000};
    world_ = std::make_unique<ServerWorld>(settings);
    paced_ = nullptr;
  }

  // The paced in-process rooms unless a test chose a server.
  RoomWorld& World() {
    if (!world_) {
      auto paced = std::make_unique<PacedWorld>();
      paced_ = paced.get();
      world_ = std::move(paced);
    }
    return *world_;
  }

  RummyDevice& AddDevice(const std::string& nickname) {
    devices_.emplace_back(World().MakeClient(), clock_, random_, nickname);
    return devices_.back();
  }

  // The host and the other device in one random room of `mode`.
  std::pair<RummyDevice*, RummyDevice*> Match(const std::string& mode) {
    RummyDevice& host = AddDevice("Ann");
    RummyDevice& other = AddDevice("Bo");
    host->JoinGame(mode, true);
    EXPECT_TRUE(Frames([&] { return host->PlayerCount() == 1; }));
    other->JoinGame(mode, true);
    EXPECT_TRUE(Frames([&] { return host.Heard("ready") && other.Heard("ready"); }));
    EXPECT_TRUE(host->IsServer());
    return {&host, &other};
  }

  // One frame of every device: the client's answers, then the session's Update.
  void Frame() {
    if (paced_ != nullptr) paced_->Tick();
    for (auto& device : devices_) device.client->Poll();
    for (auto* client : extraClients_) client->Poll();
    for (auto& device : devices_) device->Update();
  }
  // Frames until `done` holds or the time is up.
  bool Frames(const std::function<bool()>& done,
              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      Frame();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Frames for a while, so that whatever is in flight arrives.
  void Settle() {
    Frames([] { return false; }, std::chrono::milliseconds(100));
  }

  Engine::VirtualClock clock_;
  Engine::Random random_{11};
  std::unique_ptr<RoomWorld> world_;
  PacedWorld* paced_ = nullptr;
  std::deque<RummyDevice> devices_;
  // Raw clients in a room beside the devices, polled with every frame.
  std::vector<Engine::RoomClient*> extraClients_;
};

inline std::string Signature(const Tallowen::RummyBoard& board) {
  return BoardSignature(board);
}
