#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tallowen {

// One parameter of an analytics event: a text or a whole number.
using AnalyticsValue = std::variant<std::string, std::int32_t>;
// Parameters in the order the event lists them.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// The analytics service: starting data collection and recording named events. A failure is
// thrown, for the caller's guard.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void StartDataCollection() = 0;
  virtual void RecordEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

// The install-attribution service: started once, then told of revenue events.
class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void Start(std::string_view developerKey, std::string_view appId) = 0;
  virtual void SendEvent(std::string_view name,
                         const std::map<std::string, std::string>& values) = 0;
};

}  // namespace Tallowen
