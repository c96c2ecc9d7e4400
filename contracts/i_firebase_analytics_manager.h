/*
 * Lets callers report user properties and popup openings and closings through one interface, with
 * a do-nothing implementation for when no logger is connected.
 */
#pragma once
// The analytics logger (FirebaseAnalyticsManager).
#include <string>

#include "core/seam.h"

namespace contracts {

class IFirebaseAnalyticsManager {
 public:
  // Only declared here, since it derives from this class and needs it complete first.
  class Unconnected;
  virtual ~IFirebaseAnalyticsManager() = default;
  virtual void LogEvent_UserProperty(const std::string& key, const std::string& value) = 0;
  virtual void LogEvent_POPUP_SHOW(const std::string& ui_name, bool isScenePrefix) = 0;
  virtual void LogEvent_POPUP_CLOSE(const std::string& ui_name, bool isScenePrefix) = 0;
};

// Without a logger nothing is sent.
class IFirebaseAnalyticsManager::Unconnected final : public IFirebaseAnalyticsManager {
 public:
  // Unlike the seams that call NotConnected, these overrides drop the event without a notice.
  void LogEvent_UserProperty(const std::string&, const std::string&) override {}
  void LogEvent_POPUP_SHOW(const std::string&, bool) override {}
  void LogEvent_POPUP_CLOSE(const std::string&, bool) override {}
};

}  // namespace contracts
