/*
 * Reports caught failures at error level and replaces spdlog's default logger with one built from
 * a fresh list of sinks.
 */
#include "platform/base/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace Engine::Log {

void Exception(std::string_view where, const std::exception& failure) {
  spdlog::error("{}: {}", where, failure.what());
}

void SetFile(const std::string& path) {
  std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
  if (!path.empty()) {
    try {
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path));
    } catch (const spdlog::spdlog_ex& failure) {
      // The default logger is replaced only further down, so this warning goes through the earlier
      // one, and logging continues on standard error alone.
      spdlog::warn("Log file {} cannot be opened: {}", path, failure.what());
    }
  }
  auto logger = std::make_shared<spdlog::logger>("tallowen", sinks.begin(), sinks.end());
  spdlog::set_default_logger(std::move(logger));
}

}  // namespace Engine::Log
