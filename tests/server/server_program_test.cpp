// tallowen-server as a program: its options, the address it prints, and its stop on SIGTERM.
#include "server/server_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <thread>

#include "platform/services/websocket_room_client.h"
#include "server/raw_client.h"
#include "server/room_fixture.h"

extern char** environ;

namespace {

TEST(ServerProgramTest, ReadsListenAddresses) {
  using Address = std::optional<std::pair<std::string, std::uint16_t>>;
  EXPECT_EQ(Server::ParseListenAddress("127.0.0.1:0"), (Address{{"127.0.0.1", 0}}));
  EXPECT_EQ(Server::ParseListenAddress("0.0.0.0:7341"), (Address{{"0.0.0.0", 7341}}));
  EXPECT_EQ(Server::ParseListenAddress("[::1]:80"), (Address{{"::1", 80}}));
  EXPECT_EQ(Server::ParseListenAddress("localhost:65535"), (Address{{"localhost", 65535}}));
  for (const char* bad : {"", "7341", ":80", "host:", "host:65536", "host:-1", "host:8x", "::1:80",
                          "[]:80", "[::1:80"}) {
    EXPECT_EQ(Server::ParseListenAddress(bad), std::nullopt) << bad;
  }
}

// The program, started with a pipe on its standard output.
class Program {
 public:
  explicit Program(std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fdopen(fds[0], "r");
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_) fclose(output_);
  }
  std::string ReadLine() {
    std::array<char, 256> line{};
    if (!fgets(line.data(), line.size(), output_)) return {};
    std::string text = line.data();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  void Signal(int signal) const { kill(pid_, signal); }
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!status_ && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::optional<int> status_;
};

std::string ServerProgram() {
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / "tallowen-server").string();
}

TEST(ServerProgramTest, PrintsItsAddressServesAndStopsCleanlyOnSigterm) {
  auto data = std::filesystem::path(testing::TempDir()) /
              ("tallowen-server-data." + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  Program program({ServerProgram(), "--listen", "127.0.0.1:0", "--data-dir", data.string()});
  ASSERT_TRUE(program.Started());
  std::string line = program.ReadLine();
  ASSERT_EQ(line.rfind("Listening on 127.0.0.1:", 0), 0u) << line;
  std::string address = line.substr(line.rfind(' ') + 1);
  EXPECT_EQ(HttpGet(address, "/health").substr(0, 4), "200 ");

  auto client = Engine::WebSocketRoomClient::Create("http://" + address);
  Recorder seen(*client);
  Engine::ConnectSettings settings;
  settings.gameVersion = "1";
  settings.nickname = "Ann";
  ASSERT_TRUE(client->Connect(settings));
  ASSERT_TRUE(PollUntil({client.get()}, [&] { return seen.Saw("connected"); }));

  // A second server on the same data folder refuses to start.
  Program second({ServerProgram(), "--listen", "127.0.0.1:0", "--data-dir", data.string()});
  auto refused = second.Wait(std::chrono::seconds(10));
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(WEXITSTATUS(*refused), 0);

  program.Signal(SIGTERM);
  auto status = program.Wait(std::chrono::seconds(5));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(PollUntil({client.get()}, [&] { return seen.Saw("disconnected ServerStopped"); }));
  EXPECT_TRUE(std::filesystem::exists(data / "server.log"));
  std::filesystem::remove_all(data);
}

TEST(ServerProgramTest, RefusesBadOptions) {
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"--listen", "nowhere"},
        {"--cert", "/nonexistent"},
        {"--listen", "127.0.0.1:1", "--cert", "/proc/self/exe"},
        {"--bogus"}}) {
    arguments.insert(arguments.begin(), ServerProgram());
    Program program(arguments);
    auto status = program.Wait(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(WEXITSTATUS(*status), 0) << arguments[1];
  }
}

}  // namespace
