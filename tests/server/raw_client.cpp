/*
 * Speaks HTTP and WebSocket to a server through Boost.Beast, on a fresh connection for each call
 * or object. HttpGet and HttpPost connect, send one request and return status and body as one
 * string. RawSocket and RawWebSocket keep their connection in a State with an io_context of its
 * own, which runs only inside the timed calls ClosedWithin and Read, so no asynchronous read makes
 * progress between them. A Read that fails leaves the close code behind for CloseCode.
 */
#include "server/raw_client.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

std::pair<std::string, std::string> Split(const std::string& address) {
  auto colon = address.rfind(':');
  return {address.substr(0, colon), address.substr(colon + 1)};
}

std::chrono::steady_clock::duration Duration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace

std::string HttpGet(const std::string& address, const std::string& target) {
  asio::io_context io;
  auto [host, port] = Split(address);
  beast::tcp_stream stream(io);
  stream.expires_after(std::chrono::seconds(5));
  stream.connect(tcp::resolver(io).resolve(host, port));
  http::request<http::empty_body> request{http::verb::get, target, 11};
  request.set(http::field::host, host);
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  // The status and its space take four characters, as in "200 {}", so callers find the body at
  // index 4.
  return std::to_string(response.result_int()) + " " + response.body();
}

std::string HttpPost(const std::string& address, const std::string& target,
                     const std::string& contentType, const std::string& body) {
  asio::io_context io;
  auto [host, port] = Split(address);
  beast::tcp_stream stream(io);
  stream.expires_after(std::chrono::seconds(5));
  stream.connect(tcp::resolver(io).resolve(host, port));
  http::request<http::string_body> request{http::verb::post, target, 11};
  request.set(http::field::host, host);
  request.set(http::field::content_type, contentType);
  request.body() = body;
  // Sets Content-Length from the body, so it has to follow the assignment above. Without that
  // header the server would take the request to have no body.
  request.prepare_payload();
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  return std::to_string(response.result_int()) + " " + response.body();
}

struct RawSocket::State {
  asio::io_context io;
  // Built on io and so declared after it: members are destroyed in reverse order, the socket
  // first.
  tcp::socket socket{io};
};

RawSocket::RawSocket(const std::string& address) : state_(std::make_unique<State>()) {
  auto [host, port] = Split(address);
  asio::connect(state_->socket, tcp::resolver(state_->io).resolve(host, port));
}

// Defined here, where State is complete, because the unique_ptr has to delete it.
RawSocket::~RawSocket() = default;

bool RawSocket::ClosedWithin(double seconds) {
  bool closed = false;
  std::array<char, 256> bytes{};
  std::function<void()> readSome = [&] {
    state_->socket.async_read_some(asio::buffer(bytes),
                                   [&](boost::system::error_code error, std::size_t) {
                                     if (error) {
                                       closed = true;
                                       return;
                                     }
                                     // Whatever arrived is dropped and the next read queued; only
                                     // an error, such as end of file, ends the chain. Then io has
                                     // no work left and run_for returns early, so a close is
                                     // reported without waiting out the time.
                                     readSome();
                                   });
  };
  readSome();
  state_->io.run_for(Duration(seconds));
  return closed;
}

struct RawWebSocket::State {
  asio::io_context io;
  websocket::stream<beast::tcp_stream> ws{io};
  std::uint16_t closeCode = 0;
};

RawWebSocket::RawWebSocket(const std::string& address) : state_(std::make_unique<State>()) {
  auto [host, port] = Split(address);
  beast::get_lowest_layer(state_->ws).connect(tcp::resolver(state_->io).resolve(host, port));
  state_->ws.handshake(address, "/rooms");
  state_->ws.text(true);
}

RawWebSocket::~RawWebSocket() = default;

void RawWebSocket::Send(const std::string& text) {
  state_->ws.write(asio::buffer(text));
}

std::optional<std::string> RawWebSocket::Read(double seconds) {
  beast::flat_buffer buffer;
  std::optional<std::string> message;
  bool done = false;
  state_->ws.async_read(buffer, [&](boost::system::error_code error, std::size_t) {
    done = true;
    if (error) {
      state_->closeCode = state_->ws.reason().code;
      return;
    }
    message = beast::buffers_to_string(buffer.data());
  });
  // An io_context that ran out of work stays stopped; without the restart a second Read would
  // return at once.
  state_->io.restart();
  state_->io.run_for(Duration(seconds));
  if (!done) {
    // The handler writes to locals of this call, so a read still pending is cancelled and its
    // handler run to the end before they go out of scope.
    beast::get_lowest_layer(state_->ws).cancel();
    state_->io.restart();
    state_->io.run();
  }
  return message;
}

std::uint16_t RawWebSocket::CloseCode() const {
  return state_->closeCode;
}

void RawWebSocket::ShrinkReceiveBuffer() {
  beast::get_lowest_layer(state_->ws)
      .socket()
      .set_option(asio::socket_base::receive_buffer_size(4096));
}
