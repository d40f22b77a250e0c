// Fuzzes the online game's event decoder with what the room server may deliver: a server message,
// whose event content is read under every online mode. A decoded move travels again unchanged,
// and the rules check it against a dealt board without harm.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/rummy_events.h"
#include "platform/base/random.h"
#include "platform/services/room_protocol.h"
#include "rules/move_check.h"
#include "rules/playout.h"
#include "rules/rummy_board.h"

namespace {

using namespace Tallowen;

constexpr GameMode kModes[] = {GameMode::Regular, GameMode::ThreePlayers, GameMode::Speed,
                               GameMode::DealerGambit};

RummyBoard DealtBoard(GameMode mode, Engine::Random& random) {
  auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(mode));
  RummyBoard board(config, std::make_shared<NullBoardServices>());
  board.StartNewHand(random);
  return board;
}

void Travel(const Move& move, GameMode mode, Engine::Random& random) {
  auto encoded = RummyEvents::EncodeMove(move);
  if (!encoded) std::abort();  // nothing decodes to a move that is never sent
  auto again =
      RummyEvents::Decode(static_cast<std::uint8_t>(encoded->code), encoded->content, mode, random);
  if (!again || !std::holds_alternative<Move>(*again)) std::abort();
  // A meld's jokers may take other places when its cards are laid again; every other move
  // reads back as it was sent.
  if (!std::holds_alternative<MeldMove>(move) &&
      MoveText(std::get<Move>(*again)) != MoveText(move)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto message = Engine::RoomProtocol::DecodeServerMessage(text);
  const auto* event = message ? std::get_if<Engine::RoomProtocol::Event>(&*message) : nullptr;
  if (event == nullptr) return 0;
  Engine::Random random(1);
  for (GameMode mode : kModes) {
    auto decoded = RummyEvents::Decode(event->code, event->content, mode, random);
    if (!decoded) continue;
    if (const auto* move = std::get_if<Move>(&*decoded)) {
      Travel(*move, mode, random);
      RummyBoard board = DealtBoard(mode, random);
      CheckMove(board, *move);
    }
  }
  return 0;
}
