#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "online/network_manager.h"
#include "online/rummy_events.h"
#include "rules/move_check.h"
#include "rules/rummy_configuration.h"

namespace Tallowen {
class RummyBoard;
}

// The online session in use: the room link of `NetworkManager` plus the events of an online game.
// Both devices run the whole rules on their own board. The host (the room's master client, seat
// One) sends the configuration and the deals and plays the computer seats; each device sends its
// own player's moves. Received moves, undos and forfeits wait in a queue until the table takes
// them on its board, which is where the rules check them.
//
// What the peer may send: the configuration once, from the host, for the room's mode; a deal only
// from the host; a move only for the peer's own seat (the host's also for its computer seats).
// Malformed events are discarded. An event that breaks these rules, or that the board finds
// illegal when it leaves the queue, is logged and ends the link: the table then hears
// `ConnectionLost` (from a later frame's Update or Poll), with its board as it was.
class RummyNetworkManager : public NetworkManager {
 public:
  using EventCodes = RummyEvents::EventCodes;

  // One entry of the queue of received events.
  // NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
  struct ReceivedMove {
    enum class Kind {
      Move,     // apply `move` through the table's move entry
      Undo,     // undo the board's current draw (the peer's)
      Forfeit,  // the peer gave up: record its forfeit and end the game
    };
    Kind kind = Kind::Move;
    Tallowen::Move move;
  };

  RummyNetworkManager(Engine::RoomClient& client, const Engine::Clock& clock,
                      Engine::Random& random, std::string nickname,
                      Tallowen::ConfigurationPreferences& preferences);

  // The session of the run, when it is one of this class.
  static RummyNetworkManager* Instance();

  // Also announces the moves received a frame ago, and ends a link that broke the rules.
  void Update() override;

  // Sending (the table). The host sends the configuration; the other device only takes the mode.
  void SendConfiguration(const Tallowen::RummyConfiguration& config);
  // Deal, Draw, Meld, Discard, Powerup, DealerJoker and JokerBlock; the upturn is not sent.
  void SendMove(const Tallowen::Move& move);
  void SendUndo();
  void SendForfeit();

  // Receiving (the table).
  // The host's configuration for the coming game: type Online, seat Two, the host's mode.
  const std::optional<Tallowen::RummyConfiguration>& Configuration() const {
    return configuration_;
  }
  bool HasPendingMoves() const { return !pending_.empty(); }
  // Takes the oldest entry that `board` may have now. A forfeit goes first. While the board has
  // a step of its own to take (the scoring of a hand, the upturned card) the rest waits, so a deal
  // that arrives early waits for the hand to be scored. At GameOver the queue is dropped. An entry
  // that the rules refuse ends the link and gives none; so does an undo that the board does not
  // allow, or a second powerup of one seat in one hand.
  std::optional<ReceivedMove> TakePendingMove(const Tallowen::RummyBoard& board);
  // Whether received moves are announced.
  bool IsActive() const { return isActive_; }

  // The host's configuration arrived (at once).
  Engine::Event<> ConfigurationReceived;
  // One frame after each queued move or undo, while active.
  Engine::Event<> MoveReceived;
  // The peer forfeited (at once); the forfeit waits at the head of the queue for the board.
  Engine::Event<> ForfeitReceived;

 protected:
  void OnEvent(std::uint8_t code, int sender, const Engine::EventContent& content) override;
  void ForgetPreviousMatch() override;

 private:
  void Send(const RummyEvents::Encoded& event);
  void Accept(int sender, const RummyEvents::Configuration& configuration);
  void Accept(int sender, Tallowen::Move move);
  void AcceptForfeit();
  void Queue(ReceivedMove entry);
  bool FromHost(int sender) const;
  std::string RoomVariant() const;
  // The seats whose moves the peer sends.
  bool PeerPlays(Tallowen::PlayerId seat) const;
  Tallowen::PlayerId PeerSeat() const;
  Tallowen::MoveCheck CheckReceived(const Tallowen::RummyBoard& board,
                                    const ReceivedMove& entry) const;
  // The peer broke the rules: nothing more is taken from it, and the link ends.
  void RefusePeer(const std::string& what);

  Engine::Random& random_;
  Tallowen::ConfigurationPreferences& preferences_;

  std::optional<Tallowen::RummyConfiguration> configuration_;
  // The mode of the current game, once the configuration was sent or received.
  std::optional<Tallowen::GameMode> variant_;
  std::deque<ReceivedMove> pending_;
  bool isActive_ = true;
  bool forfeitReceived_ = false;
  bool peerRefused_ = false;
  bool disconnectDue_ = false;
  // Announcements: of moves queued since the last Update, and of those due at the next.
  int queuedThisFrame_ = 0;
  int announcementsDue_ = 0;
  // The hand (the score card's count of scored hands) of each seat's last powerup.
  std::map<Tallowen::PlayerId, int> powerupHands_;
};
