#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A bare client for what the real one never does: raw HTTP requests, and a WebSocket on which the
// test decides what is sent and whether anything is read. Blocking, with time limits.
std::string HttpGet(const std::string& address, const std::string& target);
std::string HttpPost(const std::string& address, const std::string& target,
                     const std::string& contentType, const std::string& body);

class RawSocket {
 public:
  explicit RawSocket(const std::string& address);  // a TCP connection, nothing sent
  ~RawSocket();
  // Whether the server closed the connection within `seconds` (reading and dropping all else).
  bool ClosedWithin(double seconds);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

class RawWebSocket {
 public:
  explicit RawWebSocket(const std::string& address);
  ~RawWebSocket();
  void Send(const std::string& text);
  // The next message, or none when the connection ended (then CloseCode() tells how).
  std::optional<std::string> Read(double seconds = 5);
  std::uint16_t CloseCode() const;
  // Makes the receive buffer small, so that a client that stops reading falls behind soon.
  void ShrinkReceiveBuffer();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
