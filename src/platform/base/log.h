#pragma once

#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace Engine::Log {

// One line an event, through spdlog. The level names follow the game's own: information,
// warning, error and exception (a caught failure).
template <typename... Args>
void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
  spdlog::info(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Warning(spdlog::format_string_t<Args...> format, Args&&... args) {
  spdlog::warn(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
  spdlog::error(format, std::forward<Args>(args)...);
}
void Exception(std::string_view where, const std::exception& failure);

// Sends the log to `path` as well as to standard error; empty turns the file off.
void SetFile(const std::string& path);

}  // namespace Engine::Log
