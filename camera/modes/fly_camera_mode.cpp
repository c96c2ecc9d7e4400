/*
 * Places the camera behind a smoothed copy of the target's position. FixedStepUpdate filters the
 * position, moves targetPos after it and lets the collision adjust targetDistance; GameUpdate
 * turns the change of targetPos since the last PostUpdate into a velocity; PostUpdate works out
 * the angles and the look-at point and sets the camera. The steps feed each other in a ring:
 * rollbackDistance, set in PostUpdate, lengthens the distance asked for in the next
 * FixedStepUpdate. Init has to find the configuration store first, because the follow steps need
 * its values.
 */
#include "camera/modes/fly_camera_mode.h"

#include <algorithm>

#include "camera/config/fly_config.h"
#include "contracts/controls.h"
#include "camera/utils/debug_draw.h"
#include "camera/utils/ring_primitive.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace Game::Character {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using Follow::kEps;

void FlyCameraMode::Init() {
  CameraMode::Init();
  if (LerpFromLastPos) targetPos = TargetPosition();
  if (engine::Transform* cam = cameraTransform()) cam->LookAt(cameraTarget);
  config = GetComponent<FlyConfig>();
  // Every switch to the mode starts from the store's defaults and document.
  if (config) config->Awake();
  lastTargetPos = TargetPosition();
  targetVelocity = Vector3();
  if (dbgRing) {
    if (!debugRing) debugRing = Utils::RingPrimitive::Create(3, 3, 0.1f, 50, engine::Color(1, 0, 0, 1));
    debugRing->SetActive(dbgRing);
  }
  // New filters, seeded with the present position and no velocity, so samples from an earlier use
  // of the mode cannot pull the camera.
  targetFilter = Input::PositionFilter(10, 1.0f);
  velocityFilter = Input::PositionFilter(10, 1.0f);
  targetFilter.Reset(TargetPosition());
  velocityFilter.Reset(Vector3());
  Utils::DebugDraw::Enabled = true;
  resetTimeout = 0;
}

void FlyCameraMode::OnActivate() {
  CameraMode::OnActivate();
  if (config) config->SetCameraMode(DefaultConfiguration);
  activateTimeout = 1.0f;
  targetVelocity = Vector3();
}

void FlyCameraMode::Reset() { activateTimeout = 1.0f; }

void FlyCameraMode::GameUpdate() {
  CameraMode::GameUpdate();
  if (!config) return;
  // With neither spring nor dead zone there is nothing to smooth, so targetPos is put on the
  // target every frame, not just moved on physics steps.
  if (config->GetFloat("Spring") <= 0 && config->GetVector2("DeadZone").sqrMagnitude() <= kEps)
    targetPos = TargetPosition();
  UpdateTargetDummy();
  float dt = engine::Time::deltaTime();
  if (dt > 0) {
    targetVelocity = (targetPos - lastTargetPos) / dt;
    velocityFilter.AddSample(targetVelocity);
  }
}

void FlyCameraMode::FixedStepUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!config || !cam) return;
  float dt = engine::Time::deltaTime();
  targetFilter.AddSample(TargetPosition());
  Vector3 o = Follow::OffsetInCameraFrame(*config, cam);
  Follow::CollisionStep(collision, targetPos + o, GetTargetHeadPos(), cam->forward(),
                        config->GetFloat("Distance") + rollbackDistance, dt, coll, targetDistance);
  Vector2 dz = config->GetVector2("DeadZone");
  if (dz.sqrMagnitude() > kEps) {
    Follow::DeadZoneStep(targetPos, targetFilter.GetValue(), dz, springVelocity, config->GetFloat("Spring"), dt, cam);
  } else {
    targetPos = Vector3::SmoothDamp(targetPos, targetFilter.GetValue(), springVelocity, config->GetFloat("Spring"), dt);
  }
}

void FlyCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!config || !cam) return;
  float dt = engine::Time::deltaTime();
  if (InputManager && InputManager->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
  ViewCamera->SetFieldOfView(config->GetFloat("FOV"));

  Vector2 stick(Controls::GetAxis("Horizontal_R"), Controls::GetAxis("Vertical_R"));
  rotationInput = stick.x * stick.x + stick.y * stick.y > kEps;
  rotationInputTimeout += dt;
  if (rotationInput) {
    rotationInputTimeout = 0;
    autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
  }
  Follow::RotateByStick(*config, cam->forward(), stick, rotX, rotY);

  Vector3 o = Follow::OffsetInCameraFrame(*config, cam);
  // A ratio of 1 keeps the offset point and 0 moves the look-at point onto the head pivot; 0.75
  // goes a quarter of the way.
  cameraTarget = Vector3::Lerp(targetPos + o, GetTargetHeadPos(), Mathf::Clamp01(1 - coll.currCollisionTargetDist));

  activateTimeout -= dt;
  if (activateTimeout > 0) {
    // TravelPitchDeg is positive downwards and rotY positive upwards, hence the minus: a 45 degree
    // dive gives about -0.79.
    rotY = -Follow::TravelPitchDeg(velocityFilter.GetValue()) * Mathf::Deg2Rad;
    Vector3 g = Target ? Target->forward() : Vector3::forward();
    rotX = std::atan2(g.x, g.z);
  }
  AutoTurn(dt);
  Vector3 dir = Follow::Direction(rotX, rotY);
  cam->set_forward(dir);
  float D = config->GetFloat("Distance");
  // The clamp limits the pull-back to one extra Distance. With Distance 4, SpeedRollback 0.02 and
  // speed 25 it is 4 * 0.5 = 2.
  rollbackDistance = D * Mathf::Clamp01(config->GetFloat("SpeedRollback") * velocityFilter.GetValue().magnitude());
  cam->set_position(cameraTarget - cam->forward() * targetDistance);
  lastTargetPos = targetPos;
}

// Turns yaw and pitch towards the flight direction while resetTimeout has run out; stick use
// within the last 0.1 seconds starts it again. It must follow the stick and activation steps, as
// it works on the angles they leave.
void FlyCameraMode::AutoTurn(float dt) {
  if (!config->GetBool(config->GetCurrentMode(), "AutoReset")) return;
  resetTimeout -= dt;
  if (rotationInputTimeout < 0.1f) resetTimeout = config->GetFloat("AutoResetTimeout");
  if (resetTimeout > 0) {
    autoCameraVelocityTurn = false;
    return;
  }
  resetTimeout = 0;
  float a = rotX;
  float s = targetVelocity.magnitude() * 3.6f;
  float W = config->GetFloat("WhenRotateSpeed");
  float minSpeed = config->GetFloat("AutoTurnMinSpeed"), maxSpeed = config->GetFloat("AutoTurnMaxSpeed");
  // Two thresholds keep the turn from flickering: with W = 36 it starts above a speed of 10 and,
  // once started, holds down to a speed of 1. Below that the goal keeps the present yaw and only
  // the pitch follows the travel.
  if (s > W || (autoCameraVelocityTurn && s > 0.1f * W)) {
    a = std::atan2(targetVelocity.x, targetVelocity.z);
    autoCameraVelocityTurn = true;
  } else {
    autoRotSpeed = minSpeed;
    if (s < 0.1f * W) autoCameraVelocityTurn = false;
  }
  Vector3 goal = Follow::Direction(a, -Follow::TravelPitchDeg(velocityFilter.GetValue()) * Mathf::Deg2Rad);
  Vector3 cur = Follow::Direction(rotX, rotY);
  float A = Follow::AngleDeg(cur, goal);
  float X = std::min(autoRotSpeed * config->GetFloat("AutoTurnAcceleration"), maxSpeed);
  // The rate grows by a factor on each call but not past the degrees still to go. From 10 with
  // factor 1.1 it becomes 11 when 50 degrees remain, 10.5 when 10.5 remain, and stays 10 when 5
  // remain.
  autoRotSpeed = A < autoRotSpeed ? autoRotSpeed : std::min(A, X);
  float stepAngle = Follow::TurnTowards(cur, goal, autoRotSpeed * dt);
  if (stepAngle < kEps) autoRotSpeed = minSpeed;
  Follow::Angles(cur, rotX, rotY);
}

}  // namespace Game::Character
