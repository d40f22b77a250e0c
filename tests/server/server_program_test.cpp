// tallowen-server as a program: its options, the address it prints, and its stop on SIGTERM.
#include "server/server_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/services/http_backend_client.h"
#include "platform/services/websocket_room_client.h"
#include "server/account_fixture.h"
#include "server/backend_await.h"
#include "server/raw_client.h"
#include "server/room_fixture.h"

// posix_spawn takes the environment as an argument, and POSIX leaves it to the program to declare
// this variable. Passing it on gives the server the same environment as the test.
extern char** environ;

namespace {

TEST(ServerProgramTest, ReadsListenAddresses) {
  using Address = std::optional<std::pair<std::string, std::uint16_t>>;
  // Port 0 is valid here, and the tests below use it: the system picks a free port, which they
  // read back from the printed line.
  EXPECT_EQ(Server::ParseListenAddress("127.0.0.1:0"), (Address{{"127.0.0.1", 0}}));
  EXPECT_EQ(Server::ParseListenAddress("0.0.0.0:7341"), (Address{{"0.0.0.0", 7341}}));
  // The brackets only set the host apart from the port, so they are not part of the result.
  EXPECT_EQ(Server::ParseListenAddress("[::1]:80"), (Address{{"::1", 80}}));
  EXPECT_EQ(Server::ParseListenAddress("localhost:65535"), (Address{{"localhost", 65535}}));
  // These cover a missing port or host, ports outside 0 to 65535, a trailing letter, an IPv6
  // address without brackets, and brackets left empty or open.
  for (const char* bad : {"", "7341", ":80", "host:", "host:65536", "host:-1", "host:8x", "::1:80",
                          "[]:80", "[::1:80"}) {
    EXPECT_EQ(Server::ParseListenAddress(bad), std::nullopt) << bad;
  }
}

// The program, started with a pipe on its standard output.
class Program {
 public:
  // The arguments come by value because argv points into their own writable buffers, which must
  // live until posix_spawn returns.
  explicit Program(std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child alone: its standard output becomes the pipe's write end, and it
    // drops the read end that belongs to the test.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // argv[0] is taken as a path, with no search through PATH. posix_spawn returns an error number
    // on failure, and -1 is then what Started() tells from a running child.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent kept its own write end open, ReadLine could never see the end of the
    // output, even after the program had exited.
    close(fds[1]);
    output_ = fdopen(fds[0], "r");
  }
  // An ASSERT that fails midway leaves the test early, so a child still running is killed and
  // reaped here. Once status_ is set the child is already reaped and its pid may belong to another
  // process, so it is left alone.
  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_) fclose(output_);
  }
  // Blocks until a line or the end of the output comes, and returns an empty string at the end. A
  // line over 255 characters comes back in pieces.
  std::string ReadLine() {
    std::array<char, 256> line{};
    if (!fgets(line.data(), line.size(), output_)) return {};
    std::string text = line.data();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // Needs Started() to be true: kill with a pid of -1 goes to every process this one may signal.
  void Signal(int signal) const { kill(pid_, signal); }
  // Polls every 10 ms, since waitpid has no time limit of its own. Returns nothing if the limit
  // passes, otherwise the raw status for the WIFEXITED and WEXITSTATUS macros. The status is kept
  // because a child can be reaped only once.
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
  // /proc/self/exe links to the running test binary, so the server must lie in the same folder as
  // the tests; the working directory does not matter.
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / "tallowen-server").string();
}

TEST(ServerProgramTest, PrintsItsAddressServesAndStopsCleanlyOnSigterm) {
  // The pid keeps runs at the same time apart, and the removal clears what an earlier run with the
  // same pid may have left.
  auto data = std::filesystem::path(testing::TempDir()) /
              ("tallowen-server-data." + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  Program program({ServerProgram(), "--listen", "127.0.0.1:0", "--data-dir", data.string()});
  ASSERT_TRUE(program.Started());
  // The blocking read also serves as the wait for the server to be ready, so no sleep is needed
  // before the first request.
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
  // A program ended by the signal itself would fail this check, so together with the exit code of
  // 0 it shows that SIGTERM was handled.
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
    // The program's path becomes argv[0], so arguments[1] in the failure message is the first
    // option of the case.
    arguments.insert(arguments.begin(), ServerProgram());
    Program program(arguments);
    auto status = program.Wait(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(WEXITSTATUS(*status), 0) << arguments[1];
  }
}

}  // namespace

namespace {

// Whether `haystack` holds `secret` in the clear or in Base64 (either alphabet, at any of the
// three byte alignments).
bool Reveals(const std::string& haystack, const std::string& secret) {
  if (haystack.find(secret) != std::string::npos) return true;
  for (int variant : {sodium_base64_VARIANT_ORIGINAL, sodium_base64_VARIANT_URLSAFE}) {
    // Base64 turns three bytes into four characters, so the same secret encodes in three ways,
    // depending on its offset modulo 3. The zero bytes in front stand for whatever precedes it.
    for (std::size_t shift = 0; shift < 3; ++shift) {
      std::string bytes = std::string(shift, '\0') + secret;
      std::string encoded(sodium_base64_encoded_len(bytes.size(), variant), '\0');
      sodium_bin2base64(encoded.data(), encoded.size(),
                        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                        variant);
      // The encoded length counts a closing zero byte, cut off here. Then the last group of four
      // goes, and with a shift the first too, as they mix in neighbouring bytes or padding. A
      // secret of 14 bytes gives 20 characters, of which 16 are searched at shift 0 and 12 at
      // shift 1. Secrets need at least six bytes, or an empty core would match everything.
      encoded.resize(std::strlen(encoded.c_str()));
      // Only the characters that depend on the secret alone.
      std::string core = encoded.substr(shift == 0 ? 0 : 4, encoded.size() - (shift == 0 ? 4 : 8));
      if (haystack.find(core) != std::string::npos) return true;
    }
  }
  return false;
}

// Binary mode leaves the bytes of a database unchanged. A file that cannot be opened reads as
// empty.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ServerProgramTest, NoPasswordOrTokenReachesTheDataFolderOrTheLogInTheClearOrInBase64) {
  TempFolder data("backend-secrets-data");
  // The mail rightly holds the reset token, so it is kept out of the data folder that is searched
  // at the end.
  TempFolder outside("backend-secrets-mail");
  auto sendmail = outside.Path() / "sendmail";
  std::ofstream(sendmail) << "#!/bin/sh\ncat > \"" << (outside.Path() / "mail").string() << "\"\n";
  std::filesystem::permissions(sendmail, std::filesystem::perms::owner_all);
  Program program({ServerProgram(), "--listen", "127.0.0.1:0", "--data-dir", data.Path().string(),
                   "--sendmail", sendmail.string()});
  ASSERT_TRUE(program.Started());
  std::string line = program.ReadLine();
  ASSERT_EQ(line.rfind("Listening on 127.0.0.1:", 0), 0u) << line;
  std::string address = line.substr(line.rfind(' ') + 1);

  const std::string password = "Qx7-unusual-pw";
  const std::string wrong = "Zz9-wrong-guess";
  const std::string renewed = "Nw4-reset-pass";
  const std::string social = "So1-social-secret-token-of-forty-bytes!!";
  std::vector<std::string> secrets = {password, wrong, renewed, social};
  auto client = Engine::HttpBackendClient::Create("http://" + address);
  using Login = Engine::BackendLogin;
  auto made = Await<Login>(
      *client, [&](auto done) { client->RegisterEmail("ann@example.org", password, done); });
  Value(made);
  Await<Engine::BackendDone>(*client, [&](auto done) { client->LinkSocial(social, done); });
  // A refused password counts as a secret too, as it may be a near miss of the real one.
  auto refused =
      Await<Login>(*client, [&](auto done) { client->LoginEmail("ann@example.org", wrong, done); });
  EXPECT_EQ(CodeOf(refused), Engine::BackendErrorCode::InvalidCredentials);
  Value(Await<Login>(*client,
                     [&](auto done) { client->LoginEmail("ann@example.org", password, done); }));
  Value(Await<Login>(*client, [&](auto done) { client->LoginSocial(social, false, done); }));
  Value(Await<Engine::BackendDone>(
      *client, [&](auto done) { client->SendRecoveryEmail("ann@example.org", done); }));
  std::string mail = ReadAll(outside.Path() / "mail");
  auto at = mail.find("/reset?token=");
  ASSERT_NE(at, std::string::npos) << mail;
  // 13 is the length of "/reset?token="; the 64 characters after it are taken as the token.
  std::string resetToken = mail.substr(at + 13, 64);
  secrets.push_back(resetToken);
  EXPECT_EQ(HttpPost(address, "/reset", "application/x-www-form-urlencoded",
                     "token=" + resetToken + "&password=" + renewed + "&confirm=" + renewed)
                .substr(0, 4),
            "200 ");
  Value(Await<Login>(*client,
                     [&](auto done) { client->LoginEmail("ann@example.org", renewed, done); }));

  // The search starts only after the program has ended, so no file changes while it is read.
  program.Signal(SIGTERM);
  ASSERT_TRUE(program.Wait(std::chrono::seconds(10)).has_value());
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::string content = ReadAll(entry.path());
    for (const auto& secret : secrets) {
      EXPECT_FALSE(Reveals(content, secret)) << entry.path() << " holds " << secret;
    }
  }
  EXPECT_GE(files, 2);                                   // the database and the log at least
  EXPECT_TRUE(Reveals("x" + password + "y", password));  // the search itself finds what it seeks
}

}  // namespace
