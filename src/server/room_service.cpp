/*
 * Relays events between clients grouped into rooms and keeps the books on who sits where. A text
 * enters through Receive, pays a token, is parsed, and reaches its handler through Handle; answers
 * leave as JSON through the outlet. Three maps must agree: a client's room key names an entry of
 * rooms_, that room lists the client as a member, and open_ holds just the visible rooms that have
 * never filled. Enter and LeaveRoom are the two places that change membership, so they keep the
 * maps in step.
 */
#include "server/room_service.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/services/room_client.h"
#include "platform/services/room_protocol.h"

namespace Server {

namespace {

namespace Protocol = Engine::RoomProtocol;
using Code = Engine::RoomErrorCode;
using Json = nlohmann::ordered_json;

// Starts the names of rooms created without one; the creation order follows, as in "room-7".
constexpr std::string_view kRandomPrefix = "room-";

int Number(Code code) {
  return static_cast<int>(code);
}

// Writes compact JSON. Invalid UTF-8, say in a nickname, becomes a replacement character; the
// default handler would throw instead.
std::string Dump(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The refusal that a client waits for after each room operation.
std::string RefusalOp(const std::string& op) {
  // Other names, such as "hello", "leave" and "event", fall through to the plain "error".
  if (op == "joinRandom") return "joinRandomFailed";
  if (op == "create") return "createFailed";
  if (op == "join") return "joinFailed";
  return "error";
}

// A wanted property counts only if the room holds the same value and also lists the name for the
// lobby. With map=2 and mode=1 in the room but only map listed, a filter of map=2 matches and
// mode=1 does not. An empty filter matches any room.
bool Matches(const Properties& filter, const Properties& properties,
             const std::vector<std::string>& lobbyProperties) {
  return std::all_of(filter.begin(), filter.end(), [&](const auto& wanted) {
    auto it = properties.find(wanted.first);
    return it != properties.end() && it->second == wanted.second &&
           std::find(lobbyProperties.begin(), lobbyProperties.end(), wanted.first) !=
               lobbyProperties.end();
  });
}

}  // namespace

RoomService::RoomService(Outlet outlet, RateLimit rateLimit)
    : outlet_(std::move(outlet)), rateLimit_(rateLimit) {}

void RoomService::Open(ClientId client, double now) {
  Client& opened = clients_[client];
  opened = Client{};
  opened.tokens = rateLimit_.burst;
  opened.refilledAt = now;
}

// A malformed text costs a token too, since the token is taken before parsing.
void RoomService::Receive(ClientId id, std::string_view text, double now) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  Client& client = it->second;
  if (!TakeToken(client, now)) {
    // Close comes first so that the room hears of the departure. It erases the client, so neither
    // client nor it may be used afterwards.
    Close(id);
    outlet_.drop(id, Protocol::kCloseRateLimited);
    return;
  }
  ParsedRequest parsed = ParseRequest(text);
  if (!parsed.request) {
    Refuse(id, parsed.op, Number(Code::BadRequest), parsed.error);
    return;
  }
  if (!client.greeted && !std::holds_alternative<Hello>(*parsed.request)) {
    Refuse(id, parsed.op, Number(Code::NotAllowed), "say hello first");
    return;
  }
  Handle(id, client, std::move(*parsed.request));
}

// Refills by the time passed, capped at the burst, then takes one token. At 20 per second, an
// emptied bucket holds 10 tokens after half a second. The time given must not run backwards, or
// tokens would be subtracted.
bool RoomService::TakeToken(Client& client, double now) {
  client.tokens =
      std::min(rateLimit_.burst, client.tokens + (now - client.refilledAt) * rateLimit_.perSecond);
  client.refilledAt = now;
  if (client.tokens < 1) return false;
  client.tokens -= 1;
  return true;
}

void RoomService::Handle(ClientId id, Client& client, Request request) {
  std::visit(
      [&](auto& r) {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, Hello>) {
          OnHello(id, client, std::move(r));
        } else if constexpr (std::is_same_v<T, JoinRandom>) {
          OnJoinRandom(id, client, r);
        } else if constexpr (std::is_same_v<T, Create>) {
          OnCreate(id, client, std::move(r));
        } else if constexpr (std::is_same_v<T, Join>) {
          OnJoin(id, client, r);
        } else if constexpr (std::is_same_v<T, Leave>) {
          if (!client.room) {
            Refuse(id, "leave", Number(Code::NotAllowed), "not in a room");
            return;
          }
          // The others get "playerLeft" before the leaver gets "left"; the leaver is off the
          // member list by then and is not sent the former.
          LeaveRoom(id, client);
          outlet_.send(id, Dump({{"op", "left"}}));
        } else if constexpr (std::is_same_v<T, RaiseEvent>) {
          if (!client.room) {
            Refuse(id, "event", Number(Code::NotAllowed), "not in a room");
            return;
          }
          OnEvent(client, r);
        } else {
          outlet_.send(id, Dump({{"op", "pong"}}));
        }
      },
      request);
}

void RoomService::Refuse(ClientId id, const std::string& op, int code, const std::string& message) {
  outlet_.send(id, Dump({{"op", RefusalOp(op)}, {"code", code}, {"message", message}}));
}

void RoomService::OnHello(ClientId id, Client& client, Hello hello) {
  if (client.greeted) {
    Refuse(id, "hello", Number(Code::NotAllowed), "already greeted");
    return;
  }
  client.greeted = true;
  client.version = std::move(hello.version);
  client.nickname = std::move(hello.nickname);
  outlet_.send(id, Dump({{"op", "welcome"}}));
}

void RoomService::OnJoinRandom(ClientId id, Client& client, const JoinRandom& request) {
  if (client.room) {
    Refuse(id, "joinRandom", Number(Code::NotAllowed), "already in a room");
    return;
  }
  // The map is keyed by creation order, so the oldest matching room wins. The loop must end after
  // Enter, which may erase the very entry it stands on.
  for (const auto& [order, key] : open_) {
    Room& room = rooms_.at(key);
    if (key.version == client.version && room.maxPlayers == request.maxPlayers &&
        Matches(request.filter, room.properties, room.lobbyProperties)) {
      RoomKey found = key;  // entering may take the room off the open list
      Enter(id, client, found, room);
      return;
    }
  }
  Refuse(id, "joinRandom", Number(Code::NoRandomRoom), "no open room matches");
}

void RoomService::OnCreate(ClientId id, Client& client, Create request) {
  if (client.room) {
    Refuse(id, "create", Number(Code::NotAllowed), "already in a room");
    return;
  }
  RoomKey key{client.version, request.name.has_value(), request.name.value_or("")};
  // The number is spent even if the name turns out to be taken, which only leaves a gap in the
  // order.
  std::uint64_t order = nextOrder_++;
  // The key keeps named false here, so a player's own "room-7" cannot clash with a generated one,
  // and OnJoin, which looks up named keys only, never finds generated rooms.
  if (!key.named) key.name = std::string(kRandomPrefix) + std::to_string(order);
  if (rooms_.contains(key)) {
    Refuse(id, "create", Number(Code::NameTaken), "a room of that name exists");
    return;
  }
  Room& room = rooms_[key];
  room.visible = request.visible;
  room.maxPlayers = request.maxPlayers;
  room.properties = std::move(request.properties);
  room.lobbyProperties = std::move(request.lobbyProperties);
  room.order = order;
  Enter(id, client, key, room);
}

void RoomService::OnJoin(ClientId id, Client& client, const Join& request) {
  if (client.room) {
    Refuse(id, "join", Number(Code::NotAllowed), "already in a room");
    return;
  }
  RoomKey key{client.version, true, request.name};
  auto it = rooms_.find(key);
  if (it == rooms_.end()) {
    Refuse(id, "join", Number(Code::RoomNotFound), "no room of that name");
    return;
  }
  // Tests the flag and not the member count, so a room that once filled refuses newcomers even
  // after someone leaves. Visibility is not tested: a hidden room can be joined by its name.
  if (it->second.filled) {
    Refuse(id, "join", Number(Code::RoomFull), "the room is full");
    return;
  }
  Enter(id, client, key, it->second);
}

// Seats a client that is in no room; the callers check that. The key must not refer into open_, as
// UpdateOpenList may erase that entry while the key is still needed for the reply.
void RoomService::Enter(ClientId id, Client& client, const RoomKey& key, Room& room) {
  // Numbers are not reused within a room: if actor 2 leaves a room of two, the next to enter is
  // actor 3.
  int actor = room.nextActor++;
  if (room.members.empty()) room.masterActor = actor;
  std::string entered =
      Dump({{"op", "playerEntered"}, {"actor", actor}, {"nickname", client.nickname}});
  // Sent before the newcomer joins the list, so it does not hear of its own entry.
  for (const Member& member : room.members) outlet_.send(member.client, entered);
  room.members.push_back({actor, id});
  client.room = key;
  client.actor = actor;
  // With maxPlayers 2, the second entry sets this for good; with 1, the creator's own entry does.
  if (static_cast<int>(room.members.size()) >= room.maxPlayers) room.filled = true;
  UpdateOpenList(key, room);
  outlet_.send(id, JoinedMessage(key, room, actor));
}

std::string RoomService::JoinedMessage(const RoomKey& key, const Room& room, int actor) const {
  Json players = Json::array();
  for (const Member& member : room.members) {
    // Relies on each member still being in clients_, which is why Close leaves the room before
    // erasing the client.
    players.push_back({{"actor", member.actor}, {"nickname", clients_.at(member.client).nickname}});
  }
  Json properties = Json::object();
  for (const auto& [name, value] : room.properties) properties[name] = value;
  return Dump({{"op", "joined"},
               {"room", key.name},
               {"actor", actor},
               {"master", room.masterActor},
               {"maxPlayers", room.maxPlayers},
               {"properties", properties},
               {"players", players}});
}

void RoomService::OnEvent(const Client& client, const RaiseEvent& event) {
  const Room& room = rooms_.at(*client.room);
  // The content is pasted in unescaped, so it must already be JSON text; this spares parsing and
  // writing it again for the relay.
  std::string message = R"({"op":"event","code":)" + std::to_string(event.code) + R"(,"sender":)" +
                        std::to_string(client.actor) + R"(,"content":)" + event.content + "}";
  for (const Member& member : room.members) {
    if (member.actor != client.actor) outlet_.send(member.client, message);
  }
}

// Needs client.room to be set, as it is dereferenced unchecked. The key is moved out, which marks
// the client as roomless before anything is sent.
void RoomService::LeaveRoom(ClientId id, Client& client) {
  RoomKey key = *std::exchange(client.room, std::nullopt);
  Room& room = rooms_.at(key);
  std::erase_if(room.members, [id](const Member& member) { return member.client == id; });
  if (room.members.empty()) {
    // Must precede the erase from rooms_, which destroys the room whose order is read here. A room
    // not listed is no matter.
    open_.erase(room.order);
    rooms_.erase(key);
    return;
  }
  // Members stay in order of joining, so the role passes to the longest present: when 1 leaves 1,
  // 2 and 3, actor 2 takes over.
  if (room.masterActor == client.actor) room.masterActor = room.members.front().actor;
  std::string left =
      Dump({{"op", "playerLeft"}, {"actor", client.actor}, {"master", room.masterActor}});
  for (const Member& member : room.members) outlet_.send(member.client, left);
  UpdateOpenList(key, room);
}

// Safe to repeat: emplace leaves an existing entry alone, and erasing an absent one does nothing.
void RoomService::UpdateOpenList(const RoomKey& key, const Room& room) {
  if (room.visible && !room.filled) {
    open_.emplace(room.order, key);
  } else {
    open_.erase(room.order);
  }
}

void RoomService::Close(ClientId id) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  if (it->second.room) LeaveRoom(id, it->second);
  clients_.erase(id);
}

}  // namespace Server
