#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The text stored for an unfinished game: its typed JSON, as UTF-8, compressed to a raw LZF
// block (no header, no length) and written as standard Base64 with padding and no line breaks.
// The board's writer and reader (BoardToJson, BoardFromJson) join this file once the board
// exists; they build on the record blocks of core/typed_json.h.
namespace Tallowen {

// The most that one saved game may expand to; a text that would expand further is refused.
inline constexpr std::size_t kMaxSavedGameBytes = std::size_t{16} << 20;

// UTF-8 text to its saved-game form. The empty text gives the empty text.
std::string Zip(std::string_view text);

// The text that a saved-game form holds, or nothing when it is not Base64 of an LZF block or
// would expand past kMaxSavedGameBytes; the failure is logged. Bytes that are not UTF-8 come
// back as replacement characters, for the JSON reader to judge.
std::optional<std::string> UnZip(std::string_view text);

}  // namespace Tallowen
