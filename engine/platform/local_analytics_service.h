#pragma once
// Analytics kept on the device: every event, user property and user id is kept in memory and
// appended to "analytics_events.jsonl" in the persistent data path.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/analytics_service.h"
#include "engine/platform/json_lines_file.h"

namespace engine {

class LocalAnalyticsService : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };

  // A fresh backend installed as AnalyticsService::Instance().
  static LocalAnalyticsService& Install();

  LocalAnalyticsService();
  ~LocalAnalyticsService() override;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserId(const std::string& id) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetSessionTimeout(double seconds) override;
  void SetDebugLogging(bool on) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;

  // What CheckDependencies reports (Available unless set).
  void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }

  const std::vector<Event>& events() const { return events_; }
  // The events of one name, in order.
  std::vector<Event> EventsNamed(const std::string& name) const;
  const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
  const std::string& userId() const { return userId_; }
  bool collectionEnabled() const { return collectionEnabled_; }
  double sessionTimeout() const { return sessionTimeout_; }
  bool debugLogging() const { return debugLogging_; }
  std::filesystem::path RecordFile() const { return file_.Path(); }
  void Clear();

 private:
  DependencyStatus dependencyStatus_ = DependencyStatus::Available;
  bool collectionEnabled_ = true;
  bool debugLogging_ = false;
  double sessionTimeout_ = 1800.0;
  std::string userId_;
  std::vector<Event> events_;
  std::map<std::string, std::string> userProperties_;
  JsonLinesFile file_{"analytics_events.jsonl"};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
