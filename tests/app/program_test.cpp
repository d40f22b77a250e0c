#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "child_process.h"
#include "x_display.h"
#include "xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path ProgramFile() {
  return BesideThisProgram("tallowen");
}

bool ResourcesBuilt() {
  return fs::is_directory(ProgramFile().parent_path() / ".." / "resources");
}

// The build's resources when they are there; else an empty folder, on which the program still
// opens its window (each missing resource is logged).
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tallowen-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ / "resources");
  }
  void TearDown() override { fs::remove_all(folder_); }

  ChildProcess::Setup Program(std::vector<std::string> options = {}) const {
    ChildProcess::Setup setup;
    setup.arguments = {ProgramFile().string(), "--data-dir", (folder_ / "data").string()};
    setup.arguments.insert(setup.arguments.end(), options.begin(), options.end());
    // Leaks inside the X libraries and drivers are theirs, not ours.
    setup.extra["LSAN_OPTIONS"] =
        "suppressions=" + BesideThisProgram("tests_app.lsan.supp").string() +
        ":print_suppressions=0";
    setup.extra["SDL_AUDIODRIVER"] = "dummy";
    setup.removed = {"WAYLAND_DISPLAY"};
    if (!ResourcesBuilt()) {
      setup.extra["TALLOWEN_RESOURCES"] = (folder_ / "resources").string();
    }
    setup.captureStderr = true;
    return setup;
  }

  fs::path folder_;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool IsFelt(XDisplay::Colour c) {
  return c.g > c.r + 20 && c.g >= c.b && c.g > 40;
}

// The light middle of the felt's picture, well above the dark edge that the window is cleared to:
// the picture itself was drawn.
bool IsFeltPicture(XDisplay::Colour c) {
  return IsFelt(c) && c.g > 90;
}

// Waits until the middle of the screen shows the felt: its picture when the resources are there.
bool WaitForFelt(const XDisplay& x, const XvfbServer& server, ChildProcess& program) {
  const auto shown = ResourcesBuilt() ? IsFeltPicture : IsFelt;
  for (auto deadline = std::chrono::steady_clock::now() + 60s;
       std::chrono::steady_clock::now() < deadline;) {
    if (shown(x.PixelAt(server.Width() / 2, server.Height() / 2))) return true;
    if (program.Wait(100ms)) return false;
  }
  return false;
}

TEST_F(ProgramTest, OpensOnTheFeltAndQuitsCleanlyOnSignalsAndOnClose) {
  XvfbServer server(1600, 900);
  for (const char* how : {"SIGTERM", "SIGINT", "close"}) {
    SCOPED_TRACE(how);
    ChildProcess::Setup setup = Program({"--window", "1280x720"});
    setup.extra["DISPLAY"] = server.Display();
    // One run draws in software, as on a machine without a GPU. Under the address sanitizer all do:
    // Mesa's driver is unloaded before the leak check, so its leaks could not be told from ours.
    if (std::string(how) == "close" || kSanitized) {
      setup.extra["SDL_RENDER_DRIVER"] = "software";
      setup.extra["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
    }
    ChildProcess program(setup);
    XDisplay x(server.Display());
    ASSERT_TRUE(x.Open());
    ASSERT_TRUE(WaitForFelt(x, server, program)) << program.Stderr();
    // Outside the 1280 x 720 window, centred on the screen, nothing is drawn.
    const XDisplay::Colour corner = x.PixelAt(2, 2);
    EXPECT_FALSE(IsFelt(corner)) << corner.r << " " << corner.g << " " << corner.b;

    if (std::string(how) == "close") {
      auto window = x.Find("Tallowen");
      ASSERT_TRUE(window);
      x.RequestClose(*window);
    } else {
      program.Signal(std::string(how) == "SIGTERM" ? SIGTERM : SIGINT);
    }
    const auto status = program.Wait(60s);
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n"
                                    << program.Stderr();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << program.Stderr();
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "data")) << "the data folder is made";
}

// A second copy on the same data folder is refused where a player sees it, not only on standard
// error, and ends once the message is closed; the first copy plays on.
TEST_F(ProgramTest, ASecondCopyOnTheSameDataShowsWhyItCannotStart) {
  XvfbServer server(1600, 900);
  ChildProcess::Setup setup = Program({"--window", "1280x720"});
  setup.extra["DISPLAY"] = server.Display();
  // In software, as under the address sanitizer above: no driver's leaks at the end.
  setup.extra["SDL_RENDER_DRIVER"] = "software";
  setup.extra["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
  ChildProcess first(setup);
  XDisplay x(server.Display());
  ASSERT_TRUE(x.Open());
  ASSERT_TRUE(WaitForFelt(x, server, first)) << first.Stderr();

  const auto messageOf = [&x](ChildProcess& copy) {
    std::optional<Window> message;
    for (auto deadline = std::chrono::steady_clock::now() + 60s;
         !message && std::chrono::steady_clock::now() < deadline;) {
      message = x.Find("Tallowen cannot start");
      if (!message && copy.Wait(100ms)) break;
    }
    return message;
  };
  ChildProcess second(setup);
  const std::optional<Window> message = messageOf(second);
  ASSERT_TRUE(message) << second.Stderr();
  EXPECT_FALSE(second.Wait(500ms)) << "it waits for the player";
  x.RequestClose(*message);
  const auto status = second.Wait(60s);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_NE(second.Stderr().find("tallowen: "), std::string::npos) << second.Stderr();

  // A signal ends a copy whose message is still open.
  ChildProcess third(setup);
  ASSERT_TRUE(messageOf(third)) << third.Stderr();
  third.Signal(SIGTERM);
  const auto signalled = third.Wait(60s);
  ASSERT_TRUE(signalled && WIFSIGNALED(*signalled));
  EXPECT_EQ(WTERMSIG(*signalled), SIGTERM);

  EXPECT_FALSE(first.Wait(0ms)) << first.Stderr();
  first.Signal(SIGTERM);
  const auto ended = first.Wait(60s);
  ASSERT_TRUE(ended && WIFEXITED(*ended));
  EXPECT_EQ(WEXITSTATUS(*ended), 0) << first.Stderr();
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLineAndFails) {
  // No DISPLAY at all, and one where no server listens (its TCP port, 6000 + 59536, wraps to 0).
  for (const char* display : {"", ":59536"}) {
    SCOPED_TRACE(display);
    ChildProcess::Setup setup = Program();
    if (*display == '\0') {
      setup.removed.push_back("DISPLAY");
    } else {
      setup.extra["DISPLAY"] = display;
    }
    ChildProcess program(setup);
    const auto status = program.Wait(60s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_NE(WEXITSTATUS(*status), 0);
    const std::string& said = program.Stderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("display"), std::string::npos) << said;
    EXPECT_NE(said.find(display), std::string::npos) << said;
  }
}

TEST_F(ProgramTest, ABadOptionPrintsTheUsageAndExitsWithTwo) {
  for (std::vector<std::string> options :
       {std::vector<std::string>{"--server", "ftp://example.com"},
        std::vector<std::string>{"--window", "big"}, std::vector<std::string>{"extra"}}) {
    ChildProcess program(Program(options));
    const auto status = program.Wait(60s);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2) << options[0];
    EXPECT_NE(program.Stderr().find("Usage:"), std::string::npos) << program.Stderr();
  }
}

}  // namespace
