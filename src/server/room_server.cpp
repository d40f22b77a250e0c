/*
 * Serves rooms over WebSocket and, on the same port, account calls and a health check over plain
 * HTTP requests, with or without TLS. Each accepted socket goes through Serve to Route, which
 * reads one request and either answers it and ends or turns the connection into a Session. A
 * session passes its messages to the room service, which answers through callbacks that look up
 * connections by client id. All this state belongs to the one thread inside Run and has no locks;
 * account calls alone run on the worker threads.
 */
#include "server/room_server.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <csignal>
#include <deque>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "platform/base/clock.h"
#include "platform/base/log.h"

namespace Server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace Protocol = Engine::RoomProtocol;
using tcp = asio::ip::tcp;
using asio::awaitable;

// Completion token that hands errors back as values instead of throwing them.
constexpr auto kNoThrow = asio::as_tuple(asio::use_awaitable);

// A request over either limit fails in Route's read, and the connection ends without an answer.
constexpr std::size_t kMaxHeaderBytes = std::size_t{8} * 1024;
constexpr std::size_t kMaxBodyBytes = std::size_t{64} * 1024;  // a backend call's JSON
constexpr std::string_view kBackendPrefix = "/backend/";
constexpr std::string_view kResetPath = "/reset";
constexpr double kStopGraceSeconds = 2;
constexpr double kAcceptRetrySeconds = 0.1;
// Content-Length must match the body: "Server full" and its line end make 12 bytes.
constexpr std::string_view kServerFullResponse =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n"
    "Connection: close\r\n\r\nServer full\n";

std::chrono::steady_clock::duration Duration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

// What the server keeps of a WebSocket connection, whatever stream is below it.
class Connection {
 public:
  virtual ~Connection() = default;
  // Queues a message; a client too far behind is dropped.
  virtual void Send(std::string text) = 0;
  // Sends a close frame with the code after the write in progress, dropping what is queued.
  virtual void CloseWith(std::uint16_t code) = 0;
  // Ends the connection at once, for a client that no longer takes bytes.
  virtual void Abort() = 0;

  // Steady-clock seconds of the last message; Sweep measures the idle time from here.
  double lastHeard = 0;
  // Set only while a write or the closing handshake is under way, so a client with nothing to
  // receive never counts as stalled.
  std::optional<double> writingSince;
};

// The backend's work, as sequences run on its own threads. Plain functions, not lambdas: the
// compiler mishandles a coroutine lambda's captures.
awaitable<AccountReply> HandleOn(std::shared_ptr<AccountService> accounts, AccountRequest call) {
  // Runs on the executor given to co_spawn. The arguments are held by value, so the sequence keeps
  // the service and the call alive by itself.
  co_return accounts->Handle(call);
}

awaitable<AccountReply> ResetPageOn(std::shared_ptr<AccountService> accounts, bool post,
                                    std::string query, std::string body, std::string peer) {
  co_return accounts->ResetPage(post, query, body, peer);
}

}  // namespace

class RoomServer::Impl {
 public:
  explicit Impl(const ServerSettings& settings)
      : settings_(settings),
        service_({[this](ClientId id, std::string text) { SendTo(id, std::move(text)); },
                  [this](ClientId id, std::uint16_t code) { DropFrom(id, code); }},
                 settings.rateLimit),
        acceptor_(io_),
        sweep_(io_),
        grace_(io_),
        signals_(io_) {
    // Refuses a certificate without a key and a key without a certificate.
    if (settings.certificateFile.has_value() != settings.keyFile.has_value()) {
      throw std::runtime_error("--cert and --key go together");
    }
    if (settings.certificateFile) {
      tls_.emplace(asio::ssl::context::tls_server);
      // With these versions off, TLS 1.2 is the oldest that a client can use.
      tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1);
      tls_->use_certificate_chain_file(settings.certificateFile->string());
      tls_->use_private_key_file(settings.keyFile->string(), asio::ssl::context::pem);
    }
    // These calls throw, so a bad address or a taken port fails the construction and not Run. Only
    // the first address that the host resolves to is listened on.
    tcp::resolver resolver(io_);
    auto results = resolver.resolve(settings.host, std::to_string(settings.port),
                                    tcp::resolver::passive | tcp::resolver::numeric_service);
    tcp::endpoint endpoint = results.begin()->endpoint();
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
  }

  ~Impl() {
    // Sequences still suspended are destroyed with the io_context; they must not reach back.
    destroying_ = true;
    // This gives up the table's shares only; a session with suspended sequences lives on in their
    // frames until io_ goes.
    connections_.clear();
  }

  // Asks the socket itself, so a configured port of 0 gives the port that the system chose.
  // BeginStop closes the acceptor, after which this throws.
  tcp::endpoint Endpoint() const { return acceptor_.local_endpoint(); }

  // Blocks until nothing is left to wait for, or until the grace timer stops io_.
  void Run() {
    asio::co_spawn(io_, Accept(), asio::detached);
    ScheduleSweep();
    if (settings_.stopOnSignals) {
      signals_.add(SIGTERM);
      signals_.add(SIGINT);
      signals_.async_wait([this](const boost::system::error_code& error, int) {
        if (!error) BeginStop();
      });
    }
    io_.run();
  }

  // Posted instead of called, so that it may come from another thread and BeginStop still runs on
  // the thread of Run.
  void Stop() {
    asio::post(io_, [this] { BeginStop(); });
  }

 private:
  template <class Stream>
  class Session;

  double Now() const { return clock_.SteadySeconds(); }

  awaitable<void> Accept() {
    while (!stopping_) {
      auto [error, socket] = co_await acceptor_.async_accept(kNoThrow);
      // Closing the acceptor ends the pending accept with an error; testing this first keeps a
      // normal stop out of the warning below.
      if (stopping_) co_return;
      if (error) {
        // Out of descriptors, for one: wait instead of spinning.
        Engine::Log::Warning("Accepting a connection failed: {}", error.message());
        asio::steady_timer pause(io_, Duration(kAcceptRetrySeconds));
        co_await pause.async_wait(kNoThrow);
        continue;
      }
      // Refused sockets are not counted in open_, so they do not hold up the drain on stopping.
      if (open_ >= settings_.maxConnections) {
        asio::co_spawn(io_, RefuseFull(std::move(socket)), asio::detached);
        continue;
      }
      asio::co_spawn(io_, Serve(std::move(socket)), asio::detached);
    }
  }

  awaitable<void> RefuseFull(tcp::socket socket) {
    // Under TLS the client is still waiting for a handshake and could not read this text, so it
    // only sees the connection end.
    if (!tls_) co_await asio::async_write(socket, asio::buffer(kServerFullResponse), kNoThrow);
    boost::system::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
  }

  // Counts a connection for its whole life.
  struct Counted {
    // A local of Serve, so every way out of that sequence, an exception included, takes the count
    // back.
    explicit Counted(Impl& impl) : server(impl) { ++server.open_; }
    // NOLINTNEXTLINE(bugprone-exception-escape): cancelling a timer fails only out of resources
    ~Counted() {
      // When frames are destroyed together with io_, grace_ is already gone, and CheckDrained must
      // not touch it.
      if (server.destroying_) return;
      --server.open_;
      server.CheckDrained();
    }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    Impl& server;
  };

  awaitable<void> Serve(tcp::socket socket) {
    Counted counted(*this);
    beast::tcp_stream stream(std::move(socket));
    // One deadline for the TLS handshake and the request together: of 10 seconds, a handshake of 4
    // leaves 6 for the request.
    stream.expires_after(Duration(settings_.handshakeSeconds));
    if (!tls_) {
      co_await Route(std::move(stream));
      co_return;
    }
    asio::ssl::stream<beast::tcp_stream> secure(std::move(stream), *tls_);
    auto [error] = co_await secure.async_handshake(asio::ssl::stream_base::server, kNoThrow);
    if (!error) co_await Route(std::move(secure));
  }

  template <class Stream>
  awaitable<void> Route(Stream stream) {
    beast::flat_buffer buffer;
    http::request_parser<http::string_body> parser;
    parser.header_limit(kMaxHeaderBytes);
    parser.body_limit(kMaxBodyBytes);
    auto [error, bytes] = co_await http::async_read(stream, buffer, parser, kNoThrow);
    if (error) co_return;
    http::request<http::string_body> request = parser.release();
    // Once stopping, no session may start: BeginStop has already gone through connections_ and
    // would never close a new one.
    if (websocket::is_upgrade(request) && request.target() == Protocol::kRoomsPath && !stopping_) {
      auto session = std::make_shared<Session<Stream>>(*this, std::move(stream), nextId_++);
      co_await session->Run(std::move(request));
      co_return;
    }
    std::string_view target = request.target();
    // Cuts off the query: "/reset?a=b" gives "/reset". Without a question mark find gives npos,
    // and the whole target stays.
    std::string_view path = target.substr(0, target.find('?'));
    // Without an accounts service these paths get the same 404 as unknown ones.
    if (settings_.accounts && (path.starts_with(kBackendPrefix) || path == kResetPath)) {
      co_await ServeAccounts(stream, std::move(request), path);
      co_return;
    }
    if (request.method() == http::verb::get && request.target() == Protocol::kHealthPath) {
      nlohmann::json health = {
          {"status", "ok"}, {"rooms", service_.RoomCount()}, {"clients", service_.ClientCount()}};
      co_await Respond(stream, request.version(), http::status::ok, health.dump() + "\n",
                       "application/json");
    } else {
      co_await Respond(stream, request.version(), http::status::not_found, "Not found\n",
                       "text/plain");
    }
  }

  template <class Stream>
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): awaited at once
  awaitable<void> Respond(Stream& stream, unsigned version, http::status status, std::string body,
                          std::string_view type) {
    http::response<http::string_body> response{status, version};
    response.set(http::field::content_type, type);
    response.keep_alive(false);
    response.body() = std::move(body);
    // Sets Content-Length from the body, so it must come after the body is in place.
    response.prepare_payload();
    co_await http::async_write(stream, response, kNoThrow);
    boost::system::error_code ignored;
    beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  template <class Stream>
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): awaited at once
  awaitable<void> ServeAccounts(Stream& stream, http::request<http::string_body> request,
                                std::string_view path) {
    boost::system::error_code ignored;
    auto remote = beast::get_lowest_layer(stream).socket().remote_endpoint(ignored);
    // The port is left out, so that the attempt limits count an address and not each new
    // connection.
    std::string peer = remote.address().to_string();
    bool post = request.method() == http::verb::post;
    AccountReply reply;
    if (path == kResetPath && (post || request.method() == http::verb::get)) {
      std::string_view target = request.target();
      auto mark = target.find('?');
      std::string query(mark == std::string_view::npos ? "" : target.substr(mark + 1));
      std::string body = std::move(request.body());
      // The page is made on a worker thread while this sequence is suspended, so room traffic goes
      // on meanwhile; it resumes on io_.
      reply = co_await asio::co_spawn(
          workers_, ResetPageOn(settings_.accounts, post, std::move(query), std::move(body), peer),
          asio::use_awaitable);
    } else if (post && path.starts_with(kBackendPrefix)) {
      AccountRequest call;
      call.call = std::string(path.substr(kBackendPrefix.size()));
      call.body = std::move(request.body());
      call.peer = peer;
      // A missing header reads as an empty view and leaves the token empty. "Bearer abc" gives
      // "abc".
      std::string_view authorization = request[http::field::authorization];
      if (authorization.starts_with("Bearer ")) {
        call.token = std::string(authorization.substr(std::string_view("Bearer ").size()));
      }
      reply = co_await asio::co_spawn(workers_, HandleOn(settings_.accounts, std::move(call)),
                                      asio::use_awaitable);
    } else {
      // Reached by other methods on the reset page and by anything but POST on a backend path.
      reply = {405, "Method not allowed\n", "text/plain"};
    }
    http::response<http::string_body> response{static_cast<http::status>(reply.status),
                                               request.version()};
    response.set(http::field::content_type, reply.contentType);
    // Answers hold tokens and a reset form: never kept, never framed, never referred from.
    response.set(http::field::cache_control, "no-store");
    response.set("Referrer-Policy", "no-referrer");
    response.set("Content-Security-Policy",
                 "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                 "frame-ancestors 'none'");
    response.keep_alive(false);
    response.body() = std::move(reply.body);
    response.prepare_payload();
    // The call may have waited on the mail program longer than the request's own time limit.
    beast::get_lowest_layer(stream).expires_after(Duration(settings_.writeStallSeconds));
    co_await http::async_write(stream, response, kNoThrow);
    beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  void Register(ClientId id, std::shared_ptr<Connection> connection) {
    // Starts at the present time; the initial 0 could make the next Sweep take a new client for an
    // idle one.
    connection->lastHeard = Now();
    // Entered before Open, so that what the service sends from within Open finds the connection.
    connections_[id] = std::move(connection);
    service_.Open(id, Now());
  }

  void Unregister(ClientId id) {
    if (destroying_) return;
    // Sweep and DropSlow may have closed this client in the service already, in which case Close
    // comes a second time for the same id.
    service_.Close(id);
    connections_.erase(id);
  }

  void Receive(ClientId id, std::string_view text) { service_.Receive(id, text, Now()); }

  void SendTo(ClientId id, std::string text) {
    auto it = connections_.find(id);
    if (it != connections_.end()) it->second->Send(std::move(text));
  }

  void DropFrom(ClientId id, std::uint16_t code) {
    Engine::Log::Info("Dropping client {} (close code {})", id, code);
    auto it = connections_.find(id);
    // The entry stays in the table, because the close frame is still to be written; Unregister
    // removes it when the session ends.
    if (it != connections_.end()) it->second->CloseWith(code);
  }

  // Runs outside the service's calls: the send queue of `id` overflowed.
  void DropSlow(ClientId id) {
    Engine::Log::Info("Dropping client {}: it falls behind", id);
    service_.Close(id);
    auto it = connections_.find(id);
    if (it != connections_.end()) it->second->Abort();
  }

  void ScheduleSweep() {
    // Looks four times per idle period and at least once a second: 2 idle seconds give a sweep
    // each 0.5, and 40 give one each second.
    double period = std::min(1.0, settings_.idleSeconds / 4);
    sweep_.expires_after(Duration(period));
    sweep_.async_wait([this](const boost::system::error_code& error) {
      // The timer may already have fired when BeginStop cancels it, so the flag is tested beside
      // the error.
      if (error || stopping_) return;
      Sweep();
      ScheduleSweep();
    });
  }

  // Drops the clients that have gone quiet and those that take no bytes.
  void Sweep() {
    double now = Now();
    // Ids are gathered first, so that nothing the service does on Close happens in the middle of
    // the walk.
    std::vector<ClientId> idle;
    std::vector<ClientId> stalled;
    for (const auto& [id, connection] : connections_) {
      // Tested before idleness: a client that takes no bytes would not take a close frame either,
      // so it is cut off without one.
      if (connection->writingSince &&
          now - *connection->writingSince > settings_.writeStallSeconds) {
        stalled.push_back(id);
      } else if (now - connection->lastHeard > settings_.idleSeconds) {
        idle.push_back(id);
      }
    }
    for (ClientId id : stalled) DropSlow(id);
    for (ClientId id : idle) {
      service_.Close(id);
      DropFrom(id, Protocol::kCloseIdle);
    }
  }

  void BeginStop() {
    // A signal and Stop may both arrive; the second does nothing.
    if (stopping_) return;
    stopping_ = true;
    Engine::Log::Info("Stopping: closing {} connections", connections_.size());
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    signals_.cancel(ignored);
    sweep_.cancel();
    // Reaches the WebSocket sessions only; plain requests in progress may finish within the grace
    // time.
    for (const auto& [id, connection] : connections_)
      connection->CloseWith(Protocol::kCloseGoingAway);
    grace_.expires_after(Duration(kStopGraceSeconds));
    grace_.async_wait([this](const boost::system::error_code& error) {
      // Makes Run return although sequences are still suspended. If the timer was cancelled,
      // nothing is open and io_ runs out of work by itself.
      if (!error) io_.stop();
    });
    // Comes after async_wait, since cancel ends only waits that have already begun. With no
    // connection open, the stop is immediate.
    CheckDrained();
  }

  void CheckDrained() {
    if (stopping_ && open_ == 0) grace_.cancel();
  }

  ServerSettings settings_;
  Engine::SystemClock clock_;
  RoomService service_;
  std::unordered_map<ClientId, std::shared_ptr<Connection>> connections_;
  std::size_t open_ = 0;  // every TCP connection, upgraded or not
  ClientId nextId_ = 1;
  bool stopping_ = false;
  bool destroying_ = false;
  std::optional<asio::ssl::context> tls_;
  // Destroying this destroys the suspended sequences. They refer to the members above, which is
  // why those are declared earlier and go later, while the acceptor and the timers below must go
  // first.
  asio::io_context io_{1};
  tcp::acceptor acceptor_;
  asio::steady_timer sweep_;
  asio::steady_timer grace_;
  asio::signal_set signals_;
  // After io_: it is joined first, while the sequences that wait on it can still be destroyed.
  asio::thread_pool workers_{settings_.accountThreads};
};

// One WebSocket client, run by two sequences: Read passes messages to the server, and Write alone
// puts frames on the stream. Send and CloseWith only change the queue or the close code and wake
// Write, because the stream allows one write at a time.
template <class Stream>
class RoomServer::Impl::Session final : public Connection,
                                        public std::enable_shared_from_this<Session<Stream>> {
 public:
  Session(Impl& server, Stream stream, ClientId id)
      : server_(server), ws_(std::move(stream)), wake_(ws_.get_executor()), id_(id) {}

  awaitable<void> Run(http::request<http::string_body> request) {
    // The WebSocket layer keeps its own time limits from here on.
    beast::get_lowest_layer(ws_).expires_never();
    // Limits the handshakes only. The idle limit and the pings are off, as Sweep watches for quiet
    // clients.
    ws_.set_option(websocket::stream_base::timeout{Duration(server_.settings_.handshakeSeconds),
                                                   websocket::stream_base::none(), false});
    ws_.read_message_max(Protocol::kMaxMessageBytes);
    auto [error] = co_await ws_.async_accept(request, kNoThrow);
    // Nothing is registered yet, so nothing has to be undone.
    if (error) co_return;
    ws_.text(true);
    auto self = this->shared_from_this();
    server_.Register(id_, self);
    // The sequence holds its own share of the session, so it may still be suspended when Run has
    // returned.
    asio::co_spawn(ws_.get_executor(), Write(self), asio::detached);
    co_await Read();
    // Set before the timer is cancelled, so that Write wakes, sees it and ends instead of sleeping
    // again. Closing the socket ends a write still in progress.
    closed_ = true;
    wake_.cancel();
    boost::system::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    server_.Unregister(id_);
  }

  void Send(std::string text) override {
    if (closing_) return;
    // The message being written has left the queue already. With a limit of 3, one may be in
    // writing and three waiting before the next one drops the client.
    if (queue_.size() >= server_.settings_.maxQueuedMessages) {
      closing_ = true;
      // Send is called from within the room service, so closing the client there at once would
      // enter the service again in the middle of its work.
      asio::post(ws_.get_executor(), [self = this->shared_from_this()] {
        if (!self->server_.destroying_) self->server_.DropSlow(self->id_);
      });
      return;
    }
    queue_.push_back(std::move(text));
    // Wakes Write if it sleeps. If it is writing, this does nothing, and it finds the message when
    // it looks at the queue again.
    wake_.cancel();
  }

  void CloseWith(std::uint16_t code) override {
    // The first code stands; a later Sweep may find the same idle client again while its close is
    // under way.
    if (closeCode_) return;
    closing_ = true;
    queue_.clear();
    closeCode_ = code;
    wake_.cancel();
  }

  void Abort() override {
    closing_ = true;
    closed_ = true;
    boost::system::error_code ignored;
    // Makes the pending read fail, and with that Run goes on to unregister the client.
    beast::get_lowest_layer(ws_).socket().close(ignored);
    wake_.cancel();
  }

 private:
  awaitable<void> Read() {
    beast::flat_buffer buffer;
    for (;;) {
      auto [error, bytes] = co_await ws_.async_read(buffer, kNoThrow);
      if (error) co_return;
      lastHeard = server_.Now();
      // A closing session still reads, so that the client's close frame is taken in, but its
      // messages no longer reach the service.
      if (!closing_) {
        server_.Receive(
            id_, std::string_view(static_cast<const char*>(buffer.data().data()), buffer.size()));
      }
      // Empties the buffer, as the next read would otherwise append to this message.
      buffer.consume(buffer.size());
    }
  }

  awaitable<void> Write([[maybe_unused]] std::shared_ptr<Session> self) {
    while (!closed_) {
      if (!queue_.empty()) {
        // Taken off the queue first: CloseWith may clear the queue while this is written.
        std::string message = std::move(queue_.front());
        queue_.pop_front();
        writingSince = server_.Now();
        auto [error, bytes] = co_await ws_.async_write(asio::buffer(message), kNoThrow);
        writingSince.reset();
        if (error) co_return;
        continue;
      }
      if (closeCode_) {
        // Closing also waits for the client's own close frame; the time set here lets Sweep cut
        // off one that never answers.
        writingSince = server_.Now();
        co_await ws_.async_close(websocket::close_reason(*closeCode_), kNoThrow);
        writingSince.reset();
        co_return;
      }
      // Never expires by itself, so the timer serves as a signal that only cancel gives. No other
      // code runs between the checks above and this wait, so no wake-up is lost.
      wake_.expires_at(asio::steady_timer::time_point::max());
      co_await wake_.async_wait(kNoThrow);
    }
  }

  Impl& server_;
  websocket::stream<Stream> ws_;
  asio::steady_timer wake_;
  ClientId id_;
  std::deque<std::string> queue_;
  std::optional<std::uint16_t> closeCode_;
  // No further messages are taken, though a close frame may still go out.
  bool closing_ = false;
  // The stream is finished, and Write must end without writing more.
  bool closed_ = false;
};

RoomServer::RoomServer(const ServerSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

RoomServer::~RoomServer() = default;

std::string RoomServer::Address() const {
  auto endpoint = impl_->Endpoint();
  auto address = endpoint.address();
  // An IPv6 address needs brackets to keep its colons apart from the port's, as in "[::1]:8080".
  std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return host + ":" + std::to_string(endpoint.port());
}

std::uint16_t RoomServer::Port() const {
  return impl_->Endpoint().port();
}

void RoomServer::Run() {
  impl_->Run();
}

void RoomServer::Stop() {
  impl_->Stop();
}

}  // namespace Server
