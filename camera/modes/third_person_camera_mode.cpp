/*
 * Moves a smoothed orbit point after the target and hangs the camera behind it along a yaw and
 * pitch. The fixed step samples the target into a filter, updates the collision distances and
 * moves targetPos; PostUpdate then turns input and follow speed into angles, derives the look-at
 * point and writes the camera. The camera's own forward is part of the state: RotateBy reads the
 * angles back from it, so turns made by the auto reset or AutoAim are carried on. Init has to find
 * a config first, since FixedStepUpdate and PostUpdate return at once without one.
 */
#include "camera/modes/third_person_camera_mode.h"

#include <cmath>
#include <limits>

#include "camera/camera_sensitivity_slider.h"
#include "camera/config/third_person_config.h"
#include "camera/config/third_person_config_big.h"
#include "contracts/i_auto_aim_source.h"
#include "camera/modes/third_person_camera_mode_big.h"
#include "camera/utils/debug_draw.h"
#include "camera/utils/ring_primitive.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace Game::Character {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// The smallest positive float, so comparing with it is in effect a test for nonzero.
constexpr float kEps = std::numeric_limits<float>::denorm_min();

// Horizontal unit direction. A vertical input gives the zero vector, which avoids dividing by
// almost zero.
Vector3 Flat(Vector3 v) {
  Vector3 f(v.x, 0, v.z);
  float m = f.magnitude();
  return m < 0.00001f ? Vector3() : f / m;
}
}  // namespace

Config* ThirdPersonCameraMode::FindConfig() const { return GetComponent<ThirdPersonConfig>(); }
Config* ThirdPersonCameraModeBIG::FindConfig() const { return GetComponent<ThirdPersonConfigBIG>(); }

void ThirdPersonCameraMode::Init() {
  CameraMode::Init();
  if (LerpFromLastPos) targetPos = TargetPosition();
  if (engine::Transform* cam = cameraTransform()) cam->LookAt(cameraTarget);
  config = FindConfig();
  lastTargetPos = TargetPosition();
  targetVelocity = 0;
  if (dbgRing) {
    // One ring for the mode, kept across re-activations.
    if (!debugRing) debugRing = Utils::RingPrimitive::Create(3, 3, 0.1f, 50, engine::Color(1, 0, 0, 1));
    debugRing->SetActive(dbgRing);
  }
  targetFilter = Input::PositionFilter(10, 1.0f);
  targetFilter.Reset(TargetPosition());
  Utils::DebugDraw::Enabled = true;
  resetTimeout = 0;
}

void ThirdPersonCameraMode::OnActivate() {
  if (config) config->SetCameraMode(DefaultConfiguration);
  targetVelocity = 0;
  // While this runs down, PostUpdate overrides yaw and pitch to look along the target's forward.
  activateTimeout = 1.0f;
}

void ThirdPersonCameraMode::Reset() { activateTimeout = 1.0f; }

void ThirdPersonCameraMode::GameUpdate() {
  CameraMode::GameUpdate();
  // With neither spring nor dead zone there is nothing to smooth, so the orbit point takes the
  // filtered position here as well as in the fixed step.
  if (config && config->GetFloat("Spring") <= 0 && config->GetVector2("DeadZone").sqrMagnitude() <= kEps)
    targetPos = targetFilter.GetValue();
  UpdateTargetDummy();
}

// The offset's x and z follow the camera's horizontal heading and y is world height, so looking up
// or down does not shift the point. Without a camera only the height applies.
Vector3 ThirdPersonCameraMode::GetOffsetPos() const {
  Vector3 o = config && config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Vector3();
  engine::Transform* cam = cameraTransform();
  if (!cam) return Vector3::up() * o.y;
  return Flat(cam->forward()) * o.z + Flat(cam->right()) * o.x + Vector3::up() * o.y;
}

// Dereferences config unchecked, so the caller must have tested it.
void ThirdPersonCameraMode::CollisionStep(float dt) {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  Vector3 p = targetPos + GetOffsetPos();
  float D = config->GetFloat("Distance");
  Vector3 h = GetTargetHeadPos();
  if (collision) {
    collision->ProcessCollision(p, h, cam->forward(), D, collisionTargetDist, collisionDistance);
  } else {
    collisionTargetDist = 1;
    collisionDistance = D;
  }
  // A zero wanted distance says nothing about the look-at point.
  if (D > 0) collisionTargetDist = std::min(collisionTargetDist, collisionDistance / D);
  float clip = collision ? collision->GetClipSpeed() : contracts::ICameraCollision::kDefaultClipSpeed;
  float ret = collision ? collision->GetReturnSpeed() : contracts::ICameraCollision::kDefaultReturnSpeed;
  // Pulling in and moving back out have separate speeds, each a share of the gap per step: from 5
  // to 3 with k 0.5 gives 4.
  float k = targetDistance > collisionDistance ? clip : ret;
  targetDistance += (collisionDistance - targetDistance) * k;
  float targetClip = collision ? collision->GetTargetClipSpeed() : contracts::ICameraCollision::kDefaultTargetClipSpeed;
  float returnTarget = collision ? collision->GetReturnTargetSpeed() : contracts::ICameraCollision::kDefaultReturnTargetSpeed;
  currCollisionTargetDist =
      Mathf::SmoothDamp(currCollisionTargetDist, collisionTargetDist, collisionTargetVelocity,
                        currCollisionTargetDist > collisionTargetDist ? targetClip : returnTarget, dt);
}

void ThirdPersonCameraMode::FixedStepUpdate() {
  if (!config) return;
  float dt = engine::Time::deltaTime();
  targetFilter.AddSample(TargetPosition());
  // Has to run before the dead zone test, which can return early while the target stands inside
  // the zone.
  CollisionStep(dt);

  Vector3 f = targetFilter.GetValue();
  Vector2 dz = config->GetVector2("DeadZone");
  float spring = config->GetFloat("Spring");
  if (dz.sqrMagnitude() > kEps) {
    Vector3 d = f - targetPos;
    float L = d.magnitude();
    // The zone's radius lies between dz.x and dz.y, so a distance above neither is inside. This
    // also keeps a zero L from the division below.
    if (!(L > dz.x || L > dz.y)) return;
    Vector3 u = d / L;
    engine::Transform* cam = cameraTransform();
    Vector3 l = cam ? cam->InverseTransformDirection(u) : u;
    float a = std::atan2(l.x, l.z);
    // Radius of the ellipse in the target's direction as the camera sees it. With a zone of (3, 4)
    // and the target 5 to the side, r is 3 and the orbit point heads 2 units that way, which
    // leaves the target on the edge.
    float r = std::sqrt((dz.x * std::sin(a)) * (dz.x * std::sin(a)) + (dz.y * std::cos(a)) * (dz.y * std::cos(a)));
    if (L > r) targetPos = Vector3::SmoothDamp(targetPos, targetPos + u * (L - r), springVelocity, spring, dt);
    if (dbgRing && debugRing) {
      Utils::RingPrimitive::Generate(debugRing.get(), dz.x, dz.y, 0.1f, 50);
      debugRing->transform()->set_position(targetPos + Vector3::up() * 2.0f);
      Vector3 ahead = cam ? Flat(cam->forward()) : Vector3();
      debugRing->transform()->set_rotation(
          engine::Quaternion::LookRotation(ahead.sqrMagnitude() > 0 ? ahead : Vector3::forward()));
    }
  } else {
    targetPos = Vector3::SmoothDamp(targetPos, f, springVelocity, spring, dt);
  }
}

void ThirdPersonCameraMode::RotateBy(Vector2 r, float dt) {
  rotationInput = r.x * r.x + r.y * r.y > kEps;
  rotationInputTimeout += dt;
  if (rotationInput) {
    rotationInputTimeout = 0;
    hasRotated = true;
  }
  Vector3 f = cameraTransform()->forward();
  rotX = std::atan2(f.x, f.z);
  rotY = std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z));
  float sensitivity = CameraSensitivitySlider::sensitivityValue;
  rotY += r.y * config->GetFloat("RotationSpeedY") * sensitivity;
  rotX += r.x * config->GetFloat("RotationSpeedX") * sensitivity;
  // Limits are in degrees with down positive, the opposite sign of rotY: at RotationYMax 80, a p
  // of 86 sets rotY to -80 degrees in radians.
  float p = -rotY * Mathf::Rad2Deg;
  float yMax = config->GetFloat("RotationYMax"), yMin = config->GetFloat("RotationYMin");
  if (p > yMax) rotY = -yMax * Mathf::Deg2Rad;
  if (p < yMin) rotY = -yMin * Mathf::Deg2Rad;
}

void ThirdPersonCameraMode::PostUpdate() {
  if (disableInput || !InputManager || !config) return;
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  float dt = engine::Time::deltaTime();
  // Holding the input keeps renewing the timeout, so the view stays behind the target until
  // shortly after release.
  if (InputManager->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
  ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
  const Input::Input& rotate = InputManager->GetInput(InputType::Rotate);
  if (rotate.Valid) RotateBy(rotate.Get<Vector2>(), dt);

  // Yaw follow: running sideways turns the camera after the target.
  Vector3 step = targetPos - lastTargetPos;
  // Height is left out, and the cap of 5 units per frame keeps a teleport from reading as enormous
  // speed.
  float s = std::min(std::sqrt(step.x * step.x + step.z * step.z), 5.0f);
  targetVelocity = dt > kEps ? s / dt : 0;
  const Input::Input& move = InputManager->GetInput(InputType::Move);
  if (move.Valid) {
    Vector2 m = move.Get<Vector2>();
    m = m.magnitude() > 0.00001f ? m / m.magnitude() : Vector2();
    // For a unit input the sine equals m.x, so running straight ahead adds no yaw. The clamp fades
    // the turn back in during the first second after rotate input.
    rotX += std::sin(std::atan2(m.x, m.y)) * dt * config->GetFloat("FollowCoef") * targetVelocity * 0.2f *
            Mathf::Clamp01(rotationInputTimeout);
  }

  // Look-at point: towards the head while the space before it is blocked.
  Vector3 offsetPoint = targetPos + GetOffsetPos();
  // A smoothed ratio of 0.75 moves the look-at point a quarter of the way to the head.
  float towardsHead = Mathf::Clamp01(1 - currCollisionTargetDist);
  cameraTarget = offsetPoint + (GetTargetHeadPos() - offsetPoint) * towardsHead;

  float defaultPitch = config->GetFloat("DefaultYRotation");
  if (!rotationInput && targetVelocity > 0.1f) {
    float c = -rotY * Mathf::Rad2Deg;
    float t = Mathf::Clamp01(Mathf::Clamp01(rotationInputTimeout) *
                             Mathf::Clamp01(targetVelocity * config->GetFloat("AutoYRotation") * dt));
    // Moves a share t from the current pitch to the default: 40 degrees with default 20 and t 0.25
    // gives 35.
    rotY = -(c + (defaultPitch - c) * t) * Mathf::Deg2Rad;
  }

  activateTimeout -= dt;
  Vector3 g = TargetForward();
  if (activateTimeout > 0) {
    rotY = -defaultPitch * Mathf::Deg2Rad;
    rotX = std::atan2(g.x, g.z);
  }
  Vector3 dir(std::sin(rotX) * std::cos(rotY), std::sin(rotY), std::cos(rotX) * std::cos(rotY));

  if (AutoReset) {
    resetTimeout -= dt;
    if (rotationInputTimeout < 0.1f) resetTimeout = AutoResetTimeout;
    // Only a view the player has turned is brought back, and hasRotated drops once both angles are
    // within 0.1 radians of the goal.
    if (resetTimeout < 0 && hasRotated) {
      float b = -defaultPitch * Mathf::Deg2Rad;
      float a = std::atan2(g.x, g.z);
      if (std::fabs(a - rotX) < 0.1f && std::fabs(b - rotY) < 0.1f) hasRotated = false;
      Vector3 goal(std::sin(a) * std::cos(b), std::sin(b), std::cos(a) * std::cos(b));
      Quaternion q = Quaternion::FromToRotation(dir, goal);
      dir = Quaternion::Slerp(Quaternion::identity(), q, dt * AutoResetSpeed * 10) * dir;
    }
  }

  cam->set_forward(dir);
  // Uses the forward set just above, so the order keeps cameraTarget on the view axis at
  // targetDistance.
  cam->set_position(cameraTarget - cam->forward() * targetDistance);
  lastTargetPos = targetPos;

  AutoAim(dt);
}

void ThirdPersonCameraMode::AutoAim(float dt) {
  contracts::IAutoAimSource* source = core::Seam<contracts::IAutoAimSource>::Find();
  if (!source || !source->UseAutoAim()) return;
  engine::Transform* T = source->AutoAimTarget();
  if (T && !T->gameObject()->activeInHierarchy()) return;
  bool aim = InputManager->GetInput<bool>(InputType::Aim, false);
  // Once the turn has lasted AutoAimDuration it stays off until aim is released or the target is
  // gone, so the player can steer away while still aiming.
  if (currentAutoAimPerformed) {
    if (!aim || !T) {
      currentAutoAimPerformed = false;
      currentAutoAimDuration = 0;
    }
    return;
  }
  if (!aim || !T) return;
  engine::Transform* cam = cameraTransform();
  Vector3 f = cam->forward();
  Vector3 toTarget = T->position() + source->TargetLocalOffset() - cam->position();
  cam->set_forward(f + (toTarget - f) * Mathf::Clamp01(AutoAimSensitivity * dt));
  currentAutoAimDuration += dt;
  if (currentAutoAimDuration >= AutoAimDuration) currentAutoAimPerformed = true;
}

}  // namespace Game::Character
