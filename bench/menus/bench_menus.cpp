// The menus under a virtual display at 1280 x 720, against a bare SDL window started the same
// way in the same run: how much later a later start shows the main menu, how much more memory
// the main menu and a full table hold, and the processor time of the idle main menu. The full
// table is a Regular game well into a hand, melds on the table, that the table's benchmark
// writes into a data folder and the program resumes from the main menu's card.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_summary.h"
#include "child_process.h"
#include "xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kStarts = 5;
constexpr double kStartTargetMs = 150;
constexpr double kIdleTargetPercent = 2;
constexpr double kTableMemoryTargetMiB = 60;
constexpr auto kTimeout = std::chrono::seconds(30);
constexpr auto kSettle = std::chrono::seconds(4);
constexpr int kIdleSamples = 7;
constexpr const char* kBareFlag = "--bare-window";
constexpr const char* kBareShown = "bare window shown";
constexpr const char* kMenuShown = "MainMenuScript: main menu shown";
constexpr const char* kTableShown = "TableView: loading a game in stage";
constexpr const char* kSavedTable = "saved table: ";
constexpr const char* kSavedCard = "saved table's card at ";
// The Skip button of the welcome, in window pixels at 1280 x 720.
constexpr int kSkipX = 947;
constexpr int kSkipY = 477;

volatile std::sig_atomic_t stopBare = 0;

// The baseline: an SDL window with a renderer that has drawn one frame, then waits.
int RunBareWindow() {
  std::signal(SIGTERM, [](int) { stopBare = 1; });
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kWidth, kHeight, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) return 1;
  SDL_SetRenderDrawColor(renderer, 0x0a, 0x35, 0x2e, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::fprintf(stderr, "%s\n", kBareShown);
  SDL_Event event;
  while (stopBare == 0) {
    if (SDL_WaitEventTimeout(&event, 100) && event.type == SDL_QUIT) break;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

double ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kib = 0;
      status >> kib;
      return kib / 1024;
    }
    status.ignore(1024, '\n');
  }
  return 0;
}

// Processor time of all of a process's threads, in seconds.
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Launch {
  std::unique_ptr<ChildProcess> process;
  double shownMs = 0;
};

// The program on a data folder, in a window of the virtual display's size.
ChildProcess::Setup GameOn(ChildProcess::Setup setup, const std::string& dataFolder) {
  setup.arguments = {BesideThisProgram("tallowen").string(), "--data-dir", dataFolder, "--window",
                     std::to_string(kWidth) + "x" + std::to_string(kHeight)};
  return setup;
}

// Starts a program and waits for its line on standard error; none when it never comes.
std::optional<Launch> LaunchAndWait(const ChildProcess::Setup& setup, const char* line) {
  const auto start = Clock::now();
  Launch launch{std::make_unique<ChildProcess>(setup)};
  while (Clock::now() - start < kTimeout) {
    if (launch.process->Stderr().find(line) != std::string::npos) {
      launch.shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      return launch;
    }
    if (launch.process->Wait(std::chrono::milliseconds(1))) break;
  }
  std::fprintf(stderr, "never saw \"%s\":\n%s\n", line, launch.process->Stderr().c_str());
  return std::nullopt;
}

bool WaitForLine(Launch& launch, const char* line) {
  const auto start = Clock::now();
  while (Clock::now() - start < kTimeout) {
    if (launch.process->Stderr().find(line) != std::string::npos) return true;
    if (launch.process->Wait(std::chrono::milliseconds(1))) break;
  }
  std::fprintf(stderr, "never saw \"%s\":\n%s\n", line, launch.process->Stderr().c_str());
  return false;
}

void Stop(Launch& launch) {
  launch.process->Signal(SIGTERM);
  launch.process->Wait(std::chrono::seconds(10));
}

void Click(const XvfbServer& server, int x, int y) {
  ChildProcess::Setup setup;
  setup.arguments = {"/usr/bin/xdotool", "mousemove", std::to_string(x),
                     std::to_string(y),  "click",     "1"};
  setup.extra = {{"DISPLAY", server.Display()}};
  setup.captureStderr = true;
  ChildProcess click(setup);
  const std::optional<int> status = click.Wait(std::chrono::seconds(10));
  if (!status || *status != 0) std::fprintf(stderr, "could not click at %d %d\n", x, y);
}

// The rest of the line that starts with `key` in `text`, or none.
std::optional<std::string> LineAfter(const std::string& text, const std::string& key) {
  const auto at = text.find(key);
  if (at == std::string::npos) return std::nullopt;
  const auto from = at + key.size();
  return text.substr(from, text.find('\n', from) - from);
}

struct FullTable {
  std::string position;
  double residentMiB = 0;
};

// Writes the full table into `folder`, starts the program on it, taps the game's card on the main
// menu and measures the resumed table once it has settled.
std::optional<FullTable> MeasureFullTable(const XvfbServer& server, const ChildProcess::Setup& game,
                                          const std::string& folder) {
  ChildProcess::Setup writer;
  writer.arguments = {BesideThisProgram("bench_table").string(), "--save-table", folder};
  writer.captureStderr = true;
  ChildProcess written(writer);
  const std::optional<int> status = written.Wait(std::chrono::seconds(60));
  const std::optional<std::string> position = LineAfter(written.Stderr(), kSavedTable);
  const std::optional<std::string> card = LineAfter(written.Stderr(), kSavedCard);
  int x = 0, y = 0;
  std::istringstream point(card.value_or(""));
  if (!status || *status != 0 || !position || !(point >> x >> y)) {
    std::fprintf(stderr, "the full table was not written:\n%s\n", written.Stderr().c_str());
    return std::nullopt;
  }
  std::optional<Launch> table = LaunchAndWait(game, kMenuShown);
  if (!table) return std::nullopt;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  Click(server, x, y);
  if (!WaitForLine(*table, kTableShown)) return std::nullopt;
  std::this_thread::sleep_for(kSettle);
  FullTable measured{*position, ResidentMiB(table->process->Pid())};
  Stop(*table);
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kBareFlag) == 0) return RunBareWindow();

  XvfbServer server(kWidth, kHeight);
  char pattern[] = "/tmp/tallowen-bench-menus-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;

  ChildProcess::Setup bare;
  bare.arguments = {BesideThisProgram("bench_menus").string(), kBareFlag};
  bare.extra["DISPLAY"] = server.Display();
  bare.removed = {"WAYLAND_DISPLAY"};
  bare.captureStderr = true;

  const ChildProcess::Setup game = GameOn(bare, folder + "/data");

  // The first start makes the data folder and leaves the welcome for the menu.
  {
    std::optional<Launch> first = LaunchAndWait(game, kMenuShown);
    if (!first) return 1;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Click(server, kSkipX, kSkipY);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Stop(*first);
  }

  std::vector<double> bareMs, gameMs;
  double bareMiB = 0, menuMiB = 0;
  std::optional<Launch> idle;
  for (int i = 0; i < kStarts; ++i) {
    std::optional<Launch> baseline = LaunchAndWait(bare, kBareShown);
    if (!baseline) return 1;
    bareMs.push_back(baseline->shownMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    bareMiB = ResidentMiB(baseline->process->Pid());
    Stop(*baseline);

    std::optional<Launch> later = LaunchAndWait(game, kMenuShown);
    if (!later) return 1;
    gameMs.push_back(later->shownMs);
    if (i + 1 < kStarts) {
      Stop(*later);
    } else {
      idle = std::move(later);
    }
  }

  std::this_thread::sleep_for(kSettle);
  menuMiB = ResidentMiB(idle->process->Pid());
  std::vector<double> percents;
  for (int i = 0; i < kIdleSamples; ++i) {
    const double before = CpuSeconds(idle->process->Pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double used = CpuSeconds(idle->process->Pid()) - before;
    percents.push_back(100 * used / std::chrono::duration<double>(Clock::now() - start).count());
  }
  Stop(*idle);
  const std::optional<FullTable> table =
      MeasureFullTable(server, GameOn(bare, folder + "/table"), folder + "/table");
  std::filesystem::remove_all(folder);

  const double startMore = Median(gameMs) - Median(bareMs);
  const double idlePercent = Median(percents);
  std::printf(
      "later start to the main menu: median %.0f ms, %.0f ms after a bare window "
      "(target < %.0f ms more)\n",
      Median(gameMs), startMore, kStartTargetMs);
  std::printf("idle main menu, processor time: median %.2f %% of a core (target < %.0f %%)\n",
              idlePercent, kIdleTargetPercent);
  std::printf("main menu, resident memory: %.1f MiB, %.1f MiB above a bare window of %.1f MiB\n",
              menuMiB, menuMiB - bareMiB, bareMiB);
  if (table) {
    std::printf(
        "full table (%s), resident memory: %.1f MiB, %.1f MiB above a bare window "
        "(target at most %.0f MiB more)\n",
        table->position.c_str(), table->residentMiB, table->residentMiB - bareMiB,
        kTableMemoryTargetMiB);
  } else {
    std::printf("full table, resident memory: not measured (target at most %.0f MiB more)\n",
                kTableMemoryTargetMiB);
  }
  const bool tableFits = table && table->residentMiB - bareMiB <= kTableMemoryTargetMiB;
  Bench::Summary("Menus: a later start to the main menu, beyond a bare window",
                 Bench::Number(startMore, 0, "ms"), "under 150 ms", startMore < kStartTargetMs);
  Bench::Summary("Menus: a full table's memory, beyond a bare window",
                 table ? Bench::Number(table->residentMiB - bareMiB, 1, "MiB") : "not measured",
                 "at most 60 MiB", tableFits);
  Bench::Summary("Menus: the idle main menu, processor time",
                 Bench::Number(idlePercent, 2, "% of a core"), "under 2 %",
                 idlePercent < kIdleTargetPercent);
  return startMore < kStartTargetMs && idlePercent < kIdleTargetPercent && tableFits ? 0 : 1;
}
