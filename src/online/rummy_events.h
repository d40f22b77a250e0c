#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/services/room_client.h"
#include "rules/moves.h"

namespace Engine {
class Random;
}

// The events that two devices exchange during an online game, with their keys and encodings.
// Both sides speak this format, so it stays as it is: keys keep their mixed case ("Type" of a
// draw, "type" of a meld), enumerations travel by member name and cards in their short text form.
class RummyEvents {
 public:
  // The event's one-byte code.
  enum class EventCodes : std::uint8_t {
    Configuration = 0,
    Deal = 1,
    Draw = 2,
    Discard = 3,
    Meld = 4,
    Forfeit = 5,
    Undo = 6,
    Powerup = 7,
    DealerJoker = 8,
    JokerBlock = 9
  };
  static constexpr std::uint8_t kLastCode = 9;

  struct Configuration {
    Tallowen::GameMode variant = Tallowen::GameMode::Regular;
  };
  struct Forfeit {};
  struct Undo {};
  // What one received event says.
  using Decoded = std::variant<Configuration, Tallowen::Move, Forfeit, Undo>;

  struct Encoded {
    EventCodes code;
    Engine::EventContent content;
  };

  static Encoded EncodeConfiguration(Tallowen::GameMode variant);
  // None for the moves that are never sent (the upturned card).
  static std::optional<Encoded> EncodeMove(const Tallowen::Move& move);
  static Encoded EncodeForfeit();
  static Encoded EncodeUndo();

  // The event, or none when the code is none of ours or the content is malformed: a key missing,
  // a value of the wrong kind, a name or number that is no member of its enumeration, or a text
  // that is no card. A received meld is rebuilt under the rules of `mode` and its own joker
  // power; cards get fresh identities from `random`.
  static std::optional<Decoded> Decode(std::uint8_t code, const Engine::EventContent& content,
                                       Tallowen::GameMode mode, Engine::Random& random);
};
