#pragma once
// The social network SDK's app-event logging. Instance() is the local backend unless another one
// was installed.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/analytics_service.h"

namespace engine {

class SocialEventService {
 public:
  virtual ~SocialEventService() = default;
  virtual void LogAppEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;

  static SocialEventService& Instance();
  static void SetInstance(std::unique_ptr<SocialEventService> service);
};

}  // namespace engine
