/*
 * Carries room messages over a WebSocket, plain or TLS, on a network thread of its own.
 * OpenTransport, SendText and CloseTransport post work to that thread, where a StreamLink
 * connects, reads and writes in coroutines and reports back through TransportOpened,
 * TransportMessage and TransportClosed. One thread runs the handlers in turn, so the link's own
 * fields need no lock, and texts posted before a close are handled before it. The link uses the
 * client by reference, so the client must outlive the thread.
 */
#include "platform/services/websocket_room_client.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <thread>

#include "platform/base/log.h"
#include "platform/services/client_tls.h"
#include "platform/services/room_protocol.h"
#include "platform/services/server_address.h"

namespace Engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace Protocol = RoomProtocol;
using tcp = asio::ip::tcp;
using asio::awaitable;

// Makes each co_await return its error code as the first tuple element instead of throwing it.
constexpr auto kNoThrow = asio::as_tuple(asio::use_awaitable);
constexpr double kShutdownGraceSeconds = 1;
// Relayed events carry a little more than what their sender could send.
constexpr std::size_t kMaxIncomingBytes = 2 * Protocol::kMaxMessageBytes;

std::chrono::steady_clock::duration Duration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

bool IsAddress(const std::string& host) {
  boost::system::error_code error;
  asio::ip::make_address(host, error);
  return !error;
}

}  // namespace

// The network thread and what it shares among connections.
class WebSocketRoomClient::Network {
 public:
  explicit Network(std::optional<asio::ssl::context> context)
      : tls(std::move(context)), work_(asio::make_work_guard(io)), stop_(io) {
    thread_ = std::thread([this] { io.run(); });
  }

  // NOLINTNEXTLINE(bugprone-exception-escape): posting and joining fail only out of resources
  ~Network() {
    // Lets the last connection send its close frame, for a moment.
    asio::post(io, [this] {
      shuttingDown_ = true;
      // Without the guard, run() returns as soon as the last link is done; the timer is the limit
      // for a link that does not finish.
      work_.reset();
      stop_.expires_after(Duration(kShutdownGraceSeconds));
      stop_.async_wait([this](const boost::system::error_code& error) {
        if (!error) io.stop();
      });
      // Comes after async_wait, because cancel affects only a wait already started. With no live
      // link it ends the wait at once, and the thread finishes without using up the grace time.
      CheckDrained();
    });
    thread_.join();
  }

  void LinkStarted() { ++liveLinks_; }
  void LinkEnded() {
    --liveLinks_;
    CheckDrained();
  }

  // The TLS context first: the streams that the io_context may still hold refer to it.
  std::optional<asio::ssl::context> tls;
  asio::io_context io{1};

 private:
  void CheckDrained() {
    if (shuttingDown_ && liveLinks_ == 0) stop_.cancel();
  }

  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::steady_timer stop_;
  std::size_t liveLinks_ = 0;
  bool shuttingDown_ = false;
  std::thread thread_;
};

// One connection; every member runs on the network thread.
class WebSocketRoomClient::Link {
 public:
  virtual ~Link() = default;
  virtual void Start() = 0;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
};

template <class Stream>
class WebSocketRoomClient::StreamLink final
    : public Link,
      public std::enable_shared_from_this<StreamLink<Stream>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

  StreamLink(WebSocketRoomClient& client, std::uint64_t connection, Stream stream)
      : client_(client),
        network_(*client.network_),
        connection_(connection),
        endpoint_(client.endpoint_),
        ws_(std::move(stream)),
        resolver_(network_.io),
        wake_(network_.io),
        keepAlive_(network_.io) {}

  void Start() override {
    network_.LinkStarted();
    asio::co_spawn(network_.io, Run(this->shared_from_this()), asio::detached);
  }

  // Texts sent before the connection is open wait in queue_. If Write is busy sending, the cancel
  // has nothing to wake, but Write looks at the queue again before it sleeps.
  void Send(std::string text) override {
    if (closeRequested_ || finished_) return;
    queue_.push_back(std::move(text));
    wake_.cancel();
  }

  // Before the connection is open, cancelling the pending step makes Session fail, and queued
  // texts are dropped. Once it is open, Write first sends what is queued and then starts the
  // closing handshake, which ends Read and with it the session.
  void Close() override {
    closedByUs_ = true;
    closeRequested_ = true;
    keepAlive_.cancel();
    if (!open_) {
      resolver_.cancel();
      beast::get_lowest_layer(ws_).cancel();
    }
    wake_.cancel();
  }

 private:
  double Now() const { return client_.clock_.SteadySeconds(); }

  awaitable<void> Run(std::shared_ptr<StreamLink> self) {
    DisconnectCause cause = co_await Session(self);
    // Set before the timers are cancelled, so that Write and KeepAlive see it when they wake, and
    // return.
    finished_ = true;
    wake_.cancel();
    keepAlive_.cancel();
    boost::system::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    if (!closedByUs_) client_.TransportClosed(connection_, cause);
    network_.LinkEnded();
  }

  awaitable<DisconnectCause> Session(std::shared_ptr<StreamLink> self) {
    auto [resolveError, results] =
        co_await resolver_.async_resolve(endpoint_.host, endpoint_.port, kNoThrow);
    if (resolveError || closeRequested_) co_return Failed("resolving", resolveError);
    auto& socket = beast::get_lowest_layer(ws_);
    // One limit covers both the TCP connection and the TLS handshake; it is not restarted between
    // them.
    socket.expires_after(Duration(client_.options_.connectSeconds));
    auto [connectError, reached] = co_await socket.async_connect(results, kNoThrow);
    if (connectError || closeRequested_) co_return Failed("connecting", connectError);
    if constexpr (kTls) {
      if (!IsAddress(endpoint_.host)) {
        // Server name indication, spelled out: the library's macro casts the old way.
        SSL_ctrl(ws_.next_layer().native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME,
                 TLSEXT_NAMETYPE_host_name,
                 static_cast<void*>(const_cast<char*>(endpoint_.host.c_str())));
      }
      // verify_peer makes a failed certificate check end the handshake, and the callback adds the
      // check that the certificate is for this host.
      ws_.next_layer().set_verify_mode(asio::ssl::verify_peer);
      ws_.next_layer().set_verify_callback(asio::ssl::host_name_verification(endpoint_.host));
      auto [tlsError] =
          co_await ws_.next_layer().async_handshake(asio::ssl::stream_base::client, kNoThrow);
      if (tlsError || closeRequested_) co_return Failed("the TLS handshake", tlsError);
    }
    // The WebSocket stream has timeouts of its own, which the TCP one must not cut into. Those
    // limit the handshakes only; silence on the open connection is left to KeepAlive.
    socket.expires_never();
    ws_.set_option(websocket::stream_base::timeout{Duration(client_.options_.connectSeconds),
                                                   websocket::stream_base::none(), false});
    ws_.read_message_max(kMaxIncomingBytes);
    websocket::response_type response;
    // ServerAddress removed the brackets of an IPv6 host and the header needs them back: "::1" and
    // "8080" give "[::1]:8080".
    bool v6 = endpoint_.host.find(':') != std::string::npos;
    std::string hostHeader =
        (v6 ? "[" + endpoint_.host + "]" : endpoint_.host) + ":" + endpoint_.port;
    auto [upgradeError] =
        co_await ws_.async_handshake(response, hostHeader, endpoint_.target, kNoThrow);
    if (upgradeError || closeRequested_) {
      // A refused upgrade still fills in the HTTP response, so a full server (503) can be told
      // from a failed connection.
      if (response.result() == http::status::service_unavailable)
        co_return DisconnectCause::ServerFull;
      co_return Failed("the WebSocket handshake", upgradeError);
    }
    ws_.text(true);
    open_ = true;
    // Starts the silence count at the opening; counted from 0, the first check in KeepAlive could
    // time out a working connection.
    lastHeard_ = Now();
    client_.TransportOpened(connection_);
    asio::co_spawn(network_.io, Write(self), asio::detached);
    asio::co_spawn(network_.io, KeepAlive(self), asio::detached);
    co_return co_await Read();
  }

  DisconnectCause Failed(const char* step, const boost::system::error_code& error) {
    // A Close while connecting also ends here, possibly with an error code that says success. That
    // is no failure to log, and Run does not report it either.
    if (!closedByUs_)
      Log::Warning("Room server {}: {} failed: {}", endpoint_.host, step, error.message());
    return DisconnectCause::ConnectFailed;
  }

  awaitable<DisconnectCause> Read() {
    beast::flat_buffer buffer;
    for (;;) {
      auto [error, bytes] = co_await ws_.async_read(buffer, kNoThrow);
      if (error) {
        // Tested first, since KeepAlive closes the socket itself and the read then fails as it
        // would on a lost connection.
        if (timedOut_) co_return DisconnectCause::Timeout;
        if (error == websocket::error::closed) co_return Protocol::CauseOfClose(ws_.reason().code);
        co_return DisconnectCause::ConnectionLost;
      }
      lastHeard_ = Now();
      client_.TransportMessage(connection_, beast::buffers_to_string(buffer.data()));
      // async_read appends to the buffer, so anything left here would be joined to the next
      // message.
      buffer.consume(buffer.size());
    }
  }

  awaitable<void> Write([[maybe_unused]] std::shared_ptr<StreamLink> self) {
    while (!finished_) {
      if (!queue_.empty()) {
        // Moved into this coroutine's frame, because the buffer given to async_write only refers
        // to the text and must stay valid until the write ends. Texts go out from this loop alone,
        // as the stream allows one write at a time.
        std::string message = std::move(queue_.front());
        queue_.pop_front();
        auto [error, bytes] = co_await ws_.async_write(asio::buffer(message), kNoThrow);
        if (error) co_return;
        continue;
      }
      if (closeRequested_) {
        co_await ws_.async_close(websocket::close_code::normal, kNoThrow);
        co_return;
      }
      // This wait never expires by itself; a cancel from Send, Close or Run ends it.
      wake_.expires_at(asio::steady_timer::time_point::max());
      co_await wake_.async_wait(kNoThrow);
    }
  }

  // Keeps the server from taking this client for idle while the application polls, and notices
  // a server that has gone silent.
  awaitable<void> KeepAlive([[maybe_unused]] std::shared_ptr<StreamLink> self) {
    while (!finished_ && !closeRequested_) {
      keepAlive_.expires_after(Duration(Protocol::kKeepAliveSeconds));
      co_await keepAlive_.async_wait(kNoThrow);
      if (finished_ || closeRequested_) co_return;
      // Checked once per interval, so a silent server may be noticed as much as kKeepAliveSeconds
      // after kIdleSeconds have passed.
      if (Now() - lastHeard_ > Protocol::kIdleSeconds) {
        timedOut_ = true;
        boost::system::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        co_return;
      }
      if (client_.SecondsSincePoll() <= client_.backgroundKeepAlive_) {
        Send(Protocol::EncodeKeepAlive());
      }
    }
  }

  WebSocketRoomClient& client_;
  Network& network_;
  std::uint64_t connection_;
  Endpoint endpoint_;
  websocket::stream<Stream> ws_;
  tcp::resolver resolver_;
  asio::steady_timer wake_;
  asio::steady_timer keepAlive_;
  std::deque<std::string> queue_;
  double lastHeard_ = 0;
  bool open_ = false;
  bool closeRequested_ = false;
  bool closedByUs_ = false;
  bool finished_ = false;
  bool timedOut_ = false;
};

std::unique_ptr<WebSocketRoomClient> WebSocketRoomClient::Create(std::string_view url,
                                                                 Options options) {
  std::optional<ServerAddress> address = ServerAddress::Parse(url);
  if (!address) return nullptr;
  Endpoint endpoint{address->tls, address->host, address->port,
                    address->path + std::string(Protocol::kRoomsPath)};
  return std::unique_ptr<WebSocketRoomClient>(
      new WebSocketRoomClient(std::move(endpoint), std::move(options)));
}

WebSocketRoomClient::WebSocketRoomClient(Endpoint endpoint, Options options)
    : endpoint_(std::move(endpoint)), options_(std::move(options)) {
  network_ = std::make_unique<Network>(ClientTlsContext(endpoint_.tls, options_.extraAuthorities));
}

// NOLINTNEXTLINE(bugprone-exception-escape): posting and joining fail only out of resources
WebSocketRoomClient::~WebSocketRoomClient() {
  if (link_) asio::post(network_->io, [link = std::move(link_)] { link->Close(); });
  // Joins the thread here, while the client's members still exist, because a link reads clock_ and
  // options_ until it ends.
  network_.reset();
}

void WebSocketRoomClient::Poll() {
  lastPoll_ = clock_.SteadySeconds();
  RoomClientBase::Poll();
}

double WebSocketRoomClient::SecondsSincePoll() const {
  return clock_.SteadySeconds() - lastPoll_;
}

bool WebSocketRoomClient::OpenTransport(std::uint64_t connection) {
  // Counts as a poll, so that KeepAlive does not take the application for stalled before its first
  // Poll.
  lastPoll_ = clock_.SteadySeconds();
  backgroundKeepAlive_ = Settings().backgroundKeepAliveSeconds;
  if (endpoint_.tls) {
    using Secure = asio::ssl::stream<beast::tcp_stream>;
    link_ = std::make_shared<StreamLink<Secure>>(*this, connection,
                                                 Secure(network_->io, *network_->tls));
  } else {
    link_ = std::make_shared<StreamLink<beast::tcp_stream>>(*this, connection,
                                                            beast::tcp_stream(network_->io));
  }
  asio::post(network_->io, [link = link_] { link->Start(); });
  // Says only that the attempt was started; a failure comes later through TransportClosed.
  return true;
}

void WebSocketRoomClient::SendText(std::string text) {
  if (!link_) return;
  asio::post(network_->io,
             [link = link_, text = std::move(text)]() mutable { link->Send(std::move(text)); });
}

void WebSocketRoomClient::CloseTransport() {
  if (!link_) return;
  // The link lives on in the posted handler and its coroutines until the close is done, while
  // later SendText calls find no link and drop their text.
  asio::post(network_->io, [link = std::move(link_)] { link->Close(); });
  link_.reset();
}

}  // namespace Engine
