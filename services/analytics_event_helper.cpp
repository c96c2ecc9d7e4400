#include "services/analytics_event_helper.h"

void AnalyticsEventHelper::SendAnalyticsEvent(Common::Analytics::EventsLabels label, const std::string& customValue) {
  if (label == Common::Analytics::EventsLabels::Disabled) return;
  auto it = Events().find(label);
  if (it == Events().end()) return;
  RegisteredEvent& e = it->second;
  std::string value = customValue.empty() ? e.value : customValue;
  if (e.sent && e.sentValue == value) return;
  BaseAnalyticsManager::SendEvent(e.actionType, e.valueName, value);
  e.sent = true;
  e.sentValue = value;
  for (auto& action : e.additionalActions)
    if (action) action();
}
