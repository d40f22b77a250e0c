// Fuzzes the typed JSON reader of the settings and application-state maps: any text is refused
// cleanly or read, and what is read writes out and reads back the same.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>

#include "core/typed_json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto map = Tallowen::ObjectFromJson<Tallowen::ValueMap>(text)) {
    std::string written = Tallowen::ObjectToJson(*map);
    auto again = Tallowen::ObjectFromJson<Tallowen::ValueMap>(written);
    if (!again || !(*again == *map) || Tallowen::ObjectToJson(*again) != written) std::abort();
  }
  Tallowen::ObjectFromJson<Tallowen::WholeNumberMap>(text);
  Tallowen::ObjectFromJson<Tallowen::TextList>(text);
  return 0;
}
