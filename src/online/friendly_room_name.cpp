/*
 * Turns a typed name into a room name by decoding it to code points, upper-casing them one by one
 * and encoding them again.
 */
#include "online/friendly_room_name.h"

#include <utf8.h>

#include <locale>
#include <optional>

#include "platform/base/log.h"

namespace {

// The built-in UTF-8 locale of the C library maps case by Unicode alone, not by a language.
std::optional<std::locale> UnicodeLocale() {
  try {
    return std::locale("C.UTF-8");
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string FriendlyRoomName(std::string_view typed) {
  std::u32string letters;
  try {
    letters = utf8::utf8to32(utf8::replace_invalid(std::string(typed)));
  } catch (const utf8::exception& failure) {
    Engine::Log::Exception("Reading a friendly game's name", failure);
    // Text that still cannot be decoded yields an empty name instead of an exception for the
    // caller.
    return {};
  }
  const std::optional<std::locale> unicode = UnicodeLocale();
  for (char32_t& letter : letters) {
    if (unicode) {
      const auto& ctype = std::use_facet<std::ctype<wchar_t>>(*unicode);
      letter = static_cast<char32_t>(ctype.toupper(static_cast<wchar_t>(letter)));
    } else if (letter >= U'a' && letter <= U'z') {
      // Without the locale only a to z change: 'n' becomes 'N', digits and the hyphen stay.
      letter = letter - U'a' + U'A';
    }
  }
  return utf8::utf32to8(letters);
}
