/*
 * Carries the backend's requests over HTTP or HTTPS, each on a connection of its own. Transport()
 * spawns a coroutine on the one network thread, which resolves, connects, performs the TLS
 * handshake if the address asks for it, and exchanges one request for one answer. A step that
 * fails ends the coroutine with a reply of status 0 and a reason. The list of open sockets and the
 * stopping flag belong to the network thread, so shutdown posts its work there and then joins.
 */
#include "platform/services/http_backend_client.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <thread>

#include "platform/base/log.h"
#include "platform/services/client_tls.h"
#include "platform/services/server_address.h"

namespace Engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using asio::awaitable;

// Awaits return the error beside the result instead of throwing, so each step can name itself in
// Failure().
constexpr auto kNoThrow = asio::as_tuple(asio::use_awaitable);
// One MiB, or 1048576 bytes; a longer answer ends as a read error.
constexpr std::size_t kMaxAnswerBytes = std::size_t{1024} * 1024;

std::chrono::steady_clock::duration Duration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

bool IsAddress(const std::string& host) {
  boost::system::error_code error;
  asio::ip::make_address(host, error);
  return !error;
}

bool IsLoopback(const std::string& host) {
  if (host == "localhost") return true;
  boost::system::error_code error;
  auto address = asio::ip::make_address(host, error);
  return !error && address.is_loopback();
}

// The status stays 0, which the base class reads as no answer.
BackendReply Failure(std::string_view step, const boost::system::error_code& error) {
  BackendReply reply;
  reply.failure =
      fmt::format("The server could not be reached ({} failed: {}).", step, error.message());
  return reply;
}

}  // namespace

// The thread that runs every request, and the TLS context that they share.
class HttpBackendClient::Network {
 public:
  // The work guard keeps run() from returning while no request is pending. The thread starts in
  // the body, once the members it uses exist.
  explicit Network(std::optional<asio::ssl::context> context)
      : tls(std::move(context)), work_(asio::make_work_guard(io)) {
    thread_ = std::thread([this] { io.run(); });
  }

  // NOLINTNEXTLINE(bugprone-exception-escape): posting and joining fail only out of resources
  ~Network() {
    // Requests in flight end now; their completions still run, reporting the failure.
    asio::post(io, [this] {
      // Without the guard, run() returns as soon as the last request has ended.
      work_.reset();
      // For requests that were spawned but have not begun: RunRequest() tests it first.
      stopping = true;
      for (auto* socket : open) {
        boost::system::error_code ignored;
        socket->close(ignored);
      }
    });
    // Waits for those completions, so that io and the sockets outlive their last use.
    thread_.join();
  }

  std::optional<asio::ssl::context> tls;
  asio::io_context io{1};
  bool stopping = false;           // network thread only
  std::vector<tcp::socket*> open;  // network thread only

 private:
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

// Gives null when the address cannot be parsed.
std::unique_ptr<HttpBackendClient> HttpBackendClient::Create(std::string_view url,
                                                             Options options) {
  std::optional<ServerAddress> address = ServerAddress::Parse(url);
  if (!address) return nullptr;
  Endpoint endpoint{address->tls, address->host, address->port, address->path};
  return std::unique_ptr<HttpBackendClient>(
      new HttpBackendClient(std::move(endpoint), std::move(options)));
}

HttpBackendClient::HttpBackendClient(Endpoint endpoint, Options options)
    : endpoint_(std::move(endpoint)), options_(std::move(options)) {
  network_ = std::make_unique<Network>(ClientTlsContext(endpoint_.tls, options_.extraAuthorities));
}

HttpBackendClient::~HttpBackendClient() = default;

std::optional<std::string> HttpBackendClient::SecretRefusal() const {
  // Plain HTTP is accepted for loopback, where the traffic stays on this machine.
  if (endpoint_.tls || IsLoopback(endpoint_.host)) return std::nullopt;
  return "This server's address starts with http://, so your password and sign-in would cross "
         "the network unprotected. Use its https:// address.";
}

namespace {

// Serves the plain and the TLS stream alike. The time limit is set on the TCP layer beneath and
// covers writing and reading together.
template <class Stream>
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): awaited at once
awaitable<BackendReply> Exchange(Stream& stream, http::request<http::string_body>& request,
                                 double timeoutSeconds) {
  beast::get_lowest_layer(stream).expires_after(Duration(timeoutSeconds));
  auto [writeError, written] = co_await http::async_write(stream, request, kNoThrow);
  if (writeError) co_return Failure("sending", writeError);
  beast::flat_buffer buffer;
  // A parser rather than a plain response, because it takes the size limit.
  http::response_parser<http::string_body> parser;
  parser.body_limit(kMaxAnswerBytes);
  auto [readError, read] = co_await http::async_read(stream, buffer, parser, kNoThrow);
  if (readError) co_return Failure("reading the answer", readError);
  BackendReply reply;
  // A 404 or 500 is an answer too; the base class judges the status.
  reply.status = static_cast<int>(parser.get().result_int());
  reply.body = std::move(parser.get().body());
  co_return reply;
}

}  // namespace

namespace {

// A plain function, not a lambda: the compiler mishandles a coroutine lambda's captures.
// The types are the client's own, deduced.
template <class Network, class Endpoint>
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): outlives its io
awaitable<BackendReply> RunRequest(Network& network, Endpoint endpoint, double timeoutSeconds,
                                   BackendRequest request) {
  if (network.stopping) co_return Failure("sending", asio::error::operation_aborted);
  tcp::resolver resolver(network.io);
  auto [resolveError, results] =
      co_await resolver.async_resolve(endpoint.host, endpoint.port, kNoThrow);
  if (resolveError) co_return Failure("resolving", resolveError);

  // With the prefix "/api", the call "profile/get" goes to /api/backend/profile/get.
  http::request<http::string_body> message{http::verb::post,
                                           endpoint.prefix + "/backend/" + request.call, 11};
  // A colon occurs only in an IPv6 address, which needs brackets to set it apart from the port:
  // [::1]:8080.
  bool v6 = endpoint.host.find(':') != std::string::npos;
  message.set(http::field::host,
              (v6 ? "[" + endpoint.host + "]" : endpoint.host) + ":" + endpoint.port);
  message.set(http::field::content_type, "application/json");
  if (!request.token.empty()) message.set(http::field::authorization, "Bearer " + request.token);
  message.body() = std::move(request.body);
  // Derives the content length from the body, so it must follow the body's assignment.
  message.prepare_payload();

  beast::tcp_stream plain(network.io);
  network.open.push_back(&plain.socket());
  // Takes the socket off the list on every way out. Declared after `plain`, it is destroyed first,
  // so the list holds no dead pointer.
  struct Forget {
    Network& network;
    tcp::socket* socket;
    ~Forget() { std::erase(network.open, socket); }
  } forget{network, &plain.socket()};
  // Connecting and the handshake share this limit, and Exchange() starts a new one: with 10
  // seconds, each half gets 10.
  plain.expires_after(Duration(timeoutSeconds));
  auto [connectError, reached] = co_await plain.async_connect(results, kNoThrow);
  if (connectError) co_return Failure("connecting", connectError);
  if (!endpoint.tls) co_return co_await Exchange(plain, message, timeoutSeconds);

  beast::ssl_stream<beast::tcp_stream&> secure(plain, *network.tls);
  // Server name indication carries names, not IP addresses.
  if (!IsAddress(endpoint.host)) {
    // Server name indication, spelled out: the library's macro casts the old way.
    SSL_ctrl(secure.native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
             static_cast<void*>(const_cast<char*>(endpoint.host.c_str())));
  }
  secure.set_verify_mode(asio::ssl::verify_peer);
  // A valid chain alone would admit a certificate issued for another host.
  secure.set_verify_callback(asio::ssl::host_name_verification(endpoint.host));
  auto [tlsError] = co_await secure.async_handshake(asio::ssl::stream_base::client, kNoThrow);
  if (tlsError) co_return Failure("the TLS handshake", tlsError);
  co_return co_await Exchange(secure, message, timeoutSeconds);
}

}  // namespace

// The coroutine gets its own copy of the endpoint and the request; the network outlives it through
// the join.
void HttpBackendClient::Transport(BackendRequest request, Completion done) {
  asio::co_spawn(network_->io,
                 RunRequest(*network_, endpoint_, options_.timeoutSeconds, std::move(request)),
                 [done = std::move(done)](const std::exception_ptr& failure, BackendReply reply) {
                   // An exception becomes a failed reply, so `done` still runs.
                   if (failure) reply = Failure("sending", asio::error::operation_aborted);
                   done(std::move(reply));
                 });
}

}  // namespace Engine
