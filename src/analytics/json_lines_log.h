#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "analytics/analytics_service.h"

namespace Tallowen {

// The desktop's analytics and attribution: each event appended as one JSON line to a file of the
// data folder; nothing leaves the device. When the file passes its cap it is moved to a ".old"
// file and a new one begins, so at most twice the cap is kept. Events recorded before data
// collection started are dropped, as the service would.
class JsonLinesLog : public AnalyticsService, public AttributionService {
 public:
  static constexpr std::uintmax_t kDefaultCap = 1 << 20;

  explicit JsonLinesLog(std::filesystem::path file, std::uintmax_t cap = kDefaultCap)
      : file_(std::move(file)), cap_(cap) {}

  void StartDataCollection() override { collecting_ = true; }
  void RecordEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void Start(std::string_view developerKey, std::string_view appId) override;
  void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override;

 private:
  void Append(const std::string& line);

  std::filesystem::path file_;
  std::uintmax_t cap_;
  bool collecting_ = false;
  bool attributing_ = false;
};

}  // namespace Tallowen
