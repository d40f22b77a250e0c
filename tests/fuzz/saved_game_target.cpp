// Fuzzes the saved-game text chain: Base64, LZF and UTF-8 decoding, then the typed JSON reader.
// The input is taken both as the stored text and as the raw LZF block inside it, so that the
// fuzzer reaches the decompressor without having to find valid Base64 first.
#include <sodium.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/saved_game_codec.h"
#include "core/typed_json.h"

namespace {

std::string Base64(const std::uint8_t* data, std::size_t size) {
  std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);
  return text;
}

void ReadSavedGame(std::string_view stored) {
  std::optional<std::string> text = Tallowen::UnZip(stored);
  if (!text) return;
  // The chain is faithful: what it read, it writes and reads back the same.
  std::optional<std::string> again = Tallowen::UnZip(Tallowen::Zip(*text));
  if (!again || *again != *text) std::abort();
  Tallowen::ObjectFromJson<Tallowen::ValueMap>(*text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadSavedGame(std::string_view(reinterpret_cast<const char*>(data), size));
  ReadSavedGame(Base64(data, size));
  return 0;
}
