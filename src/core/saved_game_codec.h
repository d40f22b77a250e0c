#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/board_records.h"

// The text stored for an unfinished game: its typed JSON, as UTF-8, compressed to a raw LZF
// block (no header, no length) and written as standard Base64 with padding and no line breaks.
namespace Tallowen {

// The typed JSON of a board; nothing for no board.
std::optional<std::string> BoardToJson(const RummyBoard* board,
                                       const BoardRecords::CardCounterRecords* counters = nullptr);

// The board that typed JSON holds (a Persian board as a Persian board), or nothing when the text
// is not a board that can be a game; the failure is logged.
std::optional<RummyBoard> BoardFromJson(std::string_view text,
                                        std::shared_ptr<BoardServices> services,
                                        const BoardRecords::CardCounterRecords* counters = nullptr);

// The most that one saved game may expand to; a text that would expand further is refused.
inline constexpr std::size_t kMaxSavedGameBytes = std::size_t{16} << 20;

// UTF-8 text to its saved-game form. The empty text gives the empty text.
std::string Zip(std::string_view text);

// The text that a saved-game form holds, or nothing when it is not Base64 of an LZF block or
// would expand past kMaxSavedGameBytes; the failure is logged. Bytes that are not UTF-8 come
// back as replacement characters, for the JSON reader to judge.
std::optional<std::string> UnZip(std::string_view text);

}  // namespace Tallowen
