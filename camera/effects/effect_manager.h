#pragma once
// Holds the camera effects, one per kind, created on first request, and steps them after the camera
// mode and the mode blend have placed the camera.
#include <vector>

#include "camera/effects/camera_effect.h"
#include "camera/effects/effect_type.h"
#include "contracts/i_effect_manager.h"
#include "core/scene_singleton.h"
#include "engine/scene/game_object.h"

namespace Game::Character::CameraEffects {

class EffectManager : public core::SceneSingleton<EffectManager>, public contracts::IEffectManager {
 public:
  static EffectManager* Instance() { return Find(); }

  CameraEffect* Create(Type type);
  template <typename T>
  T* Create() {
    if (T* existing = gameObject()->GetComponent<T>()) return existing;
    T* e = gameObject()->AddComponent<T>();
    Register(e);
    e->Init();
    return e;
  }
  void Register(CameraEffect* effect);
  void Delete(CameraEffect* effect);
  void StopAll();
  void PostUpdate();
  bool IsRegistered(const CameraEffect* effect) const;
  void PlayFall(float impactVelocity) override;
  void SetSprintShake(bool on) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Handle<CameraEffect>> effects;
};

}  // namespace Game::Character::CameraEffects
