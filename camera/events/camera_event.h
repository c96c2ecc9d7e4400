/*
 * Holds an event's settings, its running state and its tweens. Type decides which settings are
 * read, and the old values saved on entry are what a later restore uses. The tweens live apart
 * from the claiming collider: they go on after it has left, and a smooth restore adds new ones to
 * the same list.
 */
#pragma once
// A trigger volume that changes the camera while a marked object is inside: plays an effect,
// changes one configuration parameter (at once or smoothly), switches the configuration mode,
// remembers the camera mode, or sends a message; the old state returns on leaving or after a time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/camera_mode_type.h"
#include "camera/config/config.h"
#include "camera/effects/effect_type.h"
#include "camera/events/event_type.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace Game::Character {

class CameraEvent : public engine::Behaviour {
 public:
  // One running change of a parameter, addressed by mode and key. time is the whole length and
  // timeout the seconds left; Interpolate receives progress from 0 to 1.
  class ITween {
   public:
    virtual ~ITween() = default;
    virtual void Interpolate(float t) = 0;
    std::string mode, key;
    float time = 0, timeout = 0;
  };
  class FloatTween : public ITween {
   public:
    float t0 = 0, t1 = 0;
    void Interpolate(float t) override;
  };
  class Vector2Tween : public ITween {
   public:
    engine::Vector2 t0, t1;
    void Interpolate(float t) override;
  };
  class Vector3Tween : public ITween {
   public:
    engine::Vector3 t0, t1;
    void Interpolate(float t) override;
  };

  EventType Type = EventType::Effect;
  Modes::Type CameraMode = Modes::Type::ThirdPerson;
  // Their meaning follows Type. StringParam0 is a parameter key, a mode name or the entry message;
  // StringParam1 is the new string or selection, or the message sent on restoring.
  std::string StringParam0, StringParam1;
  Config::ConfigValue ConfigParamValueType = Config::ConfigValue::Range;
  bool ConfigParamBool = false;
  std::string ConfigParamString;
  float ConfigParamFloat = 0;
  engine::Vector2 ConfigParamVector2;
  engine::Vector3 ConfigParamVector3;
  CameraEffects::Type CameraEffect = CameraEffects::Type::Explosion;
  engine::Handle<engine::GameObject> CustomObject;
  bool RestoreOnExit = true;
  // May be combined with RestoreOnExit; whichever comes first restores and releases the collider,
  // so the other no longer applies.
  bool RestoreOnTimeout = false;
  float RestoreTimeout = 0;
  // Covers range and vector values, on entry and on restoring; the other kinds change at once.
  bool SmoothFloatParams = false;
  float SmoothTimeout = 1;
  bool LookAtFrom = false, LookAtTo = false;
  engine::Handle<engine::Transform> LookAtFromObject, LookAtToObject;
  bool RestoreConfiguration = false;
  std::string RestoreConfigurationName;

  void SmoothParam(const std::string& mode, const std::string& key, float t0, float t1, float time);
  void SmoothParam(const std::string& mode, const std::string& key, engine::Vector2 t0, engine::Vector2 t1, float time);
  void SmoothParam(const std::string& mode, const std::string& key, engine::Vector3 t0, engine::Vector3 t1, float time);

  bool running() const { return cameraTrigger.get() != nullptr; }
  size_t tweenCount() const { return tweens.size(); }

  void OnTriggerEnter(engine::Collider& other) override;
  // Passes the leaving collider on, so Exit can compare it with the one that claimed the event.
  void OnTriggerExit(engine::Collider& other) override { Exit(false, &other); }
  void Update() override;

 private:
  // The saved value of a parameter, by kind.
  struct Saved {
    bool b = false;
    float f = 0;
    engine::Vector2 v2;
    engine::Vector3 v3;
    std::string s;
  };
  void Exit(bool onTimeout, engine::Collider* other);
  void Restore();
  void SendTo(const std::string& message) const;

  std::vector<std::shared_ptr<ITween>> tweens;
  engine::Handle<engine::Collider> cameraTrigger;
  // The parameter key, or for ConfigMode the name of the previous mode.
  std::optional<std::string> oldParam0;
  std::optional<Saved> oldParam1;
  // The configuration mode the parameter was changed in, so restoring reaches the same entry after
  // a mode switch.
  std::optional<std::string> oldParam2;
  std::optional<Modes::Type> oldCameraMode;
  float restorationTimeout = 0;
  bool paramChanged = false;
};

}  // namespace Game::Character
