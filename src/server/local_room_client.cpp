/*
 * Connects room clients to a room service in the same process by direct calls. A client's text
 * goes through the host into the service, whose two callbacks come back through Deliver and Drop
 * and find the client by id. Everything runs synchronously on the calling thread and without
 * locks, so a callback can arrive before the call that caused it returns.
 */
#include "server/local_room_client.h"

#include "platform/services/room_protocol.h"

namespace Server {

LocalRoomHost::LocalRoomHost(const Engine::Clock& clock)
    : clock_(clock),
      service_({[this](ClientId id, std::string text) { Deliver(id, std::move(text)); },
                [this](ClientId id, std::uint16_t code) { Drop(id, code); }}) {}

std::unique_ptr<LocalRoomClient> LocalRoomHost::MakeClient() {
  return std::make_unique<LocalRoomClient>(shared_from_this());
}

ClientId LocalRoomHost::Attach(LocalRoomClient& client, std::uint64_t connection) {
  ClientId id = nextId_++;
  // Entered before Open, so that a message sent during Open already finds its client.
  attached_[id] = {&client, connection};
  service_.Open(id, clock_.SteadySeconds());
  return id;
}

void LocalRoomHost::Detach(ClientId id) {
  attached_.erase(id);
  service_.Close(id);
}

void LocalRoomHost::Receive(ClientId id, std::string_view text) {
  service_.Receive(id, text, clock_.SteadySeconds());
}

void LocalRoomHost::Deliver(ClientId id, std::string text) {
  auto it = attached_.find(id);
  if (it != attached_.end()) {
    it->second.client->TransportMessage(it->second.connection, std::move(text));
  }
}

void LocalRoomHost::Drop(ClientId id, std::uint16_t code) {
  auto it = attached_.find(id);
  if (it == attached_.end()) return;
  Attached attached = it->second;
  // The entry and the client's id go before TransportClosed, so that a CloseTransport made from
  // within it finds nothing to detach.
  attached_.erase(it);
  attached.client->id_.reset();
  attached.client->TransportClosed(attached.connection, Engine::RoomProtocol::CauseOfClose(code));
}

LocalRoomClient::~LocalRoomClient() {
  if (id_) host_->Detach(*id_);
}

bool LocalRoomClient::OpenTransport(std::uint64_t connection) {
  id_ = host_->Attach(*this, connection);
  TransportOpened(connection);
  return true;
}

void LocalRoomClient::SendText(std::string text) {
  if (id_) host_->Receive(*id_, text);
}

void LocalRoomClient::CloseTransport() {
  if (id_) host_->Detach(*std::exchange(id_, std::nullopt));
}

}  // namespace Server
