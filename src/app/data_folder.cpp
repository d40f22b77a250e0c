/*
 * Choosing the player's data folder only builds a path; creating it is a separate step that
 * touches the disk.
 */
#include "app/data_folder.h"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> DataFolderPath(const std::optional<fs::path>& chosen,
                                       const char* xdgDataHome, const char* home) {
  if (chosen && !chosen->empty()) return *chosen;
  // The base-directory convention ignores a relative XDG_DATA_HOME.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return fs::path(xdgDataHome) / "tallowen";
  if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "share" / "tallowen";
  // Reached when no folder was chosen and neither variable starts with a slash; an empty string
  // fails that test too.
  return std::nullopt;
}

bool MakeDataFolder(const fs::path& folder, std::string& error) {
  // Filesystem errors land here instead of being thrown.
  std::error_code failure;
  fs::create_directories(folder, failure);
  if (failure) {
    error = failure.message();
    return false;
  }
  if (!fs::is_directory(folder, failure)) {
    error = "not a folder";
    return false;
  }
  return true;
}
