/*
 * Runs a camera event from entry to restoration. A marked collider entering claims the event, and
 * OnTriggerEnter saves the old state and applies the change, either directly or through a tween.
 * Update advances the tweens and counts down the timeout; a timeout or the exit of the claiming
 * collider goes through Exit to Restore. Configuration access goes through CurrentConfig, so it
 * reaches the camera mode active at that moment.
 */
#include "camera/events/camera_event.h"

#include <algorithm>

#include "camera/camera_manager.h"
#include "camera/effects/effect_manager.h"
#include "camera/events/camera_trigger.h"
#include "camera/modes/camera_mode.h"
#include "camera/utils/interpolation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace Game::Character {

using engine::Vector2;
using engine::Vector3;
using Kind = Config::ConfigValue;

namespace {
// Null when the manager, its current mode or that mode's configuration is absent; callers then
// skip their work.
Config* CurrentConfig() {
  CameraManager* m = CameraManager::Instance();
  CameraMode* mode = m ? m->GetCurrentCameraMode() : nullptr;
  return mode ? mode->Configuration() : nullptr;
}
// The stored parameter of that kind, or none.
const Config::Param* Find(const Config& c, const std::string& mode, const std::string& key, Kind kind) {
  // A parameter of another kind counts as missing, so the typed getters and setters are used only
  // after the kind has matched.
  const auto* params = c.Params.Find(mode);
  if (!params) return nullptr;
  const auto* p = params->Find(key);
  return p && *p && (*p)->Type() == kind ? p->get() : nullptr;
}
}  // namespace

// Looks the configuration up again at each step, so a tween does not hold a pointer to one whose
// camera mode has been left.
void CameraEvent::FloatTween::Interpolate(float t) {
  if (Config* c = CurrentConfig()) c->SetFloat(mode, key, Utils::Interpolation::LerpS(t0, t1, t));
}
void CameraEvent::Vector2Tween::Interpolate(float t) {
  if (Config* c = CurrentConfig()) c->SetVector2(mode, key, Utils::Interpolation::LerpS(t0, t1, t));
}
void CameraEvent::Vector3Tween::Interpolate(float t) {
  if (Config* c = CurrentConfig()) c->SetVector3(mode, key, Utils::Interpolation::LerpS(t0, t1, t));
}

namespace {
template <typename Tween, typename V>
std::shared_ptr<CameraEvent::ITween> MakeTween(const std::string& mode, const std::string& key, V t0, V t1, float time) {
  // timeout starts at the full length and counts down, while time stays fixed as the divisor for
  // progress.
  auto tw = std::make_shared<Tween>();
  tw->mode = mode, tw->key = key, tw->time = time, tw->timeout = time;
  tw->t0 = t0, tw->t1 = t1;
  return tw;
}
}  // namespace

// Adds to the list without looking for a tween on the same key. Tweens run in the order added, so
// within one pass the later one has the last word.
void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, float t0, float t1, float time) {
  tweens.push_back(MakeTween<FloatTween>(mode, key, t0, t1, time));
}
void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, Vector2 t0, Vector2 t1, float time) {
  tweens.push_back(MakeTween<Vector2Tween>(mode, key, t0, t1, time));
}
void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, Vector3 t0, Vector3 t1, float time) {
  tweens.push_back(MakeTween<Vector3Tween>(mode, key, t0, t1, time));
}

void CameraEvent::SendTo(const std::string& message) const {
  if (CustomObject && !message.empty()) CustomObject->SendMessage(message);
}

void CameraEvent::OnTriggerEnter(engine::Collider& other) {
  if (!other.alive() || !other.gameObject() || !other.gameObject()->alive()) return;
  if (other.gameObject()->GetComponent<CameraTrigger>()) {
    // The first marked collider holds the event; others entering meanwhile change nothing here and
    // cannot overwrite the saved state.
    if (cameraTrigger) return;
    cameraTrigger = &other;
    Config* c = CurrentConfig();
    switch (Type) {
      case EventType::Effect:
        if (auto* fx = CameraEffects::EffectManager::Instance()) {
          if (auto* e = fx->Create(CameraEffect)) e->Play();
        }
        break;
      case EventType::ConfigParam: {
        if (!c || StringParam0.empty()) break;
        const std::string m = c->GetCurrentMode();
        // Checked before anything is saved, so an unknown key or a wrong kind leaves the
        // configuration and the saved values as they were.
        if (!Find(*c, m, StringParam0, ConfigParamValueType)) break;
        oldParam2 = m;
        oldParam0 = StringParam0;
        Saved old;
        switch (ConfigParamValueType) {
          case Kind::Bool:
            old.b = c->GetBool(m, StringParam0);
            c->SetBool(m, StringParam0, ConfigParamBool);
            break;
          case Kind::Range:
            // Read before the change: this value is both the start of the tween and what Restore
            // goes back to.
            old.f = c->GetFloat(m, StringParam0);
            if (SmoothFloatParams) SmoothParam(m, StringParam0, old.f, ConfigParamFloat, SmoothTimeout);
            else c->SetFloat(m, StringParam0, ConfigParamFloat);
            break;
          case Kind::Vector2:
            old.v2 = c->GetVector2(m, StringParam0);
            if (SmoothFloatParams) SmoothParam(m, StringParam0, old.v2, ConfigParamVector2, SmoothTimeout);
            else c->SetVector2(m, StringParam0, ConfigParamVector2);
            break;
          case Kind::Vector3:
            old.v3 = c->GetVector3(m, StringParam0);
            if (SmoothFloatParams) SmoothParam(m, StringParam0, old.v3, ConfigParamVector3, SmoothTimeout);
            else c->SetVector3(m, StringParam0, ConfigParamVector3);
            break;
          case Kind::String:
            // A missing string is saved as empty, and Restore then writes an empty string.
            old.s = c->GetString(m, StringParam0).value_or("");
            c->SetString(m, StringParam0, StringParam1);
            break;
          case Kind::Selection:
            old.s = c->GetSelection(m, StringParam0).value_or("");
            c->SetSelection(m, StringParam0, StringParam1);
            break;
        }
        // Stored after the switch, once the field matching the kind is filled; Restore reads the
        // field chosen by the same ConfigParamValueType.
        oldParam1 = old;
        break;
      }
      case EventType::ConfigMode:
        if (!c || StringParam0.empty()) break;
        oldParam0 = c->GetCurrentMode();
        // The result of the switch decides later whether Restore changes the mode back.
        if (*oldParam0 != StringParam0) paramChanged = c->SetCameraMode(StringParam0);
        break;
      case EventType::LookAt: {
        // LookAtTo needs its target object, and the source object as well if LookAtFrom is set.
        // Without LookAtTo, LookAtFrom and its object are required. When this holds, the current
        // mode's type is remembered for Restore.
        bool ok = LookAtTo ? (LookAtToObject && (!LookAtFrom || LookAtFromObject)) : (LookAtFrom && LookAtFromObject);
        CameraManager* m = CameraManager::Instance();
        if (ok && m && m->GetCurrentCameraMode()) oldCameraMode = m->GetCurrentCameraMode()->Type();
        break;
      }
      case EventType::CustomMessage:
        SendTo(StringParam0);
        break;
    }
  }
  if (RestoreOnTimeout) restorationTimeout = RestoreTimeout;
}

void CameraEvent::Update() {
  float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < tweens.size(); ++i) {
    ITween& tw = *tweens[i];
    tw.timeout -= dt;
    // Progress is one minus the share of time left: with time 2 and timeout 0.5 it is 0.75. The
    // clamp makes an overshooting last step land on 1, and a zero length goes straight to 1.
    tw.Interpolate(1 - (tw.time > 0 ? std::clamp(tw.timeout / tw.time, 0.0f, 1.0f) : 0.0f));
    // Erasing releases the tween and shifts the list, so the loop stops here; the tweens behind it
    // advance on the next Update.
    if (tw.timeout < 0) {
      tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (cameraTrigger && RestoreOnTimeout) {
    restorationTimeout -= dt;
    if (restorationTimeout < 0) Exit(true, cameraTrigger.get());
  }
}

void CameraEvent::Exit(bool onTimeout, engine::Collider* other) {
  // With neither restore flag set, leaving just frees the event for another entry and keeps the
  // change.
  if (!RestoreOnExit && !RestoreOnTimeout) {
    cameraTrigger = nullptr;
    return;
  }
  // A timeout needs only its own flag; an exit must also come from the collider that claimed the
  // event, so other objects passing through do not end it.
  bool restore = onTimeout ? RestoreOnTimeout : (RestoreOnExit && cameraTrigger && other == cameraTrigger.get());
  if (!restore) return;
  // Cleared before restoring, so running() is already false when Restore sends a message or
  // changes the mode.
  cameraTrigger = nullptr;
  Restore();
}

void CameraEvent::Restore() {
  Config* c = CurrentConfig();
  switch (Type) {
    case EventType::ConfigParam: {
      if (!c || !oldParam0 || !oldParam1 || !oldParam2) break;
      const std::string& m = *oldParam2;
      const std::string& k = *oldParam0;
      // Checked again because the current configuration may differ from the one seen on entry.
      if (!Find(*c, m, k, ConfigParamValueType)) break;
      const Saved& old = *oldParam1;
      switch (ConfigParamValueType) {
        case Kind::Bool: c->SetBool(m, k, old.b); break;
        case Kind::String: c->SetString(m, k, old.s); break;
        case Kind::Selection: c->SetSelection(m, k, old.s); break;
        case Kind::Range:
          // Starts from the value stored now, which may be partway: a change from 60 to 40 left at
          // 50 goes from 50 back to 60.
          if (SmoothFloatParams) SmoothParam(m, k, c->GetFloat(m, k), old.f, SmoothTimeout);
          else c->SetFloat(m, k, old.f);
          break;
        case Kind::Vector2:
          if (SmoothFloatParams) SmoothParam(m, k, c->GetVector2(m, k), old.v2, SmoothTimeout);
          else c->SetVector2(m, k, old.v2);
          break;
        case Kind::Vector3:
          if (SmoothFloatParams) SmoothParam(m, k, c->GetVector3(m, k), old.v3, SmoothTimeout);
          else c->SetVector3(m, k, old.v3);
          break;
      }
      break;
    }
    case EventType::ConfigMode:
      // Acts only if entry switched the mode and the old one is not current again.
      if (paramChanged && c && oldParam0 && !oldParam0->empty() && *oldParam0 != c->GetCurrentMode())
        c->SetCameraMode(*oldParam0);
      paramChanged = false;
      break;
    case EventType::LookAt:
      // Restoring here means choosing a named default configuration for the remembered camera
      // mode, not reversing a change made on entry.
      if (oldCameraMode && RestoreConfiguration && !RestoreConfigurationName.empty()) {
        if (CameraManager* m = CameraManager::Instance())
          m->SetDefaultConfiguration(*oldCameraMode, RestoreConfigurationName);
      }
      break;
    case EventType::CustomMessage:
      SendTo(StringParam1);
      break;
    // Entry saves nothing for an effect, so there is nothing to put back.
    case EventType::Effect:
      break;
  }
}

}  // namespace Game::Character
