#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "online/network_manager.h"
#include "server/room_fixture.h"
#include "server/room_world.h"

// What a session reports, one line an event.
class SessionLog {
 public:
  explicit SessionLog(NetworkManager& session) {
    Watch(session.ConnectionLost, "lost");
    Watch(session.OpponentLeft, "opponent left");
    Watch(session.MatchJoinFailed, "join failed");
    Watch(session.MatchCreated, "created");
    Watch(session.MatchJoined, "joined");
    Watch(session.MatchReady, "ready");
    Watch(session.MatchStopped, "stopped");
    subscriptions_ += session.MatchJoinVariant.Subscribe(
        [this](const std::string& variant) { lines.push_back("variant " + variant); });
    subscriptions_ += session.MatchCreationFailed.Subscribe(
        [this](const std::string& message) { lines.push_back("creation failed " + message); });
  }

  bool Saw(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The lines since the last call.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

  std::vector<std::string> lines;

 private:
  void Watch(Engine::Event<>& event, std::string line) {
    subscriptions_ += event.Subscribe([this, line = std::move(line)] { lines.push_back(line); });
  }
  Engine::Subscriptions subscriptions_;
};

// One device: its room client, its session and what the session reported.
struct Device {
  Device(std::unique_ptr<Engine::RoomClient> roomClient, const Engine::Clock& clock,
         Engine::Random& random, const std::string& nickname)
      : client(std::move(roomClient)),
        session(std::make_unique<NetworkManager>(*client, clock, random, nickname)),
        log(*session) {}

  std::unique_ptr<Engine::RoomClient> client;
  std::unique_ptr<NetworkManager> session;
  SessionLog log;
  NetworkManager* operator->() const { return session.get(); }
};

// Devices that meet through the in-process host ("local") or a real server on loopback
// ("server"). The sessions' delays run on a virtual clock, which the tests move by hand.
class OnlineTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "local") {
      world_ = std::make_unique<LocalWorld>();
    } else {
      world_ = std::make_unique<ServerWorld>();
    }
  }

  Device& AddDevice(const std::string& nickname) {
    devices_.emplace_back(world_->MakeClient(), clock_, random_, nickname);
    return devices_.back();
  }

  // Frames, until `done` holds or the time is up.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::vector<Engine::RoomClient*> clients;
    clients.reserve(devices_.size());
    for (auto& device : devices_) clients.push_back(device.client.get());
    return PollUntil(
        clients,
        [&] {
          for (auto& device : devices_) device->Update();
          return done();
        },
        limit);
  }
  bool RunUntilSeen(Device& device, const std::string& line) {
    return RunUntil([&] { return device.log.Saw(line); });
  }
  // Lets the answers in flight arrive, for checking that nothing more comes.
  void Settle() {
    RunUntil([] { return false; }, std::chrono::milliseconds(150));
  }
  // Moves the sessions' time on and runs a frame.
  void Advance(double seconds) {
    clock_.Advance(seconds);
    for (auto& device : devices_) device->Update();
  }

  Engine::VirtualClock clock_;
  Engine::Random random_{7};
  std::unique_ptr<RoomWorld> world_;
  std::deque<Device> devices_;
};
