#pragma once

#include <filesystem>
#include <string_view>

namespace Engine {

// A free name beside `file` for keeping a damaged copy: the name, then ".", `mark` and the local
// time ("prefs.db.damaged-20240131-120000"), with a count added when that name is taken.
std::filesystem::path SetAsideName(const std::filesystem::path& file, std::string_view mark);

// Renames `file` to SetAsideName(file, mark); false when it cannot be renamed.
bool SetAside(const std::filesystem::path& file, std::string_view mark,
              std::filesystem::path& movedTo);

}  // namespace Engine
