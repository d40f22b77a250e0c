// Starts tallowen-server, fills it with rooms of two players on loopback and has every player send
// an event a second. Prints how fast events are relayed, whether any was lost or reordered, and the
// server's memory, each beside its target.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench_summary.h"

// Passed on to posix_spawn, so the server runs with this program's environment.
extern char** environ;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using asio::awaitable;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Makes an awaited operation return its error code in a tuple instead of throwing, which is why
// the results below are unpacked with structured bindings and checked by hand.
constexpr auto kNoThrow = asio::as_tuple(asio::use_awaitable);
// Held against the 99th percentile, not the median. The summary row repeats the figure as text.
constexpr double kLatencyTargetMs = 5;
constexpr double kMemoryTargetMiB = 150;
constexpr double kKeepAliveSeconds = 10;
// The most players that connect or take a seat at the same time; ForAll finishes one batch before
// it starts the next.
constexpr std::size_t kConnectBatch = 250;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The server as a child process; killed if still running at the end.
class ServerProcess {
 public:
  // Starts the server on port 0, which lets the system pick a free port, and learns the real
  // address from the first line the server prints. The constructor blocks until that line arrives.
  ServerProcess(const std::filesystem::path& program, const std::filesystem::path& data) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and the read end is closed in the
    // child because only this process reads.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments = {program.string(), "--listen", "127.0.0.1:0", "--data-dir",
                                          data.string()};
    // posix_spawn wants a null-terminated array of mutable pointers. They point into `arguments`,
    // which must stay alive and unchanged until the call returns.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start " + program.string());
    }
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end open, fgets would never see the end of the pipe and would
    // hang if the server exited without printing.
    close(fds[1]);
    FILE* output = fdopen(fds[0], "r");
    std::array<char, 256> line{};
    if (!fgets(line.data(), line.size(), output))
      throw std::runtime_error("the server said nothing");
    fclose(output);
    std::string text = line.data();
    address_ = text.substr(text.rfind(' ') + 1);
    while (!address_.empty() && address_.back() == '\n') address_.pop_back();
  }
  // Asks the server to end and waits until it has, so nothing is writing to the data folder when
  // Run deletes it afterwards.
  ~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  const std::string& Address() const { return address_; }
  // The peak resident size, from /proc.
  double PeakMiB() const {
    // VmHWM is given in units of 1024 bytes, so 153600 there is 150 MiB. The entry exists only
    // while the process does, so this must be called before the destructor. A result of -1 means
    // no figure was found, and Run counts that as a missed target.
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
      if (key == "VmHWM:") {
        double kib = 0;
        status >> kib;
        return kib / 1024;
      }
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// One client connection. Its index in players_ is its identity: events carry it as "p", and `peer`
// refers to it.
struct Player {
  explicit Player(asio::io_context& io) : ws(io) {}
  websocket::stream<beast::tcp_stream> ws;
  std::vector<Clock::time_point> sentAt;  // by sequence number
  int peer = -1;                          // index of the other player of the room
  // The sequence number the next event from the peer should carry; Read compares and advances it.
  int nextFromPeer = 0;
  int received = 0;
  // Once set it stays set, so a player counts once however many events arrive out of turn.
  bool disorder = false;
  // Set while connecting or being seated; a connection that breaks under load shows up as lost
  // events instead.
  bool failed = false;
};

// All coroutines run on the one thread that calls io_.run(), so they share the members without
// locks. Another thread running the context would break that.
class RoomsLoad {
 public:
  RoomsLoad(std::string address, int rooms, double seconds)
      : address_(std::move(address)), seconds_(seconds) {
    // Players are held by pointer, so references kept by suspended coroutines do not depend on
    // where the vector stores its elements.
    for (int i = 0; i < 2 * rooms; ++i) players_.push_back(std::make_unique<Player>(io_));
  }

  // Returns once no coroutine has work left. An exception from Main is rethrown out of io_.run()
  // to the caller; a failed setup gives false, and the figures below are then not meaningful.
  bool Run() {
    asio::co_spawn(io_, Main(), [](const std::exception_ptr& failure) {
      if (failure) std::rethrow_exception(failure);
    });
    io_.run();
    return finished_;
  }

  std::vector<double> latenciesMs;

  // Compares what each player received with what its peer sent: 20 sent and 19 received make one
  // lost. Needs `peer` set for everyone, which Setup ensures before it succeeds.
  std::size_t Lost() const {
    std::size_t lost = 0;
    for (const auto& player : players_) {
      const Player& peer = *players_[static_cast<std::size_t>(player->peer)];
      lost += peer.sentAt.size() - static_cast<std::size_t>(player->received);
    }
    return lost;
  }
  // Counts players who saw a wrong order, not the events concerned.
  std::size_t Disordered() const {
    return static_cast<std::size_t>(
        std::count_if(players_.begin(), players_.end(), [](const auto& p) { return p->disorder; }));
  }
  std::size_t Sent() const {
    std::size_t sent = 0;
    for (const auto& player : players_) sent += player->sentAt.size();
    return sent;
  }
  std::size_t Failed() const {
    return static_cast<std::size_t>(
        std::count_if(players_.begin(), players_.end(), [](const auto& p) { return p->failed; }));
  }
  double setupSeconds = 0;

 private:
  // Coroutines take players by index and count through members: a coroutine keeps a reference
  // parameter, not what it refers to.
  awaitable<void> Main() {
    auto start = Clock::now();
    // When setup fails, finished_ stays false and no load is started.
    if (!co_await Setup()) co_return;
    setupSeconds = Seconds(start);
    // Everyone reads from now on, and sends for the given time.
    loadStart_ = Clock::now();
    for (std::size_t i = 0; i < players_.size(); ++i) {
      asio::co_spawn(io_, Read(static_cast<int>(i)), asio::detached);
      asio::co_spawn(io_, Send(static_cast<int>(i)), asio::detached);
    }
    asio::steady_timer wait(io_);
    // The last events leave just before seconds_ is over; the two extra seconds give them time to
    // arrive. Whatever comes later counts as lost.
    wait.expires_after(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds_ + 2)));
    co_await wait.async_wait(kNoThrow);
    for (auto& player : players_) {
      boost::system::error_code ignored;
      // Closing the sockets makes the pending reads fail, which ends the Read coroutines. Without
      // it io_.run() would keep waiting for them.
      beast::get_lowest_layer(player->ws).socket().close(ignored);
    }
    finished_ = true;
  }

  // `text` is taken by value so that it lives in the coroutine's frame while the write still uses
  // its buffer.
  awaitable<bool> Request(int index, std::string text, const char* wanted) {
    Player& player = *players_[static_cast<std::size_t>(index)];
    auto [writeError, written] = co_await player.ws.async_write(asio::buffer(text), kNoThrow);
    if (writeError) co_return false;
    co_return co_await Expect(index, wanted);
  }

  // Reads exactly one message, and that one must be the wanted one; another op gives false rather
  // than being skipped. Parsing does not throw: malformed text becomes a discarded value, which is
  // no object and so also gives false.
  awaitable<bool> Expect(int index, const char* wanted, Json* message = nullptr) {
    Player& player = *players_[static_cast<std::size_t>(index)];
    beast::flat_buffer buffer;
    auto [readError, read] = co_await player.ws.async_read(buffer, kNoThrow);
    if (readError) co_return false;
    Json json = Json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
    if (message) *message = json;
    co_return json.is_object() && json.value("op", "") == wanted;
  }

  awaitable<void> Connect(int index) {
    Player& player = *players_[static_cast<std::size_t>(index)];
    auto colon = address_.rfind(':');
    tcp::endpoint endpoint(asio::ip::make_address(address_.substr(0, colon)),
                           static_cast<unsigned short>(std::stoi(address_.substr(colon + 1))));
    auto [connectError] =
        co_await beast::get_lowest_layer(player.ws).async_connect(endpoint, kNoThrow);
    if (!connectError) {
      // Turns off the delay TCP may add to gather small writes, which would otherwise be measured
      // as relay time.
      beast::get_lowest_layer(player.ws).socket().set_option(tcp::no_delay(true));
      auto [upgradeError] = co_await player.ws.async_handshake(address_, "/rooms", kNoThrow);
      player.ws.text(true);
      player.failed =
          upgradeError ||
          !co_await Request(index, R"({"op":"hello","version":"1","nickname":"B"})", "welcome");
    } else {
      player.failed = true;
    }
    // Reached after success and failure alike, since ForAll waits for the count to return to zero;
    // the outcome itself is kept in `failed`.
    --pending_;
  }

  // Creating and joining differ only in the request; both are answered by "joined" with the room's
  // name, under which the player's index is filed.
  awaitable<void> Seat(int index, bool creates) {
    Player& player = *players_[static_cast<std::size_t>(index)];
    const char* request =
        creates ? R"({"op":"create","maxPlayers":2,"properties":{"variant":"Regular"},)"
                  R"("lobbyProperties":["variant"]})"
                : R"({"op":"joinRandom","maxPlayers":2,"properties":{"variant":"Regular"}})";
    Json joined;
    auto [writeError, written] =
        co_await player.ws.async_write(asio::buffer(std::string(request)), kNoThrow);
    if (writeError || !co_await Expect(index, "joined", &joined)) {
      player.failed = true;
    } else {
      // All creators are seated before anyone joins, so the creator's index comes first in its
      // room. Setup relies on this order.
      rooms_[joined["room"].get<std::string>()].push_back(index);
    }
    --pending_;
  }

  // Runs `make(i)` for every player, a batch at a time.
  template <class Make>
  awaitable<void> ForAll(std::size_t from, std::size_t step, Make make) {
    // With step 2 a batch covers 500 indices but still 250 players: from 1, the first takes 1, 3,
    // up to 499 and the second begins at 501.
    asio::steady_timer tick(io_);
    for (std::size_t i = from; i < players_.size(); i += step * kConnectBatch) {
      for (std::size_t j = i; j < std::min(players_.size(), i + step * kConnectBatch); j += step) {
        // Counted before the coroutine is spawned, because the coroutine itself takes the count
        // down again.
        ++pending_;
        asio::co_spawn(io_, make(static_cast<int>(j)), asio::detached);
      }
      // Looks again every millisecond; waiting on the timer gives the thread back to the
      // coroutines being waited for.
      while (pending_ > 0) {
        tick.expires_after(std::chrono::milliseconds(1));
        co_await tick.async_wait(kNoThrow);
      }
    }
  }

  awaitable<bool> Setup() {
    co_await ForAll(0, 1, [this](int i) { return Connect(i); });
    // Even players create the rooms, odd ones search for them at random.
    co_await ForAll(0, 2, [this](int i) { return Seat(i, true); });
    // Must follow the creators' pass: a random join needs an open room of the same size and
    // variant to find.
    co_await ForAll(1, 2, [this](int i) { return Seat(i, false); });
    for (auto& [name, members] : rooms_) {
      // A room without exactly two members is passed over. Its players keep peer -1, and the check
      // below then fails the setup.
      if (members.size() != 2) continue;
      players_[static_cast<std::size_t>(members[0])]->peer = members[1];
      players_[static_cast<std::size_t>(members[1])]->peer = members[0];
      // The creator hears of the one who joined.
      if (!co_await Expect(members[0], "playerEntered")) {
        co_return false;
      }
    }
    // One unseated player is enough to stop the run, so the figures stand for the full number of
    // rooms.
    for (const auto& player : players_) {
      if (player->failed || player->peer < 0) {
        std::printf("setup failed: %zu players could not connect or be seated\n", Failed());
        co_return false;
      }
    }
    co_return true;
  }

  // Sends one event a second from a random point within the first second, so the players do not
  // all write at once. The index seeds the offset, which repeats the same spread in every run.
  // With 20 seconds, each player gets sequence numbers 0 to 19.
  awaitable<void> Send(int index) {
    Player& player = *players_[static_cast<std::size_t>(index)];
    std::mt19937 random(static_cast<unsigned>(index));
    double offset = std::uniform_real_distribution<double>(0, 1)(random);
    asio::steady_timer timer(io_);
    double lastPing = 0;
    for (int sequence = 0; offset + sequence < seconds_; ++sequence) {
      // Due times are counted from loadStart_, not from the previous event, so a slow write does
      // not push back the later ones.
      timer.expires_at(loadStart_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(offset + sequence)));
      co_await timer.async_wait(kNoThrow);
      // Read needs only "p", the sender's index, and "s", the sequence number; the other fields
      // give the event the shape of a move.
      std::string event = R"({"op":"event","code":2,"content":{"p":)" + std::to_string(index) +
                          R"(,"s":)" + std::to_string(sequence) +
                          R"(,"Player":"One","Type":"Deck","Card":"7H","Hand":"","Split":""}})";
      // Recorded before the write, because the peer can receive the event before this coroutine
      // resumes and then looks the time up by sequence number. The relay time therefore includes
      // the write.
      player.sentAt.push_back(Clock::now());
      auto [error, written] = co_await player.ws.async_write(asio::buffer(event), kNoThrow);
      if (error) co_return;
      // With an offset of 0.25 the first ping follows event 10, at 10.25 s. It is sent after the
      // event's write has completed, as a websocket stream allows only one such write at a time.
      if (offset + sequence - lastPing >= kKeepAliveSeconds) {
        lastPing = offset + sequence;
        co_await player.ws.async_write(asio::buffer(std::string(R"({"op":"ping"})")), kNoThrow);
      }
    }
  }

  // Checks and times events until the connection fails or Main closes it.
  awaitable<void> Read(int index) {
    Player& player = *players_[static_cast<std::size_t>(index)];
    beast::flat_buffer buffer;
    for (;;) {
      auto [error, read] = co_await player.ws.async_read(buffer, kNoThrow);
      if (error) co_return;
      // Taken before parsing, so the JSON work on this message is not part of its relay time.
      auto now = Clock::now();
      Json json = Json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
      // async_read appends to the buffer, so without this the next message would be parsed
      // together with the old one.
      buffer.consume(buffer.size());
      if (json.value("op", "") != "event") continue;
      int from = json["content"]["p"].get<int>();
      int sequence = json["content"]["s"].get<int>();
      // Sender and receiver live in this process, so both times come from the same clock and can
      // be subtracted.
      const Player& sender = *players_[static_cast<std::size_t>(from)];
      // After number 3 the next must be 4; a 5 marks the player. Expectation then moves on to 6,
      // following what actually arrived.
      if (from != player.peer || sequence != player.nextFromPeer) player.disorder = true;
      player.nextFromPeer = sequence + 1;
      ++player.received;
      latenciesMs.push_back(std::chrono::duration<double, std::milli>(
                                now - sender.sentAt[static_cast<std::size_t>(sequence)])
                                .count());
    }
  }

  // Declared before players_, so it is destroyed after them: the sockets need their context until
  // they are gone. The 1 is a hint that a single thread runs it.
  asio::io_context io_{1};
  std::string address_;
  double seconds_;
  std::vector<std::unique_ptr<Player>> players_;
  std::map<std::string, std::vector<int>> rooms_;
  Clock::time_point loadStart_;
  int pending_ = 0;  // players of the batch still connecting or being seated
  bool finished_ = false;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

// Raises the soft limit to the hard one, which needs no privileges. The default 2000 rooms mean
// 4000 sockets in this process and as many in the server.
void RaiseDescriptorLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

int Run(int argc, char** argv) {
  CLI::App app{"Relays events between players of many rooms through tallowen-server."};
  int rooms = 2000;
  double seconds = 20;
  app.add_option("--rooms", rooms, "Rooms of two players")->capture_default_str();
  app.add_option("--seconds", seconds, "How long every player sends")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  RaiseDescriptorLimit();  // the server, started below, inherits it

  // The server is looked for beside this program, whatever the working directory. The process id
  // in the folder's name keeps runs at the same time apart.
  auto self = std::filesystem::canonical("/proc/self/exe").parent_path();
  auto data = std::filesystem::temp_directory_path() / ("bench_rooms." + std::to_string(getpid()));
  // Stays false after an exception or a failed setup, so both end with exit code 1.
  bool met = false;
  try {
    ServerProcess server(self / "tallowen-server", data);
    RoomsLoad bench(server.Address(), rooms, seconds);
    if (bench.Run()) {
      double p50 = Percentile(bench.latenciesMs, 0.5);
      double p99 = Percentile(bench.latenciesMs, 0.99);
      // Read after the load but while the server still runs; its /proc entry goes away with it.
      double memory = server.PeakMiB();
      bool latencyMet = p99 <= kLatencyTargetMs;
      bool complete = bench.Lost() == 0 && bench.Disordered() == 0;
      bool memoryMet = memory >= 0 && memory < kMemoryTargetMiB;
      std::printf("%d rooms of two seated on loopback in %.1f s; %zu events sent over %.0f s\n",
                  rooms, bench.setupSeconds, bench.Sent(), seconds);
      std::printf(
          "relay time: median %.3f ms, 99th percentile %.3f ms (target: 99 %% <= %.0f ms) %s\n",
          p50, p99, kLatencyTargetMs, latencyMet ? "met" : "MISSED");
      std::printf(
          "events lost: %zu, players who saw events out of order: %zu (target 0 and 0) %s\n",
          bench.Lost(), bench.Disordered(), complete ? "met" : "MISSED");
      std::printf("server peak memory: %.1f MiB (target < %.0f MiB) %s\n", memory, kMemoryTargetMiB,
                  memoryMet ? "met" : "MISSED");
      met = latencyMet && complete && memoryMet;
      const std::string load = " (" + std::to_string(rooms) + " rooms of two, loopback)";
      Bench::Summary("Rooms: relay time, 99th percentile" + load,
                     Bench::Number(p99, 3, "ms") + " (median " + Bench::Number(p50, 3, "ms") + ")",
                     "at most 5 ms", latencyMet);
      Bench::Summary("Rooms: events lost or out of order",
                     std::to_string(bench.Lost()) + " lost, " + std::to_string(bench.Disordered()) +
                         " out of order",
                     "none", complete);
      Bench::Summary("Rooms: the server's peak memory", Bench::Number(memory, 1, "MiB"),
                     "under 150 MiB", memoryMet);
    }
  } catch (const std::exception& failure) {
    std::printf("bench_rooms failed: %s\n", failure.what());
  }
  // Runs after the try block, whose end has already stopped the server, and so also cleans up
  // after a failure.
  std::filesystem::remove_all(data);
  return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Catches what is thrown outside the inner try, such as a failing path lookup or folder removal.
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_rooms failed: %s\n", failure.what());
    return 1;
  }
}
