#pragma once
// The game's event logger. No analytics service is linked into this build: once initialised it
// keeps the user properties and events it was given (and logs them); before that they are dropped.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"

class FirebaseAnalyticsManager : public engine::Behaviour {
 public:
  // The first logger; later copies stay but never become Instance.
  static FirebaseAnalyticsManager* Instance() { return instance_.get(); }

  bool firebaseInitialized = false;

  // Sets a user property (dropped before initialisation).
  void LogEvent_UserProperty(const std::string& key, const std::string& value);
  void LogEvent_POPUP_SHOW(const std::string& ui_name, bool isScenePrefix);
  void LogEvent_POPUP_CLOSE(const std::string& ui_name, bool isScenePrefix);

  const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }
  // Events sent, as "name:parameter".
  const std::vector<std::string>& SentEvents() const { return sent_; }

  void Awake() override {
    if (!instance_) instance_ = this;
    engine::Object::DontDestroyOnLoad(gameObject());
  }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  void Send(const std::string& name, const std::string& parameter);
  std::map<std::string, std::string> userProperties_;
  std::vector<std::string> sent_;
  static inline engine::Handle<FirebaseAnalyticsManager> instance_;
};
