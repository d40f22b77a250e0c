/*
 * Turns a board into typed JSON and back, and packs such text for storage. Zip runs the text
 * through Compress and then Base64; UnZip undoes both in reverse order through UnZipOrThrow and
 * Expand, whose errors travel as exceptions. UnZip and BoardFromJson catch, log and return
 * nothing, while Zip and BoardToJson let an exception through to the caller.
 */
#include "core/saved_game_codec.h"

#include <lzf.h>
#include <sodium.h>
#include <utf8.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/typed_json.h"
#include "platform/base/log.h"

namespace Tallowen {

namespace {

constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// LZF takes its lengths as unsigned int, so a longer size throws here where a bare cast would
// silently drop its high bits.
unsigned int LzfLength(std::size_t length) {
  if (length > std::numeric_limits<unsigned int>::max()) {
    throw std::length_error("a saved game text is too long to compress");
  }
  return static_cast<unsigned int>(length);
}

// Needs non-empty text: a buffer of size 0 stays 0 however often it is doubled, which is why Zip
// returns early for empty input.
std::vector<unsigned char> Compress(std::string_view text) {
  // Twice the input always holds LZF's worst case; the doubling only guards against a surprise.
  std::vector<unsigned char> packed(2 * text.size());
  for (;;) {
    unsigned int length =
        lzf_compress(text.data(), LzfLength(text.size()), packed.data(), LzfLength(packed.size()));
    if (length > 0) {
      packed.resize(length);
      return packed;
    }
    packed.resize(2 * packed.size());
  }
}

std::string Expand(const std::vector<unsigned char>& packed) {
  // The block carries no expanded length, so the size is guessed and doubled on E2BIG: 3,000,000
  // packed bytes are tried at 6,000,000, then 12,000,000, and last at the limit of 16,777,216.
  std::size_t capacity = std::min(2 * packed.size(), kMaxSavedGameBytes);
  for (;;) {
    std::string bytes(capacity, '\0');
    errno = 0;
    unsigned int length = lzf_decompress(packed.data(), LzfLength(packed.size()), bytes.data(),
                                         LzfLength(bytes.size()));
    if (length > 0) {
      bytes.resize(length);
      return bytes;
    }
    if (errno != E2BIG) throw DecodeError("the saved game is not LZF data");
    if (capacity >= kMaxSavedGameBytes) {
      throw DecodeError("the saved game expands past the size allowed");
    }
    capacity = std::min(2 * capacity, kMaxSavedGameBytes);
  }
}

std::string UnZipOrThrow(std::string_view text) {
  // Four characters hold at most three bytes, and the extra 3 covers the division's remainder: 10
  // characters get 9 bytes.
  std::vector<unsigned char> packed(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // Decoding stops at the first foreign character and can still report success, so end must also
  // have reached the end of the text.
  if (sodium_base642bin(packed.data(), packed.size(), text.data(), text.size(), nullptr, &length,
                        &end, kBase64) != 0 ||
      end != text.data() + text.size()) {
    throw DecodeError("the saved game is not Base64 text");
  }
  packed.resize(length);
  if (packed.empty()) throw DecodeError("the saved game is not LZF data");
  std::string bytes = Expand(packed);
  if (utf8::is_valid(bytes.begin(), bytes.end())) return bytes;
  std::string text8;
  utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(text8));
  return text8;
}

}  // namespace

std::string Zip(std::string_view text) {
  if (text.empty()) return {};
  std::vector<unsigned char> packed = Compress(text);
  std::string encoded(sodium_base64_ENCODED_LEN(packed.size(), kBase64), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), packed.data(), packed.size(), kBase64);
  // The encoded length counts the closing zero byte: 4 packed bytes need 9, of which 8 characters
  // are kept.
  encoded.resize(std::strlen(encoded.c_str()));
  return encoded;
}

std::optional<std::string> UnZip(std::string_view text) {
  if (text.empty()) return std::string();
  try {
    return UnZipOrThrow(text);
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the saved game", failure);
    return std::nullopt;
  }
}

std::optional<std::string> BoardToJson(const RummyBoard* board,
                                       const BoardRecords::CardCounterRecords* counters) {
  if (board == nullptr) return std::nullopt;
  return TypedJson::Dump(BoardRecords::WriteBoard(*board, counters));
}

std::optional<RummyBoard> BoardFromJson(std::string_view text,
                                        std::shared_ptr<BoardServices> services,
                                        const BoardRecords::CardCounterRecords* counters) {
  try {
    return BoardRecords::ReadBoard(TypedJson::Parse(text), std::move(services), counters);
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the saved game", failure);
    return std::nullopt;
  }
}

}  // namespace Tallowen
