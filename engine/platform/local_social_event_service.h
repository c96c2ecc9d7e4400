#pragma once
// App events kept on the device, in memory and in "social_events.jsonl" in the persistent data
// path.
#include <vector>

#include "engine/platform/json_lines_file.h"
#include "engine/platform/social_event_service.h"

namespace engine {

class LocalSocialEventService : public SocialEventService {
 public:
  struct AppEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };

  // A fresh backend installed as SocialEventService::Instance().
  static LocalSocialEventService& Install();

  void LogAppEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;

  const std::vector<AppEvent>& events() const { return events_; }
  std::filesystem::path RecordFile() const { return file_.Path(); }

 private:
  std::vector<AppEvent> events_;
  JsonLinesFile file_{"social_events.jsonl"};
};

}  // namespace engine
