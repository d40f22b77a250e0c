/*
 * Turns a room client's callbacks into plain data that a test can wait for and compare. Recorder
 * subscribes to the client's signals and appends to lines, or to events for relayed room events.
 * PollUntil drives the clients on the calling thread and checks a condition after each round,
 * which is usually a look at a recorder. A recorder has to exist before its client connects, or
 * the first reports are missed.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/room_client.h"

// Records what a room client reports, one line an event, so that tests can wait for a line and
// compare whole sequences.
class Recorder {
 public:
  // The handlers capture this, so a recorder must stay at one address; the tests hold it in a
  // unique_ptr, which can be moved without moving the recorder.
  explicit Recorder(Engine::RoomClient& client) {
    subscriptions_ += client.ConnectedToMaster.Subscribe([this] { Add("connected"); });
    subscriptions_ += client.Disconnected.Subscribe(
        [this](Engine::DisconnectCause cause) { Add("disconnected " + Name(cause)); });
    subscriptions_ += client.JoinedRoom.Subscribe([this] { Add("joined"); });
    subscriptions_ += client.LeftRoom.Subscribe([this] { Add("left"); });
    subscriptions_ += client.JoinRandomFailed.Subscribe(
        [this](Engine::RoomErrorCode code, const std::string&) { Add(Refusal("random", code)); });
    subscriptions_ += client.JoinRoomFailed.Subscribe(
        [this](Engine::RoomErrorCode code, const std::string&) { Add(Refusal("join", code)); });
    subscriptions_ += client.CreateRoomFailed.Subscribe(
        [this](Engine::RoomErrorCode code, const std::string&) { Add(Refusal("create", code)); });
    subscriptions_ += client.PlayerEntered.Subscribe([this](const Engine::RoomPlayer& player) {
      Add("entered " + std::to_string(player.actor) + " " + player.nickname);
    });
    subscriptions_ += client.PlayerLeft.Subscribe([this](const Engine::RoomPlayer& player) {
      Add("player left " + std::to_string(player.actor));
    });
    subscriptions_ += client.EventReceived.Subscribe(
        [this](std::uint8_t code, int sender, const Engine::EventContent& content) {
          events.push_back({code, sender, content});
        });
  }

  static std::string Name(Engine::DisconnectCause cause) {
    using C = Engine::DisconnectCause;
    // There is no default, so a compiler that warns of unhandled enumerators points here when a
    // cause is added.
    switch (cause) {
      case C::ClientRequest:
        return "ClientRequest";
      case C::ConnectFailed:
        return "ConnectFailed";
      case C::ServerFull:
        return "ServerFull";
      case C::ConnectionLost:
        return "ConnectionLost";
      case C::ServerStopped:
        return "ServerStopped";
      case C::Timeout:
        return "Timeout";
      case C::Dropped:
        return "Dropped";
    }
    return "?";
  }

  // Compares whole lines over the entire history. A line once seen stays seen, so waiting for the
  // same text again succeeds after a single poll.
  bool Saw(const std::string& line) const {
    for (const auto& seen : lines) {
      if (seen == line) return true;
    }
    return false;
  }

  struct ReceivedEvent {
    std::uint8_t code;
    int sender;
    Engine::EventContent content;
  };

  std::vector<std::string> lines;
  std::vector<ReceivedEvent> events;

 private:
  static std::string Refusal(const char* what, Engine::RoomErrorCode code) {
    // The code appears as its number: code 3 from a random join reads "random failed 3".
    return std::string(what) + " failed " + std::to_string(static_cast<int>(code));
  }
  void Add(std::string line) { lines.push_back(std::move(line)); }

  Engine::Subscriptions subscriptions_;
};

// Polls the clients, as frames would, until `done` holds or the time is up.
inline bool PollUntil(const std::vector<Engine::RoomClient*>& clients,
                      const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Polling comes before both checks, so even a limit of zero gives one round. The pointers are
    // used again each round, so a client in the list must outlive the call.
    for (auto* client : clients) client->Poll();
    // Called once a round until it holds, so a condition may also do work, such as sending more or
    // connecting again.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
