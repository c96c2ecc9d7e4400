#pragma once
// The scene's crosshair and every hitscan shot: camera shots toward the crosshair, direction shots
// and plain ray casts, all answered in the one shared CastResult.
#include <memory>

#include "contracts/cast_result.h"
#include "contracts/i_target_manager.h"
#include "core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/scene/component.h"

class HitEntity;
namespace contracts {
class IPlayer;
}
class RangedWeapon;
namespace engine {
class Camera;
class Image;
class Transform;
}  // namespace engine
namespace contracts {
class IMultiCamera;
}

class TargetManager : public core::SceneSingleton<TargetManager>, public contracts::ITargetManager {
 public:
  static constexpr float VehiclePierceRange = 4.0f;
  static constexpr const char* AutoAimKey = "AutoAim";

  int AimingLayerMask = 0;
  int ShootingLayerMask = 0;
  bool HideCrosshair = false;
  std::shared_ptr<CastResult> castResult;
  engine::Handle<engine::Image> CrosshairImage;
  engine::Color CrosshairColor{1, 1, 1, 1};
  // The crosshair's anchor at rest; its position is a screen point. Unset: the screen centre.
  engine::Handle<engine::Transform> CrosshairStart;
  float autoAimPositioningSpeed = 1.0f;
  float aimingUpdateRate = 0.5f;
  engine::Vector3 crosshairImagePosition;
  static inline int chatacterLayerNumber = -1;
  bool UseAutoAim = false;
  bool MoveCrosshair = true;
  bool ColorCrosshair = true;
  engine::Handle<engine::Transform> AutoAimTarget;
  // The game camera; taken from the camera manager when unset (the main camera without one).
  engine::Handle<contracts::IMultiCamera> Camera;
  engine::Vector3 HumanoidWeaponHoldPosition{0, 1, 0};
  engine::Vector3 ropeAimPosition;
  engine::Handle<contracts::IPlayer> player;
  engine::Vector3 autoAimOffset;

  static TargetManager* Instance() { return Find(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  const CastResult& ShootFromCamera(HitEntity* owner, engine::Vector3 scatterVector, RangedWeapon* customWeapon);
  const CastResult& ShootFromCamera(HitEntity* owner, engine::Vector3 scatterVector, engine::Vector3& shotDirVector,
                                    float maxShotDistance, RangedWeapon* customWeapon, bool humanoidShoot);
  const CastResult& ShootAt(HitEntity* owner, engine::Vector3 direction, float maxShootDistance);
  const CastResult& ShootFromAt(HitEntity* owner, engine::Vector3 fromPos, engine::Vector3 direction,
                                float maxShootDistance);
  const CastResult& CastWithRay(HitEntity* owner, engine::Ray ray, float maxDistance);

  engine::Ray GetCameraScreenPointToRay() const;
  engine::Vector3 CurrCrosshairPosition() const;
  engine::Vector3 RopeAimPosition() const override { return ropeAimPosition; }
  void FollowAutoAimTarget(bool firing) override;
  engine::Vector3 TargetLocalOffset() const;
  // The crosshair anchor's screen point.
  engine::Vector3 CrosshairStartPosition() const;

  void LoadAutoAim();
  void SaveAutoAim();
  void ChangeAutoAim();
  // The periodic search for a living target under the crosshair.
  void SlowUpdate();

  // Through the game camera, else the main camera.
  engine::Ray ScreenRay(engine::Vector3 screenPoint) const;
  engine::Vector3 ToScreen(engine::Vector3 world) const;
  engine::Vector3 CameraPosition() const;
  engine::Vector3 CameraForward() const;
  float FarClip() const;

 private:
  contracts::IMultiCamera* GameCamera() const;
  void UpdateCrosshair();
  float searchTimer_ = 0;
  bool searching_ = false;
};
