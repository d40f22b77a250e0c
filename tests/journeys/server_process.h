#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/child_process.h"

namespace Journeys {

// A pipe whose write end a child process keeps; its lines are read with a time limit.
class LinePipe {
 public:
  LinePipe();
  ~LinePipe();
  LinePipe(const LinePipe&) = delete;
  LinePipe& operator=(const LinePipe&) = delete;

  int WriteEnd() const { return fds_[1]; }
  // Once the child holds it, so that the end of the child ends the pipe.
  void CloseWriteEnd();
  // The next whole line, waiting at most `timeout`; none when there is none yet or the pipe ended.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  bool Ended() const { return ended_ && pending_.find('\n') == std::string::npos; }

 private:
  std::optional<std::string> TakeLine();

  std::array<int, 2> fds_{-1, -1};
  std::string pending_;
  bool ended_ = false;
};

// `tallowen-server` on a loopback port: 0 picks one, another reuses the port of an earlier run.
// With a configuration file it serves that file's remote settings.
class ServerProcess {
 public:
  ServerProcess(const std::filesystem::path& data, int port = 0,
                const std::optional<std::filesystem::path>& config = std::nullopt);
  std::string Url() const { return "http://" + address_; }
  int Port() const { return std::stoi(address_.substr(address_.rfind(':') + 1)); }
  void Kill();
  // Stops the server where it stands (SIGSTOP): its connections stay open and nothing is answered.
  void Pause();
  // Asks the server to end, as a system shutting down does; true when it ended in time, well.
  bool Stop();

 private:
  LinePipe output_;
  std::unique_ptr<ChildProcess> process_;
  std::string address_;
};

}  // namespace Journeys
