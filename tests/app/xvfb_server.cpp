/*
 * Starts Xvfb as a child process and learns its display number through a pipe, whose write end the
 * child inherits. The constructor returns once a whole line has arrived or throws; the destructor
 * asks the server to end and waits up to five seconds.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

XvfbServer::XvfbServer(int width, int height) : width_(width), height_(height) {
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  ChildProcess::Setup setup;
  setup.arguments = {
      "/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
      "-screen",       "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten",     "tcp",        "-noreset"};
  setup.passFd = fds[1];
  server_ = std::make_unique<ChildProcess>(setup);
  // With our copy of the write end closed, a server that dies gives end of file at once, instead
  // of a wait until the deadline.
  close(fds[1]);

  // The server writes its display number once it accepts connections.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fds[0], POLLIN, 0};
    // A timeout or an interrupted poll goes back to check the deadline.
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[32];
    const ssize_t count = read(fds[0], buffer, sizeof buffer);
    if (count <= 0) break;
    number.append(buffer, static_cast<std::size_t>(count));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number.substr(0, number.find('\n'));
}

XvfbServer::~XvfbServer() {
  server_->Signal(SIGTERM);
  server_->Wait(std::chrono::seconds(5));
}
