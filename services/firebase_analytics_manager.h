#pragma once
// The game's event logger. No analytics service is linked into this build: once initialised it
// keeps the user properties and events it was given (and logs them); before that they are dropped.
#include <map>
#include <string>
#include <vector>

#include "contracts/i_firebase_analytics_manager.h"
#include "core/scene_singleton.h"

class FirebaseAnalyticsManager : public core::SceneSingleton<FirebaseAnalyticsManager>,
                                 public contracts::IFirebaseAnalyticsManager {
 public:
  // The first logger, offered to the other subsystems; later copies stay but never become Instance.
  static FirebaseAnalyticsManager* Instance() { return Find(); }

  bool firebaseInitialized = false;

  // Sets a user property (dropped before initialisation).
  void LogEvent_UserProperty(const std::string& key, const std::string& value) override;
  void LogEvent_POPUP_SHOW(const std::string& ui_name, bool isScenePrefix) override;
  void LogEvent_POPUP_CLOSE(const std::string& ui_name, bool isScenePrefix) override;

  const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }
  // Events sent, as "name:parameter".
  const std::vector<std::string>& SentEvents() const { return sent_; }

  void Awake() override {
    if (!Find()) {
      SceneSingleton::Awake();
      core::Seam<contracts::IFirebaseAnalyticsManager>::Connect(this);
    }
    engine::Object::DontDestroyOnLoad(gameObject());
  }
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::IFirebaseAnalyticsManager>::Disconnect(this);
  }

 private:
  void Send(const std::string& name, const std::string& parameter);
  std::map<std::string, std::string> userProperties_;
  std::vector<std::string> sent_;
};
