/*
 * Renames a damaged file to a free, time-stamped name beside it, so that its content survives
 * while its old name becomes free.
 */
#include "platform/storage/set_aside.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>
#include <system_error>

namespace Engine {

std::filesystem::path SetAsideName(const std::filesystem::path& file, std::string_view mark) {
  std::string stamp = fmt::format(".{}-{:%Y%m%d-%H%M%S}", mark, fmt::localtime(std::time(nullptr)));
  std::filesystem::path aside = file;
  aside += stamp;
  // Setting the same file aside again within one second finds the stamp taken and gets "-2", then
  // "-3".
  for (int copy = 2; std::filesystem::exists(aside); ++copy) {
    aside = file;
    aside += fmt::format("{}-{}", stamp, copy);
  }
  return aside;
}

bool SetAside(const std::filesystem::path& file, std::string_view mark,
              std::filesystem::path& movedTo) {
  movedTo = SetAsideName(file, mark);
  std::error_code error;
  std::filesystem::rename(file, movedTo, error);
  return !error;
}

}  // namespace Engine
