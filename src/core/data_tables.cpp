#include "core/data_tables.h"

#include <fstream>
#include <sstream>

namespace Tallowen {

std::filesystem::path DataTables::FileOf(std::string_view resourcePath) const {
  return folder_ / (std::string(resourcePath) + ".json");
}

std::optional<std::string> DataTables::Read(std::string_view resourcePath) const {
  std::ifstream file(FileOf(resourcePath), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return text.str();
}

}  // namespace Tallowen
