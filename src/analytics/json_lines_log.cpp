/*
 * Turns analytics events and attribution calls into JSON lines through one shared Append, which
 * opens, writes and closes the file on every call. The two kinds have separate gates: an analytics
 * event before collection starts is dropped silently, while a revenue event before Start throws.
 */
#include "analytics/json_lines_log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

namespace Tallowen {

void JsonLinesLog::RecordEvent(std::string_view name, const AnalyticsParameters& parameters) {
  if (!collecting_) return;
  nlohmann::ordered_json line{{"event", name}};
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) {
    std::visit([&](const auto& item) { values[key] = item; }, value);
  }
  line["parameters"] = std::move(values);
  // Invalid UTF-8 is replaced here; the default handler would throw on it.
  Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void JsonLinesLog::Start(std::string_view, std::string_view appId) {
  attributing_ = true;
  Append(nlohmann::ordered_json{{"attribution", "started"}, {"app", appId}}.dump());
}

void JsonLinesLog::SendEvent(std::string_view name,
                             const std::map<std::string, std::string>& values) {
  if (!attributing_) throw std::runtime_error("attribution has not started");
  Append(nlohmann::ordered_json{{"attribution", name}, {"values", values}}.dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void JsonLinesLog::Append(const std::string& line) {
  std::error_code error;
  // For a missing file file_size returns the largest value and sets error, so the second test is
  // what keeps a first write from trying to rename.
  if (std::filesystem::file_size(file_, error) >= cap_ && !error) {
    std::filesystem::path old = file_;
    old += ".old";
    std::filesystem::rename(file_, old, error);
  }
  std::ofstream file(file_, std::ios::app | std::ios::binary);
  file << line << '\n';
  if (!file) throw std::runtime_error("the analytics file cannot be written");
}

}  // namespace Tallowen
