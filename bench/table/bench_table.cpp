// The table's frames over a whole Expert game of four seats, without a window: the time of every
// frame outside drawing (input, the controller, the view's animations, the computer's thinking
// and the saves), the local seat played by taps and drags. Prints the median, the 99th
// percentile and the longest frame beside the targets, and the longest frames with what the
// table was doing then.
//
// With --save-table FOLDER it writes instead a data folder holding a Regular game well into a
// hand, melds on the table and the local seat to draw, for the menus' benchmark; it prints where
// the main menu shows that game's card at the size given.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_summary.h"
#include "frame_probe.h"
#include "platform/scene/driver.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "table/scene/game_scene_script.h"
#include "table/scene/game_scenes.h"
#include "table/view/table_view.h"
#include "table_player.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tallowen::Difficulty;
using Tallowen::GameMode;
using Tallowen::GameStage;

constexpr GameMode kMode = GameMode::Partnership;
constexpr Difficulty kDifficulty = Difficulty::Expert;
constexpr const char* kScene = GameScenes::kPartnership;
constexpr double kPercentileTargetMs = 4;
constexpr double kLongestTargetMs = 16;
constexpr int kWorstShown = 5;
// A whole game takes a few thousand steps and some seconds; a game that runs past these has hung.
constexpr int kStepLimit = 200000;
constexpr auto kTimeLimit = std::chrono::minutes(4);
// The game-over screen's entrance, with its experience and level-up.
constexpr double kGameOverSeconds = 3;
// A position well into a hand.
constexpr std::size_t kFullTableMelds = 3;

// What the table was doing when a frame began.
struct FrameState {
  std::optional<GameStage> stage;  // none before the board exists
  Tallowen::PlayerId seat = Tallowen::PlayerId::None;
  bool computing = false;
  bool moving = false;
  bool animating = false;
};

struct Frame {
  Bench::FrameWork work;
  FrameState state;
};

FrameState StateOf(const Bench::TablePlayer& player) {
  FrameState state;
  GameSceneScript* script = player.Script();
  if (!script || !script->Board()) return state;
  state.stage = script->Board()->Stage();
  state.seat = script->Board()->CurrentPlayer();
  state.computing = script->IsComputing();
  state.moving = script->MoveInProgress();
  const TableView* view = player.View();
  state.animating = view && view->IsAnimating();
  return state;
}

std::string Describe(const Frame& frame) {
  const Bench::FrameWork& w = frame.work;
  std::string doing;
  if (frame.state.computing) doing += ", the computer thinking";
  if (frame.state.moving) doing += ", a move under way";
  if (frame.state.animating) doing += ", the view animating";
  return fmt::format(
      "{:.2f} ms (input {:.2f}, update {:.2f}, end of frame {:.2f}, saves {:.2f}) "
      "in {}, seat {} to play{}",
      w.Total(), w.input, w.update, w.end, w.save,
      frame.state.stage ? Tallowen::Enums::Name(*frame.state.stage) : "no board yet",
      Tallowen::Enums::Name(frame.state.seat), doing);
}

double Percentile(const std::vector<double>& sorted, double fraction) {
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

int MeasureGame(std::uint64_t seed) {
  Bench::TablePlayer player({.width = 1280, .height = 720, .seed = seed, .dataFolder = {}});
  if (!player.PrepareProfile()) {
    std::fprintf(stderr, "bench_table: the main menu did not come\n");
    return 1;
  }
  std::vector<Frame> frames;
  bool recording = false;
  FrameState next;
  Testing::AppDriver& app = player.App();
  Bench::FrameProbe probe(
      app.Input(), [&app] { app.App().EndFrame(); },
      [&](const Bench::FrameWork& work) {
        // From the frame that builds the table on.
        if (app.Runtime().SceneName() == kScene) recording = true;
        if (recording) frames.push_back({work, next});
      },
      [&] { next = StateOf(player); });

  const auto started = Clock::now();
  if (!player.StartGame(kMode, kDifficulty)) {
    std::fprintf(stderr, "bench_table: the table did not open\n");
    return 1;
  }
  int steps = 0;
  while (!player.AtGameOver()) {
    if (++steps > kStepLimit || Clock::now() - started > kTimeLimit) {
      std::fprintf(stderr, "bench_table: the game did not end within %d steps or %d s: %s\n",
                   kStepLimit, static_cast<int>(std::chrono::seconds(kTimeLimit).count()),
                   player.Board() ? Bench::DescribeBoard(*player.Board()).c_str() : "no board");
      return 1;
    }
    if (!player.Step()) {
      std::fprintf(stderr, "bench_table: the local seat could not move: %s\n",
                   player.Hands().LastTry().c_str());
      return 1;
    }
  }
  const std::size_t hands = player.Board()->GetScoreCard().HandScores().size();
  app.Advance(kGameOverSeconds);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

  std::vector<double> totals;
  std::vector<double> unsaved;
  for (const Frame& frame : frames) {
    totals.push_back(frame.work.Total());
    unsaved.push_back(frame.work.Total() - frame.work.save);
  }
  std::sort(totals.begin(), totals.end());
  std::sort(unsaved.begin(), unsaved.end());
  const double median = Percentile(totals, 0.5);
  const double p99 = Percentile(totals, 0.99);
  const double longest = totals.back();
  const bool pass = p99 <= kPercentileTargetMs && longest <= kLongestTargetMs;
  std::printf(
      "table frames outside drawing, %s at %s with four seats, seed %llu, the local seat by taps "
      "and drags: %zu frames over %zu hands (%d moves of the local seat, %d of them the plain "
      "stand-in; %.1f s)\n",
      std::string(Tallowen::Enums::Name(kMode)).c_str(),
      std::string(Tallowen::Enums::Name(kDifficulty)).c_str(),
      static_cast<unsigned long long>(seed), frames.size(), hands, player.Hands().Moves(),
      player.Hands().Fallbacks(), seconds);
  std::printf(
      "  median %.3f ms, 99th percentile %.3f ms, longest %.2f ms (targets: 99 %% of frames at "
      "most %.0f ms, none more than %.0f ms): %s\n",
      median, p99, longest, kPercentileTargetMs, kLongestTargetMs, pass ? "pass" : "FAIL");
  Bench::Summary("Table: frames outside drawing, 99th percentile, a whole Expert game of four",
                 Bench::Number(p99, 2, "ms") + " (median " + Bench::Number(median, 3, "ms") + ")",
                 "at most 4 ms", p99 <= kPercentileTargetMs);
  Bench::Summary("Table: the longest frame of that game", Bench::Number(longest, 2, "ms"),
                 "at most 16 ms", longest <= kLongestTargetMs);
  // The saves wait for the disk, whose delays come from whatever else uses it.
  std::printf(
      "  the same frames without their saves: median %.3f ms, 99th percentile %.3f ms, "
      "longest %.2f ms\n",
      Percentile(unsaved, 0.5), Percentile(unsaved, 0.99), unsaved.back());
  std::vector<const Frame*> worst;
  worst.reserve(frames.size());
  for (const Frame& frame : frames) worst.push_back(&frame);
  const auto shown = std::min<std::size_t>(kWorstShown, worst.size());
  std::partial_sort(
      worst.begin(), worst.begin() + static_cast<std::ptrdiff_t>(shown), worst.end(),
      [](const Frame* a, const Frame* b) { return a->work.Total() > b->work.Total(); });
  // What the slowest hundredth of the frames spent its time on.
  Bench::FrameWork slowest;
  std::size_t slow = 0;
  for (const Frame& frame : frames) {
    if (frame.work.Total() < p99) continue;
    slowest.input += frame.work.input;
    slowest.update += frame.work.update;
    slowest.end += frame.work.end;
    slowest.save += frame.work.save;
    ++slow;
  }
  const auto mean = [slow](double sum) { return sum / static_cast<double>(slow); };
  std::printf(
      "  the %zu frames from the 99th percentile up, on average: input %.2f ms, update %.2f ms, "
      "end of frame %.2f ms, saves %.2f ms\n",
      slow, mean(slowest.input), mean(slowest.update), mean(slowest.end), mean(slowest.save));
  std::printf("  the longest frames:\n");
  for (std::size_t i = 0; i < shown; ++i) std::printf("    %s\n", Describe(*worst[i]).c_str());
  return pass ? 0 : 1;
}

// Plays a Regular game on the folder until the local seat is to draw with melds on the table,
// then starts the program again and prints where the main menu shows the game's card.
int SaveFullTable(const std::string& folder, std::uint64_t seed) {
  std::filesystem::create_directories(folder);
  Bench::TablePlayer player({.width = 1280, .height = 720, .seed = seed, .dataFolder = folder});
  if (!player.PrepareProfile() || !player.StartGame(GameMode::Regular, Difficulty::Medium)) {
    std::fprintf(stderr, "bench_table: the table did not open\n");
    return 1;
  }
  auto full = [&player] {
    const Tallowen::RummyBoard* board = player.Board();
    return board && board->Melds().size() >= kFullTableMelds && board->Stage() == GameStage::Draw &&
           player.LocalTurnIdle();
  };
  for (int step = 0; !full(); ++step) {
    if (step > kStepLimit || player.AtGameOver() || !player.Step()) {
      std::fprintf(stderr, "bench_table: no full table came\n");
      return 1;
    }
  }
  const std::string board = Bench::DescribeBoard(*player.Board());
  // The program that resumes this folder starts today. What today brings to the main menu once
  // (the special offer's page) is seen and closed here, so that the program finds the menu as the
  // last start left it.
  player.App().Clock().SetUtcNow(std::chrono::system_clock::now());
  if (!player.Restart() || !player.CloseMenuDialogs() || !player.Restart()) return 1;
  const std::string card = std::string(Tallowen::Enums::Name(GameMode::Regular)) + "Card";
  Engine::Node* node = player.App().Find(card);
  Engine::Node* hit = node ? player.App().Runtime().HitTest(node->ScreenCenter()) : nullptr;
  if (!hit || (hit != node && !hit->IsDescendantOf(*node))) {
    std::fprintf(stderr, "bench_table: the main menu shows no %s\n", card.c_str());
    return 1;
  }
  const Engine::Vec2 at = node->ScreenCenter();
  std::fprintf(stderr, "saved table: %s\n", board.c_str());
  std::fprintf(stderr, "saved table's card at %d %d\n", static_cast<int>(at.x),
               static_cast<int>(at.y));
  return 0;
}

int Run(int argc, char** argv) {
  CLI::App cli("The table's frame benchmark");
  std::uint64_t seed = 1;
  std::string saveFolder;
  cli.add_option("--seed", seed, "Seed of the game and of the local seat's choices");
  cli.add_option("--save-table", saveFolder,
                 "Write a data folder with a Regular game well into a hand instead");
  CLI11_PARSE(cli, argc, argv);
  return saveFolder.empty() ? MeasureGame(seed) : SaveFullTable(saveFolder, seed);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_table failed: %s\n", failure.what());
    return 1;
  }
}
