/*
 * Records analytics calls twice, as typed values in memory for inspection and as JSON lines tagged
 * by "kind" in a file. Events, user ids and user properties pass only while collection is enabled;
 * otherwise they are dropped, not held back for later. The session timeout and debug flag are
 * merely stored.
 */
#include "engine/platform/local_analytics_service.h"

#include "engine/base/main_thread.h"

namespace engine {
namespace {
// Keeps each value's own JSON type. A repeated name keeps the last value: "level" given as 1 and
// then 2 is written as 2, though the event in memory holds both.
nlohmann::ordered_json ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& p : parameters)
    std::visit([&](const auto& v) { out[p.name] = v; }, p.value);
  return out;
}
}  // namespace

LocalAnalyticsService& LocalAnalyticsService::Install() {
  auto service = std::make_unique<LocalAnalyticsService>();
  auto& ref = *service;
  SetInstance(std::move(service));
  return ref;
}

LocalAnalyticsService::LocalAnalyticsService() = default;
LocalAnalyticsService::~LocalAnalyticsService() { *alive_ = false; }

void LocalAnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> done) {
  std::weak_ptr<bool> alive = alive_;
  // The status is copied now, so a later SetDependencyStatus does not change an answer already
  // queued.
  MainThread::Post([alive, status = dependencyStatus_, done = std::move(done)] {
    if (!alive.expired() && done) done(status);
  });
}

void LocalAnalyticsService::SetCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }

void LocalAnalyticsService::SetUserId(const std::string& id) {
  if (!collectionEnabled_) return;
  userId_ = id;
  file_.Append({{"kind", "user_id"}, {"value", id}});
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  if (!collectionEnabled_) return;
  userProperties_[name] = value;
  file_.Append({{"kind", "user_property"}, {"name", name}, {"value", value}});
}

void LocalAnalyticsService::SetSessionTimeout(double seconds) { sessionTimeout_ = seconds; }
void LocalAnalyticsService::SetDebugLogging(bool on) { debugLogging_ = on; }

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!collectionEnabled_) return;
  events_.push_back({name, parameters});
  file_.Append({{"kind", "event"}, {"name", name}, {"parameters", ParametersJson(parameters)}});
}

std::vector<LocalAnalyticsService::Event> LocalAnalyticsService::EventsNamed(const std::string& name) const {
  std::vector<Event> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

// Empties memory only; lines already in the file and the settings stay.
void LocalAnalyticsService::Clear() {
  events_.clear();
  userProperties_.clear();
  userId_.clear();
}

}  // namespace engine
