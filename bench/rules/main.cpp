// Moves a second on one core for Random seats in Regular games: the median of several samples,
// printed beside the target.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_summary.h"
#include "platform/base/random.h"
#include "rules/playout.h"
#include "rules/random_player.h"
#include "rules/rummy_board.h"

namespace {

// Each sample divides the moves of a run of seeded games by the elapsed time, which includes
// building every configuration, board and player as well as the play itself. The samples are then
// sorted and the middle one is judged. Missing the target changes the printed text and the flag
// given to the summary, but the exit status stays 0.
constexpr double kTargetMovesPerSecond = 100'000;
constexpr int kSamples = 7;
constexpr int kGamesPerSample = 100;
constexpr int kHandLimit = 50;

double MovesPerSecond(std::uint64_t firstSeed) {
  long moves = 0;
  auto started = std::chrono::steady_clock::now();
  for (int game = 0; game < kGamesPerSample; ++game) {
    std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(game);
    Engine::Random random(seed);
    auto config = std::make_shared<Tallowen::RummyConfiguration>(
        Tallowen::RummyConfiguration::Plain(Tallowen::GameMode::Regular));
    Tallowen::RummyBoard board(config, std::make_shared<Tallowen::NullBoardServices>());
    // Doubling keeps the seats' seeds apart: seed 1 gives 2 and 3, seed 2 gives 4 and 5.
    Tallowen::RandomPlayer one(seed * 2);
    Tallowen::RandomPlayer two(seed * 2 + 1);
    auto result = Tallowen::PlayGame(board, {&one, &two}, random, kHandLimit, nullptr);
    moves += result.moves;
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return static_cast<double>(moves) / seconds;
}

}  // namespace

int main() {
  std::vector<double> samples;
  samples.reserve(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    // Sample 0 plays seeds 1 to 100 and sample 1 plays 101 to 200, so the samples share no seed.
    samples.push_back(MovesPerSecond(static_cast<std::uint64_t>(i) * kGamesPerSample + 1));
  }
  std::sort(samples.begin(), samples.end());
  // Seven sorted samples put the median at index 3; an even kSamples would pick the upper of the
  // middle two.
  double median = samples[samples.size() / 2];
  std::printf("moves per second, Random seats, Regular: median %.0f (target at least %.0f)%s\n",
              median, kTargetMovesPerSecond,
              median >= kTargetMovesPerSecond ? "" : " BELOW TARGET");
  Bench::Summary("Rules: moves a second, Random seats in Regular, one core",
                 Bench::Number(median, 0, "moves/s"), "at least 100000 moves/s",
                 median >= kTargetMovesPerSecond);
  return 0;
}
