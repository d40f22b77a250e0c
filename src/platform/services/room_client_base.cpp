/*
 * Drives a room session as a state machine fed by a queue. Each request checks the state and the
 * protocol's bounds, moves the state on and sends an encoded text. What the transport reports is
 * queued under a mutex, and Poll() later applies it in order, which changes the state and raises
 * the events. The mutex guards only the inbox, so everything except the transport's three reports
 * must stay on the thread that polls. Each connection has a number, and a report carrying any
 * other number than the current one is discarded.
 */
#include "platform/services/room_client_base.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/services/room_protocol.h"

namespace Engine {

namespace Protocol = RoomProtocol;

// The nickname is shortened before the bounds check, so a long one never refuses the connection,
// while an unsuitable game version does.
bool RoomClientBase::Connect(const ConnectSettings& settings) {
  ConnectSettings fitted = settings;
  fitted.nickname = Protocol::NicknameToFit(std::move(fitted.nickname));
  if (state_ != State::Disconnected || !Protocol::WithinBounds(fitted)) return false;
  settings_ = std::move(fitted);
  // The number and the state are set before the transport starts, since it may report from another
  // thread under this number at once. A refused start returns false and raises no Disconnected.
  ++connection_;
  state_ = State::Connecting;
  if (!OpenTransport(connection_)) {
    state_ = State::Disconnected;
    return false;
  }
  return true;
}

bool RoomClientBase::Disconnect() {
  if (state_ == State::Disconnected || state_ == State::Disconnecting) return false;
  CloseTransport();
  // Whatever the old connection still reports is stale from here on.
  ++connection_;
  state_ = State::Disconnecting;
  // Queued under the new number so that it passes the filter in Poll(). With connection 5 open,
  // the close carries 6 and whatever 5 had queued is skipped. Disconnected is therefore raised
  // from Poll(), not from inside this call.
  Push({Inbound::Kind::Closed, connection_, {}, DisconnectCause::ClientRequest});
  return true;
}

bool RoomClientBase::JoinRandomRoom(const std::map<std::string, std::string>& filter,
                                    int maxPlayers) {
  if (state_ != State::Lobby || !Protocol::WithinBounds(filter) ||
      maxPlayers < Protocol::kMinPlayers || maxPlayers > Protocol::kMaxPlayers) {
    return false;
  }
  // Leaving the Lobby state refuses a second join or create until the answer arrives, so one such
  // request is outstanding at a time.
  state_ = State::Joining;
  SendText(Protocol::EncodeJoinRandom(filter, maxPlayers));
  return true;
}

bool RoomClientBase::CreateRoom(const std::optional<std::string>& name,
                                const RoomOptions& options) {
  if (state_ != State::Lobby || (name && !Protocol::NameWithinBounds(*name)) ||
      !Protocol::WithinBounds(options)) {
    return false;
  }
  state_ = State::Joining;
  SendText(Protocol::EncodeCreate(name, options));
  return true;
}

bool RoomClientBase::JoinRoom(const std::string& name) {
  if (state_ != State::Lobby || !Protocol::NameWithinBounds(name)) return false;
  state_ = State::Joining;
  SendText(Protocol::EncodeJoin(name));
  return true;
}

bool RoomClientBase::LeaveRoom() {
  if (state_ != State::InRoom) return false;
  // From here on events are neither sent nor raised, as both need InRoom; the room itself is kept
  // until the server confirms.
  state_ = State::Leaving;
  SendText(Protocol::EncodeLeave());
  return true;
}

bool RoomClientBase::RaiseEvent(std::uint8_t code, const EventContent& content) {
  if (state_ != State::InRoom || content.size() > Protocol::kMaxEventKeys) return false;
  bool keysFit = std::all_of(content.begin(), content.end(), [](const auto& entry) {
    return entry.first.size() <= Protocol::kMaxEventKeyBytes;
  });
  // The bound applies to the encoded text, because quotes, escapes and field names make it longer
  // than the content alone.
  std::string text = Protocol::EncodeEvent(code, content);
  if (!keysFit || text.size() > Protocol::kMaxMessageBytes) return false;
  SendText(std::move(text));
  return true;
}

void RoomClientBase::TransportOpened(std::uint64_t connection) {
  Push({Inbound::Kind::Opened, connection, {}, {}});
}

void RoomClientBase::TransportMessage(std::uint64_t connection, std::string text) {
  Push({Inbound::Kind::Message, connection, std::move(text), {}});
}

void RoomClientBase::TransportClosed(std::uint64_t connection, DisconnectCause cause) {
  Push({Inbound::Kind::Closed, connection, {}, cause});
}

void RoomClientBase::Push(Inbound inbound) {
  std::lock_guard lock(mutex_);
  inbox_.push_back(std::move(inbound));
}

void RoomClientBase::Poll() {
  std::vector<Inbound> arrived;
  {
    std::lock_guard lock(mutex_);
    // Takes the whole batch and releases the lock before any handler runs. A handler that calls
    // Disconnect() locks the same mutex in Push(), and what it queues waits for the next Poll().
    arrived.swap(inbox_);
  }
  std::weak_ptr<int> alive = life_;
  for (auto& inbound : arrived) {
    // A handler may disconnect, connect again or destroy the client; its events end with it.
    if (inbound.connection != connection_) continue;
    Apply(inbound);
    // Checked before the loop reads connection_ again, which would be gone if a handler destroyed
    // the client. The batch is a local, so it outlives the client.
    if (alive.expired()) return;
  }
}

void RoomClientBase::Apply(Inbound& inbound) {
  switch (inbound.kind) {
    case Inbound::Kind::Opened:
      // An open transport is not yet the lobby: the state stays Connecting until the server
      // answers the hello with a welcome.
      if (state_ == State::Connecting) SendText(Protocol::EncodeHello(settings_));
      return;
    case Inbound::Kind::Message:
      ApplyMessage(inbound.text);
      return;
    case Inbound::Kind::Closed:
      // Retires the number so that reports queued behind this one are skipped. The reset comes
      // before the event, so a handler already sees Disconnected and may call Connect() at once.
      ++connection_;
      Reset();
      Disconnected.Raise(inbound.cause);
      return;
  }
}

void RoomClientBase::Reset() {
  state_ = State::Disconnected;
  room_.reset();
  localActor_ = 0;
}

// Applies one server message. An answer counts only in the state that awaits it and is otherwise
// ignored. State and room are updated before the event is raised, so handlers see the new
// situation and can send the next request.
void RoomClientBase::ApplyMessage(const std::string& text) {
  auto message = Protocol::DecodeServerMessage(text);
  if (!message) {
    Log::Warning("The room server sent a message outside the protocol");
    return;
  }
  std::visit(
      [this](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Protocol::Welcome>) {
          if (state_ != State::Connecting) return;
          state_ = State::Lobby;
          ConnectedToMaster.Raise();
        } else if constexpr (std::is_same_v<T, Protocol::Joined>) {
          if (state_ != State::Joining) return;
          state_ = State::InRoom;
          room_ = std::move(m.room);
          localActor_ = m.actor;
          JoinedRoom.Raise();
        } else if constexpr (std::is_same_v<T, Protocol::Refused>) {
          if (state_ != State::Joining) return;
          state_ = State::Lobby;
          switch (m.of) {
            case Protocol::Refused::Of::JoinRandom:
              JoinRandomFailed.Raise(m.code, m.message);
              break;
            case Protocol::Refused::Of::Create:
              CreateRoomFailed.Raise(m.code, m.message);
              break;
            case Protocol::Refused::Of::Join:
              JoinRoomFailed.Raise(m.code, m.message);
              break;
          }
        } else if constexpr (std::is_same_v<T, Protocol::Left>) {
          if (state_ != State::Leaving) return;
          state_ = State::Lobby;
          room_.reset();
          localActor_ = 0;
          LeftRoom.Raise();
        } else if constexpr (std::is_same_v<T, Protocol::PlayerEntered>) {
          if (state_ != State::InRoom) return;
          room_->players.push_back(m.player);
          PlayerEntered.Raise(m.player);
        } else if constexpr (std::is_same_v<T, Protocol::PlayerLeft>) {
          if (state_ != State::InRoom) return;
          auto& players = room_->players;
          auto it = std::find_if(players.begin(), players.end(),
                                 [&m](const RoomPlayer& p) { return p.actor == m.actor; });
          if (it == players.end()) return;
          // Copied because erasing destroys the entry, and the handler still needs the player. The
          // new master is stored first, so IsMasterClient() is already right inside the handler.
          RoomPlayer player = *it;
          players.erase(it);
          room_->masterActor = m.masterActor;
          PlayerLeft.Raise(player);
        } else if constexpr (std::is_same_v<T, Protocol::Event>) {
          // A Pong matches no branch here and changes nothing.
          if (state_ == State::InRoom) EventReceived.Raise(m.code, m.sender, m.content);
        } else if constexpr (std::is_same_v<T, Protocol::Error>) {
          Log::Warning("The room server refused a request: {}", m.message);
        }
      },
      *message);
}

}  // namespace Engine
