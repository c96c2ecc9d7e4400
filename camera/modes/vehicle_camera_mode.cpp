/*
 * Turns the target's motion, the right stick and an automatic turn into a camera pose. Each
 * physics step smooths the orbit point, updates yaw rotX and pitch rotY, and feeds the resulting
 * position and direction to two filters, whose values PostUpdate copies to the transform. The
 * order within the step decides who wins: the stick acts first, AutoTurn may turn further, and the
 * activation window overrides both. Init has to run first, since it finds the config without which
 * the step and PostUpdate return at once.
 */
#include "camera/modes/vehicle_camera_mode.h"

#include <algorithm>

#include "camera/config/car_config.h"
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

void VehicleCameraMode::Init() {
  CameraMode::Init();
  if (LerpFromLastPos) targetPos = TargetPosition();
  engine::Transform* cam = cameraTransform();
  if (cam) cam->LookAt(cameraTarget);
  config = GetComponent<CarConfig>();
  // Seeded with the present position so the first step does not measure a speed from the origin.
  lastTargetPos = TargetPosition();
  targetVelocity = Vector3();
  if (dbgRing) {
    if (!debugRing) debugRing = Utils::RingPrimitive::Create(3, 3, 0.1f, 50, engine::Color(1, 0, 0, 1));
    debugRing->SetActive(dbgRing);
  }
  camPositionFilter = Input::PositionFilter(filterCount, filterCoef);
  camDirectionFilter = Input::PositionFilter(filterCount, filterCoef);
  targetFilter = Input::PositionFilter(filterCount, filterCoef);
  velocityFilter = Input::PositionFilter(filterCount, filterCoef);
  camPositionFilter.Reset(cam ? cam->position() : Vector3());
  camDirectionFilter.Reset(cam ? cam->forward() : Vector3::forward());
  targetFilter.Reset(TargetPosition());
  velocityFilter.Reset(Vector3());
  Utils::DebugDraw::Enabled = true;
  resetTimeout = 0;
}

void VehicleCameraMode::OnActivate() {
  CameraMode::OnActivate();
  if (config) config->SetCameraMode(DefaultConfiguration);
  activateTimeout = 1.0f;
  targetVelocity = Vector3();
}

void VehicleCameraMode::Reset() { activateTimeout = 1.0f; }

void VehicleCameraMode::FixedStepUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!config || !cam) return;
  float dt = engine::Time::deltaTime();
  Vector3 T = TargetPosition();
  targetFilter.AddSample(T);
  if (dt > 0) {
    // Height is dropped, so climbing or falling adds no speed. Moving 0.5 along x in 0.02 s gives
    // 25.
    targetVelocity = Vector3((T.x - lastTargetPos.x) / dt, 0, (T.z - lastTargetPos.z) / dt);
    velocityFilter.AddSample(targetVelocity);
  }
  Vector2 dz = config->GetVector2("DeadZone");
  if (dz.sqrMagnitude() > kEps) {
    Follow::DeadZoneStep(targetPos, targetFilter.GetValue(), dz, springVelocity, config->GetFloat("Spring"), dt, cam);
    // The velocity is measured between raw positions on this path, so it stays the vehicle's speed.
    lastTargetPos = T;
  } else {
    targetPos = Vector3::SmoothDamp(lastTargetPos, T, springVelocity, config->GetFloat("Spring"), dt);
    lastTargetPos = targetPos;
  }

  Vector2 stick(Controls::GetAxis("Horizontal_R"), Controls::GetAxis("Vertical_R"));
  rotationInput = stick.x * stick.x + stick.y * stick.y > kEps;
  rotationInputTimeout += dt;
  if (rotationInput) {
    rotationInputTimeout = 0;
    autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
  }
  Follow::RotateByStick(*config, cam->forward(), stick, rotX, rotY);

  Vector3 o = Follow::OffsetInTargetFrame(*config, Target.get());
  float D = config->GetFloat("Distance");
  // The pull-back is capped at one extra Distance: with Distance 6, SpeedRollback 0.02 and a speed
  // of 25 the factor is 0.5, so 3 is added.
  rollbackDistance = D * Mathf::Clamp01(config->GetFloat("SpeedRollback") * velocityFilter.GetValue().magnitude());
  Follow::CollisionStep(collision, targetPos + o, GetTargetHeadPos(), cam->forward(), D + rollbackDistance, dt, coll,
                        targetDistance);
  // A currCollisionTargetDist of 1 keeps the offset point; 0 moves the look-at point onto the head
  // position.
  cameraTarget = Vector3::Lerp(targetPos + o, GetTargetHeadPos(), Mathf::Clamp01(1 - coll.currCollisionTargetDist));

  AutoTurn(dt);

  // Comes after the stick and AutoTurn so that, while the window is open, the angles set here
  // replace theirs.
  if (InputManager && InputManager->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
  activateTimeout -= dt;
  if (activateTimeout > 0) {
    rotY = -config->GetFloat("DefaultYRotation") * Mathf::Deg2Rad;
    Vector3 g = Target ? Target->forward() : Vector3::forward();
    rotX = std::atan2(g.x, g.z);
  }
  Vector3 dir = Follow::Direction(rotX, rotY);
  camPositionFilter.AddSample(cameraTarget - dir * targetDistance);
  camDirectionFilter.AddSample(dir);
}

void VehicleCameraMode::AutoTurn(float dt) {
  if (!config->GetBool(config->GetCurrentMode(), "AutoReset")) return;
  resetTimeout -= dt;
  // Stick use within the last 0.1 s rearms the wait, so the countdown runs only once the stick
  // rests.
  if (rotationInputTimeout < 0.1f) resetTimeout = config->GetFloat("AutoResetTimeout");
  if (resetTimeout > 0) {
    autoCameraVelocityTurn = false;
    return;
  }
  resetTimeout = 0;
  float a = rotX;
  Vector3 v = velocityFilter.GetValue();
  float s = v.magnitude() * 3.6f;
  float W = config->GetFloat("WhenRotateSpeed");
  float minSpeed = config->GetFloat("AutoTurnMinSpeed"), maxSpeed = config->GetFloat("AutoTurnMaxSpeed");
  // Two thresholds prevent flicker: with WhenRotateSpeed 20, following starts above 20 km/h and
  // holds until the speed falls to 2. Otherwise the yaw goal is the present rotX and only the
  // pitch returns to its default.
  if (s > W || (autoCameraVelocityTurn && s > 0.1f * W)) {
    a = std::atan2(v.x, v.z);
    autoCameraVelocityTurn = true;
  } else {
    autoRotSpeed = minSpeed;
    if (s < 0.1f * W) autoCameraVelocityTurn = false;
  }
  Vector3 goal = Follow::Direction(a, -config->GetFloat("DefaultYRotation") * Mathf::Deg2Rad);
  Vector3 cur = Follow::Direction(rotX, rotY);
  float A = Follow::AngleDeg(cur, goal);
  autoRotSpeed = std::min(autoRotSpeed + config->GetFloat("AutoTurnAcceleration") * dt, maxSpeed);
  // Needs AutoTurnMinSpeed no greater than AutoTurnMaxSpeed, as std::clamp requires ordered
  // bounds. Close to the goal the floor falls with the angle: a minimum of 10 with 4 degrees left
  // gives a floor of 4.
  autoRotSpeed = std::clamp(autoRotSpeed, std::min(minSpeed, A), maxSpeed);
  float stepAngle = Follow::TurnTowards(cur, goal, autoRotSpeed * dt);
  if (stepAngle < kEps) autoRotSpeed = minSpeed;
  Follow::Angles(cur, rotX, rotY);
}

void VehicleCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!config || !cam) return;
  ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
  cam->set_forward(camDirectionFilter.GetValue());
  cam->set_position(camPositionFilter.GetValue());
}

}  // namespace Game::Character
