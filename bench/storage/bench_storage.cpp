// Encoding and committing the local data of one frame: the settings map and the application-state
// map written as typed JSON into the preference store and committed as one transaction.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "ai/counting_board_services.h"
#include "bench_summary.h"
#include "core/known_cards_records.h"
#include "core/saved_game_codec.h"
#include "core/typed_json.h"
#include "platform/base/random.h"
#include "platform/storage/preference_store.h"
#include "rules/playout.h"
#include "rules/random_player.h"
#include "rules/rummy_board.h"

namespace {

// Each benchmark builds its maps or board before the timed loop, so only encoding, decoding,
// compression and store work inside the loop is measured. The library repeats each one and hands
// the aggregates to TargetReporter, which keeps the medians by function name. After the last
// benchmark, Summarise holds two of those medians against this limit, and its answer becomes the
// exit status. The reporter therefore relies on the benchmarks' names and on their shared time
// unit.
constexpr double kFrameTargetMs = 2.0;

const char* const kModes[] = {"",         "ThreePlayers.", "Partnership.",
                              "Persian.", "DealerGambit.", "Speed."};
const char* const kTypes[] = {"GameCount", "Victory",  "Loss",     "HandsCount",
                              "HandsWon",  "BestHand", "HighScore"};
const char* const kDifficulties[] = {".Easy", ".Medium", ".Hard", ""};

// A settings map as a long-played profile holds it: balances, offers, prompts, dates, flags.
Tallowen::ValueMap LargeSettings() {
  // The values mix whole numbers, booleans and text, and a nested map follows below, so the
  // encoder meets several types in one object.
  Tallowen::ValueMap settings{{"coinBalance", 125400}, {"chipsBalance", 98200},
                              {"jokerBalance", 12},    {"currencyUnlocked", true},
                              {"jokerUnlocked", true}, {"Welcome.FacebokConnect", "1"}};
  for (int i = 0; i < 60; ++i) {
    settings.emplace("Owner" + std::to_string(i) + ".Value", "638412345678901234");
  }
  Tallowen::ValueMap flags;
  for (int i = 0; i < 40; ++i) flags.emplace("Screen" + std::to_string(i) + ".DisplayedFTUE", true);
  settings.emplace("flags", std::move(flags));
  return settings;
}

// An application-state map with every statistic recorded and a backlog of pending changes.
Tallowen::ValueMap LargeAppState() {
  Tallowen::ValueMap statistics{{"StatisticType.Experience", "482300"}};
  Tallowen::WholeNumberMap pending;
  // The loops make 6 x 7 x 4 = 168 combinations, such as "Speed.StatisticType.Victory.Hard". Each
  // name goes into both maps, as text in statistics and as a whole number in pending.
  for (const char* mode : kModes) {
    for (const char* type : kTypes) {
      for (const char* difficulty : kDifficulties) {
        std::string name = std::string(mode) + "StatisticType." + type + difficulty;
        statistics.emplace(name, "1234");
        pending.emplace(name, 3);
      }
    }
  }
  Tallowen::ValueMap unlocks;
  for (int i = 0; i < 24; ++i) unlocks.emplace("Theme" + std::to_string(i), true);
  Tallowen::TextList pendingUnlocks;
  for (int i = 0; i < 12; ++i) pendingUnlocks.push_back("Theme" + std::to_string(i));
  Tallowen::ValueMap playfab{{"Statistics", pending},
                             {"Currencies", Tallowen::WholeNumberMap{{"CO", 500}, {"CH", -200}}},
                             {"Unlocks", pendingUnlocks},
                             {"Reset", Tallowen::WholeNumberMap{{"StatisticType.BestHand", 400}}},
                             {"StatisticsVersion", "17"}};
  return Tallowen::ValueMap{{"statistics", statistics}, {"unlocks", unlocks}, {"playfab", playfab}};
}

// A four-seat board in the middle of its second hand, with melds on the table.
Tallowen::RummyBoard MidGameBoard() {
  using namespace Tallowen;
  auto config =
      std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(GameMode::Partnership));
  RummyBoard board(config, std::make_shared<CountingBoardServices>());
  // The fixed seed here and the seat numbers used as player seeds are meant to give each run the
  // same position, so that timings and sizes can be compared.
  Engine::Random random(7);
  std::vector<std::unique_ptr<RandomPlayer>> players;
  std::vector<SeatPlayer*> seats;
  for (int i = 0; i < board.PlayerCount(); ++i) {
    players.push_back(std::make_unique<RandomPlayer>(static_cast<std::uint64_t>(i)));
    seats.push_back(players.back().get());
  }
  // The limit of 1 ends play after the first hand; the loop below then drives the board by hand.
  PlayGame(board, seats, random, 1, nullptr);
  // Part of the next hand: a few turns after the deal.
  RummyBoard copy = std::move(board);
  // A turn here is a single action, not a player's whole turn: dealing and passing the upturned
  // card use up one of the twelve each. The loop stops early if the hand ends, so the default case
  // below never sees HandOver.
  for (int turn = 0; turn < 12 && copy.Stage() != GameStage::HandOver; ++turn) {
    switch (copy.Stage()) {
      case GameStage::Deal:
        copy.StartNewHand(random);
        break;
      case GameStage::UpTurn:
        copy.DiscardUpturnCard();
        break;
      // The braces give move a scope of its own; without them the jump to default would cross its
      // initialisation, which does not compile.
      case GameStage::Draw: {
        Move move = seats[static_cast<size_t>(SeatIndex(copy.CurrentPlayer()))]->ChooseDraw(copy);
        copy.ApplyMove(move);
        break;
      }
      // Covers every stage other than those named above and the HandOver that ends the loop.
      default: {
        Move move =
            seats[static_cast<size_t>(SeatIndex(copy.CurrentPlayer()))]->ChooseMeldStageMove(copy);
        copy.ApplyMove(move);
        break;
      }
    }
  }
  return copy;
}

// A temporary directory that lives as long as the object. Declare it before the store that writes
// in it: locals are destroyed in reverse order, so the store goes first and the directory is
// removed after it.
class Folder {
 public:
  Folder() {
    // mkdtemp overwrites the six X characters in place with a unique ending, so it needs a
    // writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void EncodeAndCommitFrame(benchmark::State& state) {
  Folder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.db");
  Tallowen::ValueMap settings = LargeSettings();
  Tallowen::ValueMap appState = LargeAppState();
  std::int64_t coins = 0;
  for (auto _ : state) {
    // The first pass replaces 125400 with 1 and later ones count up, so the settings text differs
    // on every commit. emplace would leave the existing entry unchanged.
    settings.insert_or_assign("coinBalance", ++coins);
    store.SetString("localSettings", Tallowen::ObjectToJson(settings));
    store.SetString("localAppState", Tallowen::ObjectToJson(appState));
    store.CommitFrame();
  }
}

// Times encoding, compression and commit together; the board itself does not change between
// iterations.
void SaveBoardAndCommit(benchmark::State& state) {
  Folder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.db");
  Tallowen::RummyBoard board = MidGameBoard();
  Tallowen::KnownCardsRecords counter;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::optional<std::string> json = Tallowen::BoardToJson(&board, &counter);
    if (!json) {
      // SkipWithError does not leave the loop by itself, so the return is needed.
      state.SkipWithError("the board could not be saved");
      return;
    }
    const std::string zipped = Tallowen::Zip(*json);
    bytes = zipped.size();
    store.SetString("localSavedGame", zipped);
    store.CommitFrame();
  }
  // The compressed size from the last iteration, not the length of the JSON.
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Encoding and compression happen once, before the loop, so only unzipping and decoding are timed.
void ReadBoard(benchmark::State& state) {
  Tallowen::RummyBoard board = MidGameBoard();
  Tallowen::KnownCardsRecords counter;
  const std::optional<std::string> json = Tallowen::BoardToJson(&board, &counter);
  if (!json) {
    state.SkipWithError("the board could not be saved");
    return;
  }
  const std::string saved = Tallowen::Zip(*json);
  for (auto _ : state) {
    const std::optional<std::string> text = Tallowen::UnZip(saved);
    if (!text) {
      state.SkipWithError("the saved board could not be read");
      return;
    }
    benchmark::DoNotOptimize(Tallowen::BoardFromJson(*text, nullptr, &counter));
  }
}

// The same two maps as EncodeAndCommitFrame but without the store, which helps tell encoding cost
// from commit cost.
void EncodeOnly(benchmark::State& state) {
  Tallowen::ValueMap settings = LargeSettings();
  Tallowen::ValueMap appState = LargeAppState();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Tallowen::ObjectToJson(settings));
    benchmark::DoNotOptimize(Tallowen::ObjectToJson(appState));
  }
  // Encodes both maps once more, after timing has ended, to report their joint length.
  state.counters["bytes"] = static_cast<double>(Tallowen::ObjectToJson(settings).size() +
                                                Tallowen::ObjectToJson(appState).size());
}

void ReadBack(benchmark::State& state) {
  std::string text = Tallowen::ObjectToJson(LargeAppState());
  for (auto _ : state) {
    benchmark::DoNotOptimize(Tallowen::ObjectFromJson<Tallowen::ValueMap>(text));
  }
}

// Repetitions are what make the library compute a median, which TargetReporter depends on. The
// millisecond unit matters too, because the medians are compared with a limit in milliseconds.
BENCHMARK(EncodeAndCommitFrame)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SaveBoardAndCommit)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBoard)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeOnly)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBack)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Prints the median of each benchmark, and its target where it has one.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  // Without colour, so that the summary lines that follow read cleanly in a log.
  TargetReporter() : ConsoleReporter(OO_Tabular) {}

  // Called as results arrive. The base class prints its table first, then the median rows are kept
  // under the bare function name, without the repetition suffix of the full name, so that
  // Summarise can match it. GetAdjustedRealTime returns the time in the unit set at registration.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name == "median")
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  // Returns false if either benchmark with a target is over the limit: medians of 1.5 and 2.3 ms
  // give false, and exactly 2.0 ms still passes. A benchmark left out by a filter has no entry and
  // does not count against the result. The map is sorted, so lines come out by name and not in
  // order of registration.
  bool Summarise() const {
    bool met = true;
    for (const auto& [name, median] : medians_) {
      if (name == "SaveBoardAndCommit") {
        bool board = median <= kFrameTargetMs;
        met = met && board;
        std::printf(
            "a mid-game board, encoded and committed: median %.3f ms (target <= %.1f ms) %s\n",
            median, kFrameTargetMs, board ? "met" : "MISSED");
        Bench::Summary("Storage: a mid-game four-seat board encoded and committed",
                       Bench::Number(median, 3, "ms"), "at most 2 ms", board);
      } else if (name == "EncodeAndCommitFrame") {
        met = met && median <= kFrameTargetMs;
        std::printf(
            "one frame's settings and app-state maps, encoded and committed: median %.3f ms "
            "(target <= %.1f ms) %s\n",
            median, kFrameTargetMs, median <= kFrameTargetMs ? "met" : "MISSED");
        Bench::Summary("Storage: one frame's settings and app-state maps encoded and committed",
                       Bench::Number(median, 3, "ms"), "at most 2 ms", median <= kFrameTargetMs);
      } else {
        std::printf("%s: median %.3f ms (no target of its own)\n", name.c_str(), median);
      }
    }
    return met;
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Keeps log messages below warning level out of the printed results.
  spdlog::set_level(spdlog::level::warn);
  benchmark::Initialize(&argc, argv);
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.Summarise() ? 0 : 1;
}
