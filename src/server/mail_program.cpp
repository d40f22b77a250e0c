/*
 * Hands one message to a mail program and waits for its end within a time limit. The message goes
 * into an anonymous memory file, which becomes the child's standard input, and a polling loop then
 * collects the exit status. Each failure fills in the reason and returns false.
 */
#include "server/mail_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace Server {

namespace {

// Closes a descriptor when it goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

bool RunMailProgram(const std::filesystem::path& program, const std::string& recipient,
                    const std::string& message, double timeoutSeconds, std::string& failure) {
  // The message waits in memory, never on disk: it holds the reset link.
  Descriptor input{memfd_create("mail", MFD_CLOEXEC)};
  if (input.fd < 0) {
    failure = std::string("no memory file: ") + std::generic_category().message(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < message.size()) {
    ssize_t step = write(input.fd, message.data() + written, message.size() - written);
    // A signal may interrupt a write and a write may take only part, so the loop goes on from what
    // was written.
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) {
      failure = std::string("cannot write the message: ") + std::generic_category().message(errno);
      return false;
    }
    written += static_cast<std::size_t>(step);
  }
  // The child shares this file offset; without the rewind it would start reading at the end and
  // find no message.
  lseek(input.fd, 0, SEEK_SET);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 does not carry the close-on-exec flag, so the child keeps standard input
  // while input.fd itself closes.
  posix_spawn_file_actions_adddup2(&actions, input.fd, STDIN_FILENO);
  std::string path = program.string();
  // The "--" ends the options, so a recipient that begins with a dash is still read as an address.
  std::vector<std::string> arguments = {path, "-i", "--", recipient};
  // These pointers lead into arguments, which must stay unchanged until posix_spawn returns.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    failure = "cannot run " + path + ": " + std::generic_category().message(spawned);
    return false;
  }

  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(timeoutSeconds));
  int status = 0;
  for (;;) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) {
      failure = std::string("lost the mail program: ") + std::generic_category().message(errno);
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Waits for the killed child, so that it does not stay behind as a zombie.
      waitpid(child, &status, 0);
      failure = path + " took too long";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    failure = path + " failed";
    return false;
  }
  return true;
}

}  // namespace Server
