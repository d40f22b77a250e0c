#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/clock.h"
#include "platform/services/room_client_base.h"

namespace Engine {

// The room service of a server across the network: the rooms protocol over a WebSocket, plain for
// an http URL and TLS for https, with the server's certificate verified against the system's
// authorities (and `extraAuthorities`, when given) and its host name. The network runs on a
// thread of its own; nothing here blocks the caller.
class WebSocketRoomClient final : public RoomClientBase {
 public:
  struct Options {
    std::optional<std::filesystem::path> extraAuthorities;  // PEM certificates also trusted
    double connectSeconds = 10;
  };

  // None when `url` is no http or https URL ("https://host[:port][/path]").
  static std::unique_ptr<WebSocketRoomClient> Create(std::string_view url, Options options);
  static std::unique_ptr<WebSocketRoomClient> Create(std::string_view url) {
    return Create(url, Options{});
  }
  // NOLINTNEXTLINE(bugprone-exception-escape): posting and joining fail only out of resources
  ~WebSocketRoomClient() override;

  void Poll() override;

 protected:
  bool OpenTransport(std::uint64_t connection) override;
  void SendText(std::string text) override;
  void CloseTransport() override;

 private:
  struct Endpoint {
    bool tls = false;
    std::string host;  // without brackets
    std::string port;
    std::string target;
  };
  class Network;
  class Link;
  template <class Stream>
  class StreamLink;

  WebSocketRoomClient(Endpoint endpoint, Options options);
  double SecondsSincePoll() const;

  Endpoint endpoint_;
  Options options_;
  std::atomic<double> backgroundKeepAlive_ = 30;
  SystemClock clock_;
  std::atomic<double> lastPoll_ = 0;
  std::unique_ptr<Network> network_;
  std::shared_ptr<Link> link_;
};

}  // namespace Engine
