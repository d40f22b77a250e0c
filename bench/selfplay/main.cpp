// Plays seeded games between the given seats and prints one JSON line with their outcome; with
// --transcript it first prints the state after every move.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ai/computer_seat.h"
#include "ai/counting_board_services.h"
#include "platform/base/random.h"
#include "rules/enums.h"
#include "rules/playout.h"
#include "rules/random_player.h"
#include "rules/rummy_board.h"

namespace {

using Tallowen::Enums;
using Json = nlohmann::ordered_json;

// Passed to PlayGame as soon as one seat is Random; with computer seats alone Run passes 0
// instead.
constexpr int kRandomHandLimit = 50;
// Exit status for an unknown mode, an unknown seat or too many seats; a game that fails or an
// exception gives 1.
constexpr int kUsageError = 2;

// Folds every move's text into one 64-bit hash (FNV-1a), so that a change of play shows at once.
class Signature {
 public:
  // The closing newline marks where a move ends, so "ab" then "c" hashes differently from "a" then
  // "bc". The cast to unsigned char stops a negative char from being sign-extended over the upper
  // bits of the hash, which would make the result depend on the platform's char.
  void Add(const std::string& text) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    for (char c : text) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * kPrime;
    hash_ = (hash_ ^ '\n') * kPrime;
  }
  std::string Hex() const { return fmt::format("{:016x}", hash_); }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

std::string CardsText(const CardLibrary::CardCollection& cards) {
  std::string text;
  for (const auto& card : cards) {
    if (!text.empty()) text += ',';
    text += card.ToShortStringWithJoker();
  }
  return text;
}

// Prints the state after each move and hashes the moves.
class Recorder : public Tallowen::PlayoutObserver {
 public:
  // The signature is held by reference and shared by the recorders of all games, so one hash
  // covers the whole run; it must outlive each recorder.
  Recorder(int game, bool transcript, Signature& signature)
      : game_(game), transcript_(transcript), signature_(signature) {}

  // The move is hashed whether or not a transcript is wanted, so the flag does not alter the
  // signature. outOfPlay_ is updated before printing, so the line for a draw already includes the
  // cards that draw removed.
  void MoveApplied(const Tallowen::RummyBoard& board, const Tallowen::Move& move) override {
    signature_.Add(Tallowen::MoveText(move));
    // One recorder serves every hand of a game, so a new deal has to drop the cards gathered in
    // the hand before.
    if (std::holds_alternative<Tallowen::DealMove>(move)) outOfPlay_.RemoveAllCards();
    if (const auto* draw = std::get_if<Tallowen::DrawMove>(&move)) {
      outOfPlay_.AppendCardsFromCollection(draw->splitCards);
      if (draw->isSplitDiscard && draw->joker) outOfPlay_.AppendCard(*draw->joker);
    }
    if (transcript_) {
      Print(board, std::string(Enums::Name(Tallowen::TypeOf(move))),
            Tallowen::SeatIndex(Tallowen::PlayerOf(move)));
    }
  }

  // Scoring is not a move, so it leaves the signature alone; seat -1 marks a line that belongs to
  // no seat.
  void HandScored(const Tallowen::RummyBoard& board) override {
    if (transcript_) Print(board, "HandScore", -1);
  }

 private:
  void Print(const Tallowen::RummyBoard& board, const std::string& move, int seat) const {
    Json hands = Json::array();
    for (const auto& hand : board.PlayerHands()) hands.push_back(CardsText(hand));
    Json melds = Json::array();
    for (const auto& meld : board.Melds()) {
      Json groups = Json::array();
      for (const auto& card : meld) groups.push_back(card.Group());
      melds.push_back({{"cards", CardsText(meld.Cards())},
                       {"groups", groups},
                       {"multiplier", meld.Multiplier()}});
    }
    Json line = {{"game", game_},
                 {"move", move},
                 {"seat", seat},
                 {"stage", Enums::Name(board.Stage())},
                 {"stock", CardsText(board.Deck())},
                 {"pile", CardsText(board.DiscardPile())},
                 {"hands", hands},
                 {"melds", melds},
                 {"dealerJoker", CardsText(board.DealerJoker())},
                 {"outOfPlay", CardsText(outOfPlay_)},
                 {"jokerType", Enums::Name(board.GetJokerType())},
                 {"meldPoints", board.MeldPoints()},
                 {"handPoints", board.HandPoints()},
                 {"totals", board.PlayerScores()}};
    std::cout << line.dump() << '\n';
  }

  int game_;
  bool transcript_;
  Signature& signature_;
  // Gathered from the draw moves since the last deal, not read from the board.
  CardLibrary::CardCollection outOfPlay_;
};

int Run(int argc, char** argv) {
  CLI::App app{"Plays seeded games of Tallowen between computer seats."};
  std::string modeName = "Regular";
  std::string seatList = "Random,Random";
  int games = 1;
  std::uint64_t seed = 1;
  bool transcript = false;
  app.add_option("--mode", modeName,
                 "Regular, ThreePlayers, Partnership, Persian, DealerGambit "
                 "or Speed");
  app.add_option("--seats", seatList, "Comma-separated seats: Random, Easy, Medium, Hard, Expert");
  app.add_option("--games", games, "Number of games")->check(CLI::PositiveNumber);
  app.add_option("--seed", seed, "Seed of the first game");
  app.add_flag("--transcript", transcript, "Print the state after every move");
  // On a parse error or --help this macro returns from Run with the library's own exit code.
  CLI11_PARSE(app, argc, argv);

  Tallowen::GameMode mode{};
  if (!Enums::TryParse(modeName, Tallowen::GameMode::Regular, mode)) {
    std::cerr << "unknown mode: " << modeName << '\n';
    return kUsageError;
  }
  std::vector<std::string> seatNames;
  // For "Random,Easy" the first pass takes 6 characters from 0 and the second starts at 7. There
  // find returns npos, and substr cuts the oversized count down to the end of the text, so the
  // last name needs no special case.
  for (size_t start = 0;;) {
    size_t comma = seatList.find(',', start);
    seatNames.push_back(seatList.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  int playerCount = Tallowen::RummyConfiguration::PlayerCountForMode(mode);
  if (static_cast<int>(seatNames.size()) > playerCount) {
    std::cerr << modeName << " has " << playerCount << " seats\n";
    return kUsageError;
  }
  // A seat is Random or a difficulty; a shorter list repeats over the seats.
  std::vector<std::optional<Tallowen::Difficulty>> seatKinds;
  bool anyRandom = false;
  for (const auto& name : seatNames) {
    Tallowen::Difficulty difficulty{};
    // An empty optional stands for Random. Any other name must parse as a difficulty and also
    // begin with a letter, so "2" is refused even if TryParse would take it.
    if (name == "Random") {
      seatKinds.emplace_back();
      anyRandom = true;
    } else if (Enums::TryParse(name, Tallowen::Difficulty::Easy, difficulty) &&
               std::isalpha(static_cast<unsigned char>(name.front()))) {
      seatKinds.emplace_back(difficulty);
    } else {
      std::cerr << "unknown seat: " << name << '\n';
      return kUsageError;
    }
  }

  Signature signature;
  // Sizes the wins list, which is indexed by the winner's seat: in these two modes the winner's
  // index must be 0 or 1.
  int entries = mode == Tallowen::GameMode::Partnership || mode == Tallowen::GameMode::Persian
                    ? 2
                    : playerCount;
  std::vector<int> wins(static_cast<size_t>(entries));
  int hands = 0;
  long moves = 0;
  auto started = std::chrono::steady_clock::now();
  for (int game = 0; game < games; ++game) {
    // Game n depends on seed + n alone, so game 5 of a run from seed 1 can be replayed with --seed
    // 6 --games 1, where it is numbered 0.
    std::uint64_t gameSeed = seed + static_cast<std::uint64_t>(game);
    Engine::Random random(gameSeed);
    auto config =
        std::make_shared<Tallowen::RummyConfiguration>(Tallowen::RummyConfiguration::Plain(mode));
    Tallowen::RummyBoard board(config, std::make_shared<Tallowen::CountingBoardServices>());
    // Owns the players, while seats holds the plain pointers PlayGame takes. Growth of this vector
    // moves only the unique_ptrs, so those pointers stay valid.
    std::vector<std::unique_ptr<Tallowen::SeatPlayer>> players;
    std::vector<Tallowen::SeatPlayer*> seats;
    for (int i = 0; i < playerCount; ++i) {
      // Game seed 1 gives seats 17, 18 and so on, and game seed 2 starts at 33, so seats of
      // neighbouring games do not overlap. A computer seat receives only the low 32 bits.
      std::uint64_t seatSeed = gameSeed * 16 + 1 + static_cast<std::uint64_t>(i);
      // With "Random,Easy" in a four-seat mode the seats become Random, Easy, Random, Easy.
      const auto& kind = seatKinds[static_cast<size_t>(i) % seatKinds.size()];
      if (kind) {
        players.push_back(std::make_unique<Tallowen::ComputerSeat>(
            board, *kind, static_cast<std::uint32_t>(seatSeed)));
      } else {
        players.push_back(std::make_unique<Tallowen::RandomPlayer>(seatSeed));
      }
      seats.push_back(players.back().get());
    }
    Recorder recorder(game, transcript, signature);
    auto result =
        Tallowen::PlayGame(board, seats, random, anyRandom ? kRandomHandLimit : 0, &recorder);
    // A failed game ends the run at once, without the summary line.
    if (!result.error.empty()) {
      std::cerr << "game " << game << ": " << result.error << '\n';
      return 1;
    }
    hands += result.hands;
    moves += result.moves;
    // A game without a winner adds to no entry, so the wins can sum to less than the number of
    // games.
    if (board.Winner() != Tallowen::PlayerId::None) {
      ++wins[static_cast<size_t>(Tallowen::SeatIndex(board.Winner()))];
    }
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  Json summary = {{"games", games}, {"hands", hands},     {"moves", moves},
                  {"wins", wins},   {"seconds", seconds}, {"signature", signature.Hex()}};
  std::cout << summary.dump() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "selfplay failed: " << failure.what() << '\n';
    return 1;
  }
}
