#pragma once
// The camera that follows the player on foot: orbits the target at the configured distance, turns
// with the rotate input, follows sideways movement, settles back to the default pitch, snaps
// behind the target on demand, pulls in where the collision says and turns towards the auto-aim
// target while aiming. Tuning comes from the ThirdPersonConfig store on the same object.
#include "contracts/input_filter.h"
#include "camera/modes/camera_mode.h"

namespace Game::Character {

class ThirdPersonCameraMode : public CameraMode {
 public:
  float AutoResetTimeout = 1.0f;
  float AutoResetSpeed = 1.0f;
  bool AutoReset = true;
  bool LerpFromLastPos = true;
  bool dbgRing = false;
  float AutoAimSensitivity = 1.0f;
  float AutoAimDuration = 0.2f;

  Modes::Type Type() const override { return Modes::Type::ThirdPerson; }
  void Init() override;
  void OnActivate() override;
  void Reset() override;
  void GameUpdate() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;

  // Yaw and pitch of the view direction, radians (pitch negative looking down).
  float yaw() const { return rotX; }
  float pitch() const { return rotY; }
  engine::Vector3 orbitPoint() const { return targetPos; }
  float followSpeed() const { return targetVelocity; }
  bool autoAimPerformed() const { return currentAutoAimPerformed; }
  engine::GameObject* deadZoneRing() const { return debugRing.get(); }
  float autoAimElapsed() const { return currentAutoAimDuration; }

 protected:
  // The store this mode reads.
  virtual Config* FindConfig() const;

 private:
  engine::Vector3 TargetPosition() const { return Target ? Target->position() : cameraTarget; }
  engine::Vector3 TargetForward() const { return Target ? Target->forward() : engine::Vector3::forward(); }
  engine::Vector3 GetOffsetPos() const;
  void CollisionStep(float dt);
  void RotateBy(engine::Vector2 r, float dt);
  void AutoAim(float dt);

  bool rotationInput = false;
  float rotationInputTimeout = 0;
  bool hasRotated = false;
  float rotX = 0, rotY = 0;
  float targetVelocity = 0;
  float collisionDistance = 0;
  float currCollisionTargetDist = 0, collisionTargetDist = 0, collisionTargetVelocity = 0;
  engine::Vector3 targetPos, lastTargetPos, springVelocity;
  float activateTimeout = 0;
  float resetTimeout = 0;
  Input::PositionFilter targetFilter{10, 1.0f};
  float currentAutoAimDuration = 0;
  bool currentAutoAimPerformed = false;
  engine::Handle<engine::GameObject> debugRing;
};

}  // namespace Game::Character
