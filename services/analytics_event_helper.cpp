/*
 * Keeps the ads controller, registered events and sent events together in one world module. The
 * static accessors of three classes reach it through Records, which asks for the current world on
 * each call, so references should not be held across a world change.
 */
#include "services/analytics_event_helper.h"

#include <memory>

#include "engine/scene/world.h"
#include "services/ads_manager.h"

namespace {
// The services' state of one world: the ads controller, the labelled events and the events sent.
class ServiceRecords final : public engine::WorldModule {
 public:
  engine::ModuleOrder order() const override { return engine::ModuleOrder::Extension; }
  std::shared_ptr<IAdsController> controller;
  std::map<Common::Analytics::EventsLabels, AnalyticsEventHelper::RegisteredEvent> events;
  std::vector<BaseAnalyticsManager::Sent> sent;
};
ServiceRecords& Records() { return engine::World::Current().Module<ServiceRecords>(); }
}  // namespace

void AdsManager::SetController(std::shared_ptr<IAdsController> controller) { Records().controller = std::move(controller); }
IAdsController* AdsManager::Controller() { return Records().controller.get(); }

std::vector<BaseAnalyticsManager::Sent>& BaseAnalyticsManager::SentEvents() { return Records().sent; }
std::map<Common::Analytics::EventsLabels, AnalyticsEventHelper::RegisteredEvent>& AnalyticsEventHelper::Events() {
  return Records().events;
}

void AnalyticsEventHelper::SendAnalyticsEvent(Common::Analytics::EventsLabels label, const std::string& customValue) {
  if (label == Common::Analytics::EventsLabels::Disabled) return;
  auto it = Events().find(label);
  if (it == Events().end()) return;
  RegisteredEvent& e = it->second;
  std::string value = customValue.empty() ? e.value : customValue;
  // Only the last value is remembered: after "1", another "1" is dropped, "2" goes out, and then
  // "1" goes out again.
  if (e.sent && e.sentValue == value) return;
  BaseAnalyticsManager::SendEvent(e.actionType, e.valueName, value);
  // Marked before the actions run, so an action that sends the same label and value again stops at
  // the check above.
  e.sent = true;
  e.sentValue = value;
  for (auto& action : e.additionalActions)
    if (action) action();
}
