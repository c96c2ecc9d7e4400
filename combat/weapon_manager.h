/*
 * Declares the scene-wide manager that weapons ask for muzzle effects and tracers. A shot sets
 * isFlashing and flashTimeout, and Update clears the flag when the time has run out.
 */
#pragma once
// The scene's shot effects and muzzle-flash timing.
#include "contracts/shot_sfx_type.h"
#include "core/scene_singleton.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class GunSFX;
namespace engine {
class Transform;
}

class WeaponManager : public core::SceneSingleton<WeaponManager> {
 public:
  static constexpr float TracerDestroyTime = 1.0f;

  engine::Handle<GunSFX> GunShotSfx;
  engine::Handle<GunSFX> LaserShotSfx;
  engine::Handle<GunSFX> AlternativeLaserShotSfx;
  bool DoFlash = true;
  // Length of one flash in seconds, copied into flashTimeout at every shot.
  float FlashDuration = 0.1f;
  engine::Handle<engine::GameObject> chooseWeaponPanel;
  float flashTimeout = 0;
  bool isFlashing = false;

  // Returns whatever Find gives, so callers check for null before use.
  static WeaponManager* Instance() { return Find(); }

  void Update() override;

  void StartShootSFX(engine::Transform* parent, ShotSFXType type);
  GunSFX* GetShotSFX(ShotSFXType type) const;
  void StopShootSFX() { isFlashing = false; }
  void ResetShootSFX();
  void StartTraceSfx(engine::Transform* parent, engine::GameObject* traceSfx, engine::Vector3 shootDirection,
                     float traceLength);
  void CloseWeaponPanel();
};
