#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "online/rummy_network_manager.h"
#include "platform/base/clock.h"
#include "platform/base/random.h"
#include "platform/services/room_client.h"
#include "rules/random_player.h"
#include "rules/rummy_board.h"
#include "server/room_server.h"

namespace Testing {

// The other device of an online screen, in this process: a room server on loopback on a thread
// of its own, and a session on it named "Rosa" that plays its seat at random on a board of its
// own, sending its moves as a table does. The program under the driver reaches the server by
// `Url()`; the session is made on the first search, after the program's own, so that the program
// keeps the session the static entry points reach.
class OnlinePeer {
 public:
  // The session's delays run on `clock`, the program's.
  explicit OnlinePeer(const Engine::Clock& clock);
  ~OnlinePeer();
  OnlinePeer(const OnlinePeer&) = delete;
  OnlinePeer& operator=(const OnlinePeer&) = delete;

  std::string Url() const { return "http://" + server_.Address(); }

  void JoinGame(const std::string& mode);
  void JoinFriendlyGame(const std::string& name);
  // The other device goes away in mid-game.
  void Leave();
  // One frame: the session's answers, the peer's turn.
  void Frame();

 private:
  class Preferences final : public Tallowen::ConfigurationPreferences {
   public:
    std::optional<std::int64_t> ReadInteger(std::string_view key) const override;
    void WriteIntegerAndSave(std::string_view key, std::int64_t value) override;

   private:
    std::map<std::string, std::int64_t, std::less<>> values_;
  };

  RummyNetworkManager& Session();
  void Play();

  Server::RoomServer server_;
  std::thread thread_;
  const Engine::Clock& clock_;
  Engine::Random random_{5};
  Preferences preferences_;
  std::unique_ptr<Engine::RoomClient> client_;
  std::unique_ptr<RummyNetworkManager> session_;
  std::unique_ptr<Tallowen::RummyBoard> board_;
  Tallowen::RandomPlayer player_{5};
};

}  // namespace Testing
