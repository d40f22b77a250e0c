#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A file in the folder of the running program: the tallowen program and the files that the build
// puts beside the tests. Found at run time, so that no path of the checkout is compiled in and a
// clone in another folder still hits the compiler cache.
std::filesystem::path BesideThisProgram(const std::string& name);

// A program started by a test or a benchmark, ended (SIGKILL) if still running when destroyed.
class ChildProcess {
 public:
  struct Setup {
    std::vector<std::string> arguments;        // the program first
    std::map<std::string, std::string> extra;  // added to (or replacing) the environment
    std::vector<std::string> removed;          // taken out of the environment
    bool captureStderr = false;
    int passFd = -1;    // kept open in the child under the same number
    int stdoutFd = -1;  // the child's standard output, when given
  };

  explicit ChildProcess(const Setup& setup);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  void Signal(int signal) const;
  // The wait status once the program ends within `timeout`; none if it is still running.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  // What the program wrote on standard error so far (with captureStderr).
  const std::string& Stderr();

 private:
  void Drain();

  pid_t pid_ = -1;
  int stderrFd_ = -1;
  std::string stderr_;
  std::optional<int> status_;
};
