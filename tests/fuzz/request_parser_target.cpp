// Fuzzes what a client may send the room server: the request parser, and the room logic behind it
// for a client in the lobby and one in a room. Whatever comes in, every answer is JSON with an
// "op", and the room mate hears only well-formed events.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "server/request.h"
#include "server/room_service.h"

namespace {

void CheckAnswer(const std::string& text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("op")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Server::ParsedRequest parsed = Server::ParseRequest(text);
  if (parsed.request.has_value() == !parsed.error.empty()) std::abort();

  Server::RoomService service(
      {[](Server::ClientId, const std::string& answer) { CheckAnswer(answer); },
       [](Server::ClientId, std::uint16_t) {}});
  for (Server::ClientId id = 1; id <= 3; ++id) {
    service.Open(id, 0);
    service.Receive(id, R"({"op":"hello","version":"1","nickname":"P"})", 0);
  }
  service.Receive(1, R"({"op":"create","name":"R","maxPlayers":2})", 0);
  service.Receive(2, R"({"op":"join","name":"R"})", 0);
  service.Receive(2, text, 0);  // in a room
  service.Receive(3, text, 0);  // in the lobby
  service.Receive(3, text, 0);  // after whatever the first did
  return 0;
}
