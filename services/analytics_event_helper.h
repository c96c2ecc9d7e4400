#pragma once
// Labelled analytics events: each label is registered once with its action type, value name and
// value; a send goes out unless the event was already sent with the same value.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/events_labels.h"

// Kinds of counter events.
enum class AnalyticEventActionType { A = 0, B = 1, C = 2, P = 3 };

class BaseAnalyticsManager {
 public:
  struct Sent {
    AnalyticEventActionType actionType;
    std::string valueName;
    std::string value;
  };
  // Records a counter event (no analytics service is linked into this build).
  static void SendEvent(AnalyticEventActionType actionType, const std::string& valueName, const std::string& value) {
    SentEvents().push_back({actionType, valueName, value});
  }
  // The events recorded in the current world.
  static std::vector<Sent>& SentEvents();
};

class AnalyticsEventHelper {
 public:
  struct RegisteredEvent {
    AnalyticEventActionType actionType = AnalyticEventActionType::A;
    std::string valueName;
    std::string value;
    std::vector<std::function<void()>> additionalActions;
    // The value it was last sent with; empty until sent.
    bool sent = false;
    std::string sentValue;
  };

  static void Register(Common::Analytics::EventsLabels label, RegisteredEvent event) { Events()[label] = std::move(event); }
  // Nothing for label 0 or an unregistered label, nor when already sent with that value.
  static void SendAnalyticsEvent(Common::Analytics::EventsLabels label, const std::string& customValue);
  // The events registered in the current world.
  static std::map<Common::Analytics::EventsLabels, RegisteredEvent>& Events();
};
