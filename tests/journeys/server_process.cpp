/*
 * Starts the server program as a child and learns its address from the first line it prints. The
 * child writes into a pipe, and the parent reads whole lines from it against a deadline. The
 * constructor returns only once the address is known and throws otherwise; after that the server
 * is steered by signals alone.
 */
#include "journeys/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace Journeys {

using namespace std::chrono_literals;

LinePipe::LinePipe() {
  if (pipe2(fds_.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe");
}

LinePipe::~LinePipe() {
  for (int fd : fds_) {
    if (fd >= 0) close(fd);
  }
}

void LinePipe::CloseWriteEnd() {
  close(fds_[1]);
  fds_[1] = -1;
}

// Bytes gather in pending_ until a newline comes, so lines buffered before the pipe ended are
// still handed out first.
std::optional<std::string> LinePipe::ReadLine(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto line = TakeLine()) return line;
    if (ended_) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() < 0) return std::nullopt;
    pollfd wait{fds_[0], POLLIN, 0};
    // A timeout or failed poll goes round again, where the deadline decides.
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    std::array<char, 65536> buffer{};
    const ssize_t count = read(fds_[0], buffer.data(), buffer.size());
    if (count <= 0) {
      ended_ = true;
    } else {
      pending_.append(buffer.data(), static_cast<std::size_t>(count));
    }
  }
}

std::optional<std::string> LinePipe::TakeLine() {
  const std::size_t end = pending_.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = pending_.substr(0, end);
  // From "a\nbc" this returns "a" and keeps "bc" for the next read.
  pending_.erase(0, end + 1);
  return line;
}

ServerProcess::ServerProcess(const std::filesystem::path& data, int port,
                             const std::optional<std::filesystem::path>& config) {
  ChildProcess::Setup setup;
  setup.arguments = {BesideThisProgram("tallowen-server").string(), "--listen",
                     "127.0.0.1:" + std::to_string(port), "--data-dir", data.string()};
  if (config) {
    setup.arguments.push_back("--config");
    setup.arguments.push_back(config->string());
  }
  setup.stdoutFd = output_.WriteEnd();
  process_ = std::make_unique<ChildProcess>(setup);
  // While the parent held this end, a server dying early would never end the pipe, and the read
  // would wait its full 20 seconds.
  output_.CloseWriteEnd();
  const std::optional<std::string> line = output_.ReadLine(20s);
  const std::string prefix = "Listening on ";
  if (!line || !line->starts_with(prefix)) throw std::runtime_error("the server did not start");
  address_ = line->substr(prefix.size());
}

bool ServerProcess::Stop() {
  process_->Signal(SIGTERM);
  const std::optional<int> status = process_->Wait(10s);
  // Death by a signal fails WIFEXITED, so it counts as false.
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

void ServerProcess::Kill() {
  process_->Signal(SIGKILL);
  process_->Wait(10s);
}

// SIGKILL still ends a stopped process, but SIGTERM stays pending until it continues.
void ServerProcess::Pause() {
  process_->Signal(SIGSTOP);
}

}  // namespace Journeys
