#pragma once
// Follows the player while gliding and in rope flight: placed after each frame's movement with the
// offset in the camera's horizontal frame, rotated by the right stick, pulled back with speed and
// turned by itself along the flight path, pitch included.
#include "contracts/input_filter.h"
#include "camera/modes/camera_mode.h"
#include "camera/modes/follow_helpers.h"

namespace Game::Character {

class FlyCameraMode : public CameraMode {
 public:
  bool LerpFromLastPos = true;
  bool dbgRing = false;

  Modes::Type Type() const override { return Modes::Type::Fly; }
  void Init() override;
  void OnActivate() override;
  void Reset() override;
  void GameUpdate() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;

  float yaw() const { return rotX; }
  float pitch() const { return rotY; }
  float rollback() const { return rollbackDistance; }
  float turnRate() const { return autoRotSpeed; }
  bool followsTravel() const { return autoCameraVelocityTurn; }

 private:
  engine::Vector3 TargetPosition() const { return Target ? Target->position() : cameraTarget; }
  void AutoTurn(float dt);

  bool rotationInput = false;
  float rotationInputTimeout = 0;
  float rotX = 0, rotY = 0;
  engine::Vector3 targetVelocity;
  float rollbackDistance = 0;
  Follow::CollisionState coll;
  engine::Vector3 targetPos, lastTargetPos, springVelocity;
  engine::Handle<engine::GameObject> debugRing;
  float activateTimeout = 0, resetTimeout = 0;
  Input::PositionFilter targetFilter{10, 1.0f}, velocityFilter{10, 1.0f};
  bool autoCameraVelocityTurn = false;
  float autoRotSpeed = 0;
};

}  // namespace Game::Character
