// The idle program: the window open on the backdrop, nothing changing. It should sleep between
// frames and draw nothing, so that it costs next to no processor time.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "bench_summary.h"
#include "child_process.h"
#include "xvfb_server.h"

namespace {

constexpr double kTargetPercent = 2.0;
constexpr int kSamples = 7;
constexpr auto kSample = std::chrono::seconds(1);
constexpr auto kSettle = std::chrono::seconds(3);

// Processor time of all of a process's threads, in seconds, from the scheduler's nanosecond
// counts (the tick counts of /proc/PID/stat are too coarse for a process that mostly sleeps).
double CpuSeconds(pid_t pid) {
  double nanoseconds = 0;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream file(task.path() / "schedstat");
    double running = 0;
    if (file >> running) nanoseconds += running;
  }
  return nanoseconds / 1e9;
}

}  // namespace

int main() {
  XvfbServer server(1600, 900);
  char pattern[] = "/tmp/tallowen-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path programFile = BesideThisProgram("tallowen");
  ChildProcess::Setup setup;
  setup.arguments = {programFile.string(), "--data-dir", std::string(pattern) + "/data"};
  setup.extra["DISPLAY"] = server.Display();
  setup.removed = {"WAYLAND_DISPLAY"};
  setup.captureStderr = true;
  // Without the build's resources the program still opens, on its plain felt.
  if (!std::filesystem::is_directory(programFile.parent_path() / ".." / "resources")) {
    std::filesystem::create_directories(std::string(pattern) + "/resources");
    setup.extra["TALLOWEN_RESOURCES"] = std::string(pattern) + "/resources";
  }
  ChildProcess program(setup);
  std::this_thread::sleep_for(kSettle);
  if (program.Wait(std::chrono::milliseconds(0))) {
    std::fprintf(stderr, "the program ended early:\n%s\n", program.Stderr().c_str());
    return 1;
  }

  std::vector<double> percents;
  for (int i = 0; i < kSamples; ++i) {
    const double before = CpuSeconds(program.Pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kSample);
    const double used = CpuSeconds(program.Pid()) - before;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    percents.push_back(100 * used / wall);
  }
  std::sort(percents.begin(), percents.end());
  const double median = percents[percents.size() / 2];
  std::printf(
      "idle window, processor time: median %.2f %% of a core over %d s (target < %.0f %%)\n",
      median, kSamples, kTargetPercent);
  Bench::Summary("Idle window under Xvfb, processor time", Bench::Number(median, 2, "% of a core"),
                 "under 2 %", median < kTargetPercent);

  program.Signal(SIGTERM);
  program.Wait(std::chrono::seconds(10));
  std::filesystem::remove_all(pattern);
  return median < kTargetPercent ? 0 : 1;
}
