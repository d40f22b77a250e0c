// A long seeded run of restless input over the whole program, with the program ended and started
// again on its data, the system clock moved and the room server going away and coming back. After
// every step nothing has gone below zero and every card of an open table is where the board says;
// every so often, and at the end, the player's way out leads back to the main menu.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "journeys/open_table_check.h"
#include "journeys/server_process.h"
#include "menus/main_menu_script.h"
#include "menus/menu_scenes.h"
#include "platform/base/random.h"
#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "platform/storage/temporary_folder.h"
#include "rules/enums.h"
#include "support/monkey.h"

namespace Soak {
namespace {

using namespace std::chrono_literals;
using Tallowen::GameMode;

struct Settings {
  std::uint64_t seed = 1;
  int steps = 2000;
  // The mean number of steps between the server going away or coming back; 0 keeps it up.
  int serverChurn = 0;
  bool log = false;
};

Settings settings;

// Per thousand steps.
constexpr int kRestartRate = 3;
constexpr int kRestartOnTableRate = 10;
constexpr int kRestartInPurchaseRate = 100;
constexpr int kClockJumpRate = 5;
// The server comes back sooner than it goes away.
constexpr int kServerReturnFactor = 4;

// How often the way out is taken, then a scene chosen on purpose so that every one is reached.
constexpr int kWayOutEvery = 150;
// The way out must reach the main menu within so many actions and virtual seconds.
constexpr int kWayOutActions = 40;
constexpr double kWayOutSeconds = 120;
constexpr double kWayOutPause = 1.0;

// A long run says how far it got now and then.
constexpr int kProgressEvery = 1000;

// So long away from a table, and at the main menu, the player goes somewhere on purpose.
constexpr int kStepsAwayFromATable = 60;

constexpr std::size_t kRecentEvents = 8;

constexpr std::array kModes{GameMode::Regular, GameMode::ThreePlayers, GameMode::Partnership,
                            GameMode::Persian, GameMode::DealerGambit, GameMode::Speed};

// The buttons of the way out, in the order a person looks for them: the side menu's Main menu
// and the online table's forfeit before the Close that would only shut the side menu. The daily
// bonus is left by its Continue once its free spin is taken.
constexpr std::array kWayOutButtons{
    // clang-format off
    "MainMenuButton", "Forfeit", "ForfeitButton", "Close", "CancelButton", "CancelPurchase",
    "PurchaseDone", "Continue", "ContinueButton", "Decline", "LaterButton", "NoThanksButton",
    "Ok", "Done", "Back", "Next", "TutorialBackButton", "BackButton", "SkipButton",
    "DailySpinButton"
    // clang-format on
};

bool LooksLikeADialog(const std::string& name) {
  for (std::string_view end : {"Dialog", "Alert", "Sheet", "Scene", "Notification", "Options"}) {
    if (name.ends_with(end)) return true;
  }
  return false;
}

// The whole program, started again as a launched program is: on a fresh seed each time. The
// soak's seed drives the input and the events around it.
Testing::AppDriver::Options Launched() {
  Testing::AppDriver::Options options = Journeys::JourneyTest::WholeProgram();
  options.freshSeedEachStart = true;
  return options;
}

class SoakRun : public Journeys::JourneyTest {
 protected:
  SoakRun()
      : JourneyTest(Launched()),
        random_(settings.seed ^ 0x5eed5eedULL),
        monkey_(app_, settings.seed) {}

  void Run();

 private:
  void Step();
  void CheckInvariants();
  void CheckWayOut();
  std::optional<std::string> TakeWayOut();
  // The name of the button tapped; none when there was none to tap.
  std::optional<std::string> TapWayOutButton();
  void VisitSomewhere();
  void RestartMidway();
  void JumpClock();
  void ChurnServer();
  void StartServer();
  bool InPurchase() const { return app_.Find("SandboxPurchaseSheet") != nullptr; }
  std::string WhereItIs();
  void Note(std::string event);
  void Fail(const std::string& what);
  bool Failed() const { return failed_; }
  std::string Summary(double seconds) const;

  Engine::Random random_;
  Testing::Monkey monkey_;
  Engine::TemporaryFolder serverFolder_;
  std::optional<Journeys::ServerProcess> server_;
  int serverPort_ = 0;
  int step_ = 0;
  bool failed_ = false;
  std::vector<std::string> recent_;
  std::set<std::string> scenes_;
  int restarts_ = 0;
  int clockJumps_ = 0;
  int serverStops_ = 0;
  int serverKills_ = 0;
  int wayOuts_ = 0;
  int visits_ = 0;
  int restChecks_ = 0;
  int tableSteps_ = 0;
  int awayFromATable_ = 0;
};

void SoakRun::StartServer() {
  server_.emplace(serverFolder_.Path(), serverPort_);
  serverPort_ = server_->Port();
}

void SoakRun::Run() {
  StartServer();
  app_.UseServer(server_->Url());
  StartProgram();
  UnlockEverything();
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  RestartProgram();
  const auto began = std::chrono::steady_clock::now();
  for (step_ = 0; step_ < settings.steps && !Failed(); ++step_) {
    Step();
    if (!Failed() && step_ % kWayOutEvery == kWayOutEvery - 1) {
      CheckWayOut();
      if (!Failed()) VisitSomewhere();
    } else if (!Failed() && awayFromATable_ > kStepsAwayFromATable && CarouselShown()) {
      VisitSomewhere();
    }
    if (settings.steps > kProgressEvery && step_ % kProgressEvery == kProgressEvery - 1) {
      fmt::print("soak seed {} at step {}\n", settings.seed, step_ + 1);
      std::fflush(stdout);
    }
  }
  if (!Failed()) CheckWayOut();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  fmt::print("{}\n", Summary(seconds));
  std::fflush(stdout);
  EXPECT_FALSE(Failed());
}

void SoakRun::Step() {
  const int roll = random_.Range(0, 1000);
  const int restartRate =
      InPurchase() ? kRestartInPurchaseRate : (Board() ? kRestartOnTableRate : kRestartRate);
  if (roll < restartRate) {
    RestartMidway();
  } else if (roll < restartRate + kClockJumpRate) {
    JumpClock();
  } else if (settings.serverChurn > 0 &&
             random_.Range(0, settings.serverChurn) < (server_ ? 1 : kServerReturnFactor)) {
    ChurnServer();
  } else {
    monkey_.Step();
  }
  // Now and then a move of the player's, so that games go through all their stages and end.
  if (step_ % 10 == 9 && hands_.CanMove()) hands_.PlayMove();
  // Quit by the side menu: the player starts the program again.
  if (app_.Runtime().SceneName() == MenuScenes::kQuitting) {
    Note("quit; started again");
    RestartProgram();
    ++restarts_;
  }
  scenes_.insert(app_.Runtime().SceneName());
  tableSteps_ += Board() ? 1 : 0;
  awayFromATable_ = Board() ? 0 : awayFromATable_ + 1;
  CheckInvariants();
}

void SoakRun::CheckInvariants() {
  if (Failed()) return;
  const std::array<std::pair<const char*, std::int64_t>, 3> balances{
      {{"coins", CurrencyManager::CurrentBalance()},
       {"chips", CurrencyManager::CurrentChipsBalance()},
       {"jokers", CurrencyManager::CurrentJokerBalance()}}};
  for (const auto& [name, balance] : balances) {
    if (balance < 0) return Fail(fmt::format("{} went negative: {}", name, balance));
  }
  if (auto cards = Journeys::OpenTableHoldsItsCards(app_, restChecks_); !cards) {
    Fail(cards.message());
  }
}

void SoakRun::CheckWayOut() {
  ++wayOuts_;
  if (auto stuck = TakeWayOut()) Fail(*stuck);
}

std::optional<std::string> SoakRun::TakeWayOut() {
  Note("the way out");
  const double start = app_.Clock().SteadySeconds();
  std::string tried;
  for (int action = 0; action < kWayOutActions && !Failed(); ++action) {
    if (app_.Clock().SteadySeconds() - start > kWayOutSeconds) break;
    if (app_.Runtime().SceneName() == MenuScenes::kQuitting) {
      RestartProgram();
      ++restarts_;
      continue;
    }
    if (CarouselShown()) return std::nullopt;
    const std::optional<std::string> tapped = TapWayOutButton();
    if (!tapped) app_.Press(Engine::Key::Escape);
    tried += (tried.empty() ? "" : ", ") + tapped.value_or("Escape");
    app_.Advance(kWayOutPause);
    CheckInvariants();
  }
  if (Failed() || CarouselShown()) return std::nullopt;
  return "no way back to the main menu from " + WhereItIs() + "\n  the way out tried: " + tried;
}

std::optional<std::string> SoakRun::TapWayOutButton() {
  for (const char* name : kWayOutButtons) {
    if (TapShown(name)) return name;
  }
  // The online page leads back by its single-player card.
  if (app_.Find("OnlineMenuOptions") != nullptr && TapMenuCard("SingleMenuCard")) {
    return "SingleMenuCard";
  }
  return std::nullopt;
}

void SoakRun::VisitSomewhere() {
  if (!CarouselShown()) return;
  ++visits_;
  awayFromATable_ = 0;
  const int where = random_.Range(0, 12);
  Note(fmt::format("visit {}", where));
  switch (where) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
      const GameMode mode =
          kModes[static_cast<std::size_t>(random_.Range(0, static_cast<int>(kModes.size())))];
      const auto difficulty = static_cast<Tallowen::Difficulty>(random_.Range(0, 4));
      StartGame(mode, difficulty);
      break;
    }
    case 5:
      TapAndSettle("Coins");
      if (random_.Range(0, 2) == 0) TapAndSettle(random_.Range(0, 2) ? "ChipsTab" : "JokersTab");
      break;
    case 6:
      TapAndSettle("ChallengeButton", 0.6);
      break;
    case 7:
      TapAndSettle("PlayerInfo", 0.6);
      break;
    case 8:
      TapAndSettle("ThemesButton", 0.6);
      break;
    case 9:
      // The slot machine, by its introduction the first time.
      if (TapMenuCard("GameTypeMenuCard") && !TapAndSettle("SlotMachineButton")) {
        TapMenuCard("SlotMachineMenuCard");
      }
      break;
    default: {
      // The online page, and from it a lobby: by a stake or among friends.
      if (!TapMenuCard("GameTypeMenuCard")) break;
      TapAndSettle("SlotMachineButton");
      TapShown("ContinueButton");
      const std::string card = random_.Range(0, 3) == 0 ? std::string("FriendMenuCard")
                                                        : fmt::format("Bet{}", random_.Range(0, 3));
      if (TapMenuCard(card, Testing::AppDriver::kTransitionWithAdSeconds) &&
          random_.Range(0, 2) == 0) {
        const GameMode mode = kModes[static_cast<std::size_t>(random_.Range(0, 2))];
        TapMenuCard(std::string(Tallowen::Enums::Name(mode)) + "Card", 0.5);
      }
      break;
    }
  }
  scenes_.insert(app_.Runtime().SceneName());
  CheckInvariants();
}

void SoakRun::RestartMidway() {
  Note(fmt::format("restart in {}{}", app_.Runtime().SceneName(),
                   InPurchase() ? " during a purchase" : (Board() ? " during a game" : "")));
  ++restarts_;
  RestartProgram();
}

void SoakRun::JumpClock() {
  using std::chrono::days;
  using std::chrono::hours;
  using std::chrono::minutes;
  const int kind = random_.Range(0, 10);
  std::chrono::system_clock::duration jump;
  if (kind < 4) {
    jump = minutes(random_.Range(1, 60));
  } else if (kind < 7) {
    jump = hours(random_.Range(1, 24));
  } else if (kind < 9) {
    jump = days(random_.Range(1, 10));
  } else {
    // A person setting the clock back: by minutes up to a couple of days.
    jump = -minutes(random_.Range(1, 3 * 24 * 60));
  }
  ++clockJumps_;
  Note(fmt::format("clock {:+} min", std::chrono::duration_cast<minutes>(jump).count()));
  Engine::VirtualClock& clock = app_.Clock();
  clock.SetUtcNow(clock.UtcNow() + jump);
  app_.Frame();
}

void SoakRun::ChurnServer() {
  if (!server_) {
    Note("server back");
    StartServer();
    return;
  }
  if (random_.Range(0, 3) == 0) {
    Note("server killed");
    ++serverKills_;
    server_->Kill();
  } else {
    Note("server stopped");
    ++serverStops_;
    if (!server_->Stop()) Fail("the server did not end well when asked to");
  }
  server_.reset();
  app_.Frame();
}

std::string SoakRun::WhereItIs() {
  std::string dialogs;
  std::vector<Engine::Node*> open{&app_.Runtime().SceneRoot(), &app_.Runtime().PersistentRoot()};
  while (!open.empty()) {
    Engine::Node* node = open.back();
    open.pop_back();
    if (LooksLikeADialog(node->Name()) && app_.Input().IsShown(*node)) {
      // With the dialogs it lies in, so that a stack reads as one.
      std::string path = node->Name();
      for (Engine::Node* above = node->Parent(); above; above = above->Parent()) {
        if (LooksLikeADialog(above->Name())) path.insert(0, above->Name() + "/");
      }
      dialogs += path + " ";
    }
    for (const auto& child : node->Children()) open.push_back(child.get());
  }
  // The buttons a tap could reach; those that something covers are in brackets.
  std::string buttons;
  for (Engine::Button* button : app_.Runtime().FindAll<Engine::Button>()) {
    Engine::Node& node = button->GetNode();
    if (!app_.Input().IsShown(node) || !button->IsActiveAndEnabled()) continue;
    Engine::Node* hit = app_.Runtime().HitTest(node.ScreenCenter());
    const bool onTop = hit && (hit == &node || hit->IsDescendantOf(node));
    buttons += onTop ? node.Name() + " " : "[" + node.Name() + "] ";
  }
  std::string texts;
  for (const std::string& text : app_.TextsShown()) texts += "\"" + text + "\" ";
  // What a tap in the middle of the window reaches, as the player sees what is on top.
  std::string top = "nothing";
  const Engine::Vec2 middle{static_cast<float>(app_.Width()) / 2,
                            static_cast<float>(app_.Height()) / 2};
  if (Engine::Node* hit = app_.Runtime().HitTest(middle)) {
    top = hit->Name();
    for (Engine::Node* above = hit->Parent(); above; above = above->Parent()) {
      top.insert(0, above->Name() + "/");
    }
  }
  return fmt::format("scene {} with {}on top {}, buttons {}, showing {}",
                     app_.Runtime().SceneName(),
                     dialogs.empty() ? std::string() : "open: " + dialogs, top, buttons, texts);
}

void SoakRun::Note(std::string event) {
  recent_.push_back(fmt::format("{}: {}", step_, std::move(event)));
  if (recent_.size() > kRecentEvents) recent_.erase(recent_.begin());
}

void SoakRun::Fail(const std::string& what) {
  failed_ = true;
  ADD_FAILURE() << fmt::format(
      "seed {} step {}: {}\n  recent input: {}\n  recent events: {}\n  again: tallowen-soak "
      "--seed {} --steps {} --server-churn {}",
      settings.seed, step_, what, monkey_.Recent(), fmt::join(recent_, "; "), settings.seed,
      step_ + 1, settings.serverChurn);
}

std::string SoakRun::Summary(double seconds) const {
  return fmt::format(
      "soak seed {} steps {}/{} restarts {} clock jumps {} server stops {} kills {} way outs {} "
      "visits {} table steps {} rest checks {} scenes {} in {:.1f} s: {}",
      settings.seed, step_, settings.steps, restarts_, clockJumps_, serverStops_, serverKills_,
      wayOuts_, visits_, tableSteps_, restChecks_, fmt::join(scenes_, ","), seconds,
      Failed() ? "FAILED" : "passed");
}

TEST_F(SoakRun, RestlessInputOverTheWholeProgram) {
  Run();
}

}  // namespace
}  // namespace Soak

static int Run(int argc, char** argv) {
  CLI::App options(
      "Restless seeded input over the whole program, with restarts, clock jumps and "
      "the room server coming and going");
  options.add_option("--seed", Soak::settings.seed, "The seed of the input");
  options.add_option("--steps", Soak::settings.steps, "How many inputs")
      ->check(CLI::PositiveNumber);
  options
      .add_option("--server-churn", Soak::settings.serverChurn,
                  "The mean steps between the server going away or coming back; 0 keeps it up")
      ->check(CLI::NonNegativeNumber);
  options.add_flag("--log", Soak::settings.log, "Shows the program's log");
  CLI11_PARSE(options, argc, argv);
  // A million steps of the program's log would bury the failure.
  spdlog::set_level(Soak::settings.log ? spdlog::level::info : spdlog::level::off);
  int testArgc = 1;
  ::testing::InitGoogleTest(&testArgc, argv);
  return RUN_ALL_TESTS();
}

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "tallowen-soak: " << failure.what() << '\n';
    return EXIT_FAILURE;
  }
}
