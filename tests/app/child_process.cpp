/*
 * Starts a program by fork and execve with an adjusted environment and, if asked, collects its
 * standard error through a pipe. The parent reads that pipe without blocking, from Wait and from
 * Stderr. Once the child has been reaped its status is kept, and from then on the process id is
 * neither signalled nor waited for again.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// A name in `extra` replaces the inherited entry: "A=1" with extra A set to 2 leaves just "A=2". A
// name in both `extra` and `removed` ends up set.
std::vector<std::string> Environment(const ChildProcess::Setup& setup) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    const bool dropped =
        setup.extra.contains(name) ||
        std::find(setup.removed.begin(), setup.removed.end(), name) != setup.removed.end();
    if (!dropped) result.push_back(text);
  }
  for (const auto& [name, value] : setup.extra)
    result.push_back(std::string(name).append("=").append(value));
  return result;
}

// The pointers lead into `texts`, which must stay alive and unchanged until execve. The closing
// null is what ends the list there.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::filesystem::path BesideThisProgram(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

ChildProcess::ChildProcess(const Setup& setup) {
  // Everything that allocates is done before the fork. A child forked from a threaded process may
  // find the heap locked, so it makes only plain system calls.
  std::vector<std::string> arguments = setup.arguments;
  std::vector<std::string> environment = Environment(setup);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  int pipeFds[2] = {-1, -1};
  // Close-on-exec keeps the pipe's own descriptors out of the new program; the copy that dup2
  // makes does not inherit the flag.
  if (setup.captureStderr && pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    if (setup.captureStderr) dup2(pipeFds[1], STDERR_FILENO);
    if (setup.stdoutFd >= 0) dup2(setup.stdoutFd, STDOUT_FILENO);
    if (setup.passFd >= 0) fcntl(setup.passFd, F_SETFD, 0);
    execve(argv[0], argv.data(), envp.data());
    // Reached only if execve failed. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  if (setup.captureStderr) {
    // While the parent held a write end, the pipe would never report its end.
    close(pipeFds[1]);
    stderrFd_ = pipeFds[0];
    fcntl(stderrFd_, F_SETFL, O_NONBLOCK);
  }
}

ChildProcess::~ChildProcess() {
  if (!status_) {
    kill(pid_, SIGKILL);
    int status = 0;
    // Collects the killed child so that it does not remain a zombie.
    waitpid(pid_, &status, 0);
  }
  if (stderrFd_ >= 0) close(stderrFd_);
}

void ChildProcess::Signal(int signal) const {
  // After reaping, the system may give the same id to another process.
  if (!status_) kill(pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    // Emptied on every round, since a child that fills the pipe would block on writing and never
    // end.
    Drain();
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Picks up what was written between the last read and the exit.
  Drain();
  return status_;
}

void ChildProcess::Drain() {
  if (stderrFd_ < 0) return;
  char buffer[4096];
  ssize_t count = 0;
  // Stops at end of file (0) as well as when nothing is waiting (-1 from the non-blocking read).
  while ((count = read(stderrFd_, buffer, sizeof buffer)) > 0) {
    stderr_.append(buffer, static_cast<std::size_t>(count));
  }
}

const std::string& ChildProcess::Stderr() {
  Drain();
  return stderr_;
}
