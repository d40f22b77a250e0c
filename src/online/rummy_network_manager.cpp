/*
 * Carries an online game's events between the room link and the table. An incoming event is
 * decoded, checked against its sender and the state of the match, and put in a queue. A later
 * frame announces it, and the table then pulls it out with its board, which is when the rules
 * judge it. A breach empties the queue at once, while the disconnect waits for the next Update.
 * Received moves need the game's mode, so a configuration has to be sent or accepted first.
 */
#include "online/rummy_network_manager.h"

#include <fmt/format.h>

#include "core/game_access_layer.h"
#include "platform/base/log.h"
#include "rules/enums.h"
#include "rules/playout.h"
#include "rules/rummy_board.h"

using namespace Tallowen;
using Kind = RummyNetworkManager::ReceivedMove::Kind;

RummyNetworkManager::RummyNetworkManager(Engine::RoomClient& client, const Engine::Clock& clock,
                                         Engine::Random& random, std::string nickname,
                                         ConfigurationPreferences& preferences)
    : NetworkManager(client, clock, random, std::move(nickname)),
      random_(random),
      preferences_(preferences) {}

RummyNetworkManager* RummyNetworkManager::Instance() {
  return dynamic_cast<RummyNetworkManager*>(NetworkManager::Instance());
}

void RummyNetworkManager::Update() {
  NetworkManager::Update();
  if (std::exchange(disconnectDue_, false)) Disconnect();
  // Shifts the counts by one frame. With 2 moves newly queued and none due, this Update raises
  // nothing and keeps the 2; the next one raises the event twice.
  const int due = std::exchange(announcementsDue_, std::exchange(queuedThisFrame_, 0));
  // isActive_ is read again each time because a handler may take a move that gets the peer
  // refused. Announcements left over are dropped.
  for (int i = 0; i < due && isActive_; ++i) MoveReceived.Raise();
}

void RummyNetworkManager::SendConfiguration(const RummyConfiguration& config) {
  isActive_ = true;
  // Kept on both devices, also on the one that sends nothing here: received melds are decoded and
  // seats are checked by this mode.
  variant_ = config.variant;
  if (IsServer()) Send(RummyEvents::EncodeConfiguration(config.variant));
}

void RummyNetworkManager::SendMove(const Move& move) {
  if (auto event = RummyEvents::EncodeMove(move)) Send(*event);
}

void RummyNetworkManager::SendUndo() {
  Send(RummyEvents::EncodeUndo());
}

void RummyNetworkManager::SendForfeit() {
  isActive_ = false;
  Send(RummyEvents::EncodeForfeit());
}

void RummyNetworkManager::Send(const RummyEvents::Encoded& event) {
  if (!Client().RaiseEvent(static_cast<std::uint8_t>(event.code), event.content)) FailedToSend();
}

void RummyNetworkManager::OnEvent(std::uint8_t code, int sender,
                                  const Engine::EventContent& content) {
  NetworkManager::OnEvent(code, sender, content);
  if (code > RummyEvents::kLastCode || peerRefused_) return;
  // Before a configuration the mode falls back to Regular just for decoding; Accept then refuses
  // any move, as variant_ is still empty.
  auto decoded = RummyEvents::Decode(code, content, variant_.value_or(GameMode::Regular), random_);
  if (!decoded) {
    Engine::Log::Warning("RummyNetworkManager: discarded a malformed event of code {}", code);
    return;
  }
  std::visit(
      [&](auto& event) {
        using T = std::decay_t<decltype(event)>;
        if constexpr (std::is_same_v<T, RummyEvents::Forfeit>) {
          AcceptForfeit();
        } else if constexpr (std::is_same_v<T, RummyEvents::Undo>) {
          Queue({Kind::Undo, {}});
        } else {
          Accept(sender, std::move(event));
        }
      },
      *decoded);
}

void RummyNetworkManager::Accept(int sender, const RummyEvents::Configuration& received) {
  if (!FromHost(sender)) return RefusePeer("a configuration from the device that does not host");
  if (configuration_) return RefusePeer("a second configuration");
  if (RoomVariant() != Enums::Name(received.variant)) {
    return RefusePeer(
        fmt::format("a configuration for {}, not the room's mode", Enums::Name(received.variant)));
  }
  RummyConfiguration config = RummyConfiguration::ForGameType(
      GameType::Online, GameAccessLayer::GetCurrentGameMode(), preferences_);
  config.playerId = PlayerId::Two;
  config.SetDifficulty(Difficulty::Easy, preferences_);
  config.SetDifficultyLevel(0, preferences_);
  variant_ = received.variant;
  GameAccessLayer::UpdateCurrentGameMode(received.variant);
  config.UpdateVariant(received.variant);
  configuration_ = config;
  isActive_ = true;
  // Raised last, so a handler already finds the configuration, the mode and the active state in
  // place.
  ConfigurationReceived.Raise();
}

void RummyNetworkManager::Accept(int sender, Move move) {
  if (!variant_) return RefusePeer("a move before the game's configuration");
  // A deal is judged by its sender, not its seat. On the device that is the room's master FromHost
  // is false for every sender, so a deal sent to it is refused.
  if (std::holds_alternative<DealMove>(move)) {
    if (!FromHost(sender)) return RefusePeer("a deal from the device that does not host");
  } else if (!PeerPlays(PlayerOf(move))) {
    return RefusePeer(fmt::format("a move for seat {}, which the peer does not play",
                                  Enums::Name(PlayerOf(move))));
  }
  Queue({Kind::Move, std::move(move)});
}

void RummyNetworkManager::AcceptForfeit() {
  if (forfeitReceived_) return;
  forfeitReceived_ = true;
  isActive_ = false;
  // Put in before the event is raised, so a handler already finds it in the queue. It isn't
  // counted for MoveReceived.
  pending_.push_front({Kind::Forfeit, {}});
  ForfeitReceived.Raise();
}

void RummyNetworkManager::Queue(ReceivedMove entry) {
  pending_.push_back(std::move(entry));
  ++queuedThisFrame_;
}

std::string RummyNetworkManager::RoomVariant() const {
  const auto& room = Client().CurrentRoom();
  if (!room) return {};
  auto found = room->properties.find(std::string(kVariantProperty));
  return found == room->properties.end() ? std::string() : found->second;
}

bool RummyNetworkManager::FromHost(int sender) const {
  const auto& room = Client().CurrentRoom();
  return room && sender != Client().LocalActor() && sender == room->masterActor;
}

PlayerId RummyNetworkManager::PeerSeat() const {
  return IsServer() ? PlayerId::Two : PlayerId::One;
}

bool RummyNetworkManager::PeerPlays(PlayerId seat) const {
  // The seat must exist in the current mode: with 2 players, indices 0 and 1 pass and 2 does not.
  const int index = SeatIndex(seat);
  if (!variant_ || index < 0 || index >= RummyConfiguration::PlayerCountForMode(*variant_)) {
    return false;
  }
  // The host plays seat One and every computer seat; the other device plays seat Two.
  return IsServer() ? seat == PlayerId::Two : seat != PlayerId::Two;
}

std::optional<RummyNetworkManager::ReceivedMove> RummyNetworkManager::TakePendingMove(
    const RummyBoard& board) {
  if (pending_.empty()) return std::nullopt;
  if (board.Stage() == GameStage::GameOver) {
    // The game ended: a late forfeit, or anything after it, changes nothing.
    pending_.clear();
    return std::nullopt;
  }
  const ReceivedMove& next = pending_.front();
  if (next.kind != Kind::Forfeit &&
      (board.Stage() == GameStage::HandOver || board.Stage() == GameStage::UpTurn)) {
    return std::nullopt;
  }
  if (MoveCheck check = CheckReceived(board, next); !check) {
    // RefusePeer empties the queue, which leaves next dangling, so it must not be used after this
    // call. The reason is held by check and stays valid.
    RefusePeer(check.reason);
    return std::nullopt;
  }
  ReceivedMove taken = std::move(pending_.front());
  pending_.pop_front();
  // The kind is tested too, since undo and forfeit entries also hold a default move.
  if (const auto* powerup = std::get_if<PowerupMove>(&taken.move);
      powerup && taken.kind == Kind::Move) {
    powerupHands_[powerup->player] = board.GetScoreCard().HandCount();
  }
  return taken;
}

MoveCheck RummyNetworkManager::CheckReceived(const RummyBoard& board,
                                             const ReceivedMove& entry) const {
  switch (entry.kind) {
    case Kind::Forfeit:
      return {};
    case Kind::Undo: {
      const auto& draw = board.GetDrawMove();
      // An undo applies to the peer's own draw alone, so one that arrives while the current draw
      // is another seat's is refused.
      if (!board.CanUndoDraw() || !draw || draw->player != PeerSeat()) {
        return {MoveFault::NotAllowed, "an undo where the board allows none"};
      }
      return {};
    }
    case Kind::Move:
      break;
  }
  MoveCheck check = CheckMove(board, entry.move);
  if (!check) {
    check.reason = fmt::format("{} ({})", MoveText(entry.move), check.reason);
    return check;
  }
  if (const auto* powerup = std::get_if<PowerupMove>(&entry.move)) {
    auto last = powerupHands_.find(powerup->player);
    // If a seat's last powerup was taken at hand count 3, another at 3 is refused and one at 4
    // passes.
    if (last != powerupHands_.end() && last->second == board.GetScoreCard().HandCount()) {
      return {MoveFault::NotAllowed, "a second powerup of one seat in one hand"};
    }
  }
  return {};
}

void RummyNetworkManager::RefusePeer(const std::string& what) {
  Engine::Log::Error("RummyNetworkManager: refused the peer's {}. Disconnecting", what);
  peerRefused_ = true;
  isActive_ = false;
  pending_.clear();
  // Noted for Update rather than done here, since this runs during event delivery or while the
  // table is taking a move.
  disconnectDue_ = true;
}

void RummyNetworkManager::ForgetPreviousMatch() {
  NetworkManager::ForgetPreviousMatch();
  configuration_.reset();
  variant_.reset();
  pending_.clear();
  forfeitReceived_ = false;
  peerRefused_ = false;
  disconnectDue_ = false;
  queuedThisFrame_ = 0;
  announcementsDue_ = 0;
  // A hand count of the old match could equal one of the new, and a seat's first powerup would
  // then be refused.
  powerupHands_.clear();
}
