#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/room_client.h"

namespace Engine {

// The client's half of the rooms protocol over any transport that carries texts: it keeps the
// state, checks what may be sent, and turns the server's messages into the interface's events.
// A transport reports from any thread; everything is raised from Poll() on the main thread.
class RoomClientBase : public RoomClient {
 public:
  bool Connect(const ConnectSettings& settings) override;
  bool Disconnect() override;
  bool JoinRandomRoom(const std::map<std::string, std::string>& filter, int maxPlayers) override;
  bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) override;
  bool JoinRoom(const std::string& name) override;
  bool LeaveRoom() override;
  bool RaiseEvent(std::uint8_t code, const EventContent& content) override;
  void Poll() override;

 protected:
  // Called by the transport of connection `connection` (the number given to OpenTransport).
  void TransportOpened(std::uint64_t connection);
  void TransportMessage(std::uint64_t connection, std::string text);
  // The transport ended on its own; after CloseTransport() it need not report.
  void TransportClosed(std::uint64_t connection, DisconnectCause cause);

  const ConnectSettings& Settings() const { return settings_; }

  // Main thread. Starts connection number `connection`; false when refused at once.
  virtual bool OpenTransport(std::uint64_t connection) = 0;
  virtual void SendText(std::string text) = 0;
  virtual void CloseTransport() = 0;

 private:
  struct Inbound {
    enum class Kind { Opened, Message, Closed } kind;
    std::uint64_t connection = 0;
    std::string text;
    DisconnectCause cause = DisconnectCause::ConnectionLost;
  };

  void Push(Inbound inbound);
  void Apply(Inbound& inbound);
  void ApplyMessage(const std::string& text);
  void Reset();

  std::mutex mutex_;
  std::vector<Inbound> inbox_;  // guarded by mutex_
  std::uint64_t connection_ = 0;
  ConnectSettings settings_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // tells Poll() that a handler ended us
};

}  // namespace Engine
