// Fuzzes the saved-game reader: Base64, LZF and UTF-8 decoding, then the board's records. The
// input is taken as the stored text, as the raw LZF block inside it and as the board's typed JSON
// itself, so that the fuzzer reaches each stage without having to find the ones before it. A
// board that reads is also played on for a hand.
#include <sodium.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/saved_game_codec.h"
#include "platform/base/random.h"
#include "rules/playout.h"
#include "rules/random_player.h"
#include "rules/rummy_board.h"

namespace {

std::string Base64(const std::uint8_t* data, std::size_t size) {
  std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);
  return text;
}

// A board that reads writes a text that reads back as the same board.
void ReadBoard(std::string_view text) {
  std::optional<Tallowen::RummyBoard> board = Tallowen::BoardFromJson(text, nullptr);
  if (!board) return;
  std::string written = *Tallowen::BoardToJson(&*board);
  std::optional<Tallowen::RummyBoard> again = Tallowen::BoardFromJson(written, nullptr);
  if (!again || *Tallowen::BoardToJson(&*again) != written) std::abort();
  // A board that reads is a game: it resumes and plays on by the rules, as after a restart.
  std::optional<Tallowen::RummyBoard> resumed =
      Tallowen::BoardFromJson(written, std::make_shared<Tallowen::NullBoardServices>());
  resumed->ResumeGame();
  std::vector<Tallowen::RandomPlayer> players;
  players.reserve(static_cast<std::size_t>(resumed->PlayerCount()));
  for (int seat = 0; seat < resumed->PlayerCount(); ++seat) players.emplace_back(seat + 1);
  std::vector<Tallowen::SeatPlayer*> seats;
  seats.reserve(players.size());
  for (auto& player : players) seats.push_back(&player);
  Engine::Random random(7);
  Tallowen::PlayGame(*resumed, seats, random, 1, nullptr);
}

void ReadSavedGame(std::string_view stored) {
  std::optional<std::string> text = Tallowen::UnZip(stored);
  if (!text) return;
  // The chain is faithful: what it read, it writes and reads back the same.
  std::optional<std::string> again = Tallowen::UnZip(Tallowen::Zip(*text));
  if (!again || *again != *text) std::abort();
  ReadBoard(*text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ReadSavedGame(input);
  ReadSavedGame(Base64(data, size));
  ReadBoard(input);
  return 0;
}
