/*
 * Reads a resource file whole by its path under the resources folder, with the extension added by
 * the kind of resource.
 */
#include "core/data_tables.h"

#include <fstream>
#include <sstream>

namespace Tallowen {

std::filesystem::path DataTables::FileOf(std::string_view resourcePath) const {
  return folder_ / (std::string(resourcePath) + ".json");
}

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file is no failure: it gives an empty string, whereas a file that cannot be opened
  // gives nothing.
  if (file.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

std::optional<std::string> DataTables::Read(std::string_view resourcePath) const {
  return ReadFile(FileOf(resourcePath));
}

std::optional<std::string> DataTables::ReadText(std::string_view resourcePath) const {
  return ReadFile(folder_ / (std::string(resourcePath) + ".txt"));
}

}  // namespace Tallowen
