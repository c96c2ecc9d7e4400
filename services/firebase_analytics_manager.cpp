/*
 * Stores user properties and popup events in memory while firebaseInitialized is set. The popup
 * methods build their parameter with WithScene and hand it to Send, which does the gating.
 */
#include "services/firebase_analytics_manager.h"

#include "engine/base/log.h"
#include "engine/content/scene_manager.h"

void FirebaseAnalyticsManager::LogEvent_UserProperty(const std::string& key, const std::string& value) {
  if (!firebaseInitialized) return;
  engine::Log::Info("analytics user property " + key);
  // A repeated key overwrites its earlier value.
  userProperties_[key] = value;
}

void FirebaseAnalyticsManager::Send(const std::string& name, const std::string& parameter) {
  if (!firebaseInitialized) return;
  sent_.push_back(name + ":" + parameter);
}

namespace {
// With the prefix, "Shop" in scene "Main" becomes "[Scene: Main].Shop"; with no active scene it
// becomes "[Scene: ].Shop".
std::string WithScene(const std::string& ui_name, bool isScenePrefix) {
  if (!isScenePrefix) return ui_name;
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return "[Scene: " + (s ? s->name() : std::string()) + "]." + ui_name;
}
}  // namespace

void FirebaseAnalyticsManager::LogEvent_POPUP_SHOW(const std::string& ui_name, bool isScenePrefix) {
  Send("popup_show", WithScene(ui_name, isScenePrefix));
}

void FirebaseAnalyticsManager::LogEvent_POPUP_CLOSE(const std::string& ui_name, bool isScenePrefix) {
  Send("popup_close", WithScene(ui_name, isScenePrefix));
}
