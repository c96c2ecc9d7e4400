#pragma once
// Follows the driven vehicle. All the work is done in the physics step; the frame shows a filtered
// copy of the pose. The look-at offset is in the vehicle's frame, the camera pulls back with speed
// and, once the user stops rotating, turns by itself into the direction of travel.
// The vehicle's controller makes the vehicle the camera target (CameraManager::SetCameraTarget),
// switches to this mode's type with a fast blend and picks its configuration mode; the mode reads
// only the target's transform.
#include "contracts/input_filter.h"
#include "camera/modes/camera_mode.h"
#include "camera/modes/follow_helpers.h"

namespace Game::Character {

class VehicleCameraMode : public CameraMode {
 public:
  bool LerpFromLastPos = true;
  bool dbgRing = false;
  int filterCount = 2;
  float filterCoef = 0;

  Modes::Type Type() const override { return Modes::Type::ThirdPersonVehicle; }
  void Init() override;
  void OnActivate() override;
  void Reset() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;

  float yaw() const { return rotX; }
  float pitch() const { return rotY; }
  engine::Vector3 velocity() const { return targetVelocity; }
  float rollback() const { return rollbackDistance; }
  float turnRate() const { return autoRotSpeed; }
  bool followsTravel() const { return autoCameraVelocityTurn; }
  engine::Vector3 orbitPoint() const { return targetPos; }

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
  Input::PositionFilter camPositionFilter{2, 0}, camDirectionFilter{2, 0}, targetFilter{2, 0}, velocityFilter{2, 0};
  bool autoCameraVelocityTurn = false;
  float autoRotSpeed = 0;
};

}  // namespace Game::Character
