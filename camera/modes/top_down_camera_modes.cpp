// The orbit, RPG and RTS camera modes.
#include <algorithm>
#include <cmath>

#include "camera/config/orbit_config.h"
#include "camera/config/rpg_config.h"
#include "camera/config/rts_config.h"
#include "camera/input/game_input.h"
#include "camera/modes/follow_helpers.h"
#include "camera/modes/orbit_camera_mode.h"
#include "camera/modes/rpg_camera_mode.h"
#include "camera/modes/rts_camera_mode.h"
#include "camera/utils/debug_draw.h"
#include "camera/utils/ring_primitive.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace Game::Character {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Follow::kEps;

namespace {

// What the zoom and pitch steps of the RPG and RTS modes share.
struct TopDown {
  // Built anew for each use and owns nothing. The target point and zoom factor are copies, so
  // cameraTarget has to be final before construction; later changes to it are not seen here.
  Config& config;
  MultiCamera* view;
  engine::Transform* cam;
  Vector3 cameraTarget;
  float zoomFactor;

  // Moves the camera by s of zoom; re-measures the distance within the store's range.
  void ApplyZoom(float s, float& targetDistance) const {
    if (!config.GetBool(config.GetCurrentMode(), "EnableZoom")) return;
    float z = s * config.GetFloat("ZoomSpeed");
    // Returns before the distance is measured again, so without zoom targetDistance keeps its
    // value.
    if (std::fabs(z) <= kEps) return;
    if (view->orthographic()) {
      // An orthographic view has no visible depth change, so zoom alters its size and leaves the
      // camera where it is.
      float size = std::max(view->orthographicSize() - z * zoomFactor, 0.01f);
      view->set_orthographicSize(std::clamp(size, config.GetFloat("OrthoMin"), config.GetFloat("OrthoMax")));
    } else {
      Vector3 f = cam->forward();
      Vector3 p = cam->position() + f * z * std::max(zoomFactor, 0.01f);
      // Accepts the move only while the camera is still behind the target along its view. With the
      // target 5 units ahead, a move of 6 gives a dot product of 1 and is dropped, so the view
      // can't pass through the target and flip.
      if (Vector3::Dot(p - cameraTarget, f) <= 0) cam->set_position(p);
    }
    // Only the distance is clamped, not the position just set. The modes place the camera again
    // from targetDistance later in the same update, which is where the range takes effect.
    targetDistance = std::clamp((cam->position() - cameraTarget).magnitude(), config.GetFloat("DistanceMin"),
                                config.GetFloat("DistanceMax"));
  }
  void ZoomStep(const Input::InputManager* input, float& targetZoom, float& targetDistance, float& rotX, float& rotY,
                float dt) const {
    if (input) {
      const Input::Input& zoom = input->GetInput(InputType::Zoom);
      // A valid input replaces what is left of the previous zoom; it does not add to it.
      if (zoom.Valid) targetZoom = zoom.Get<float>();
    }
    Follow::Angles(cam->forward(), rotX, rotY);
    if (std::fabs(targetZoom) > kEps) {
      // Spreads the zoom over several frames: with dt 0.02 a step takes 0.4 of the rest, so 1
      // leaves 0.6 and then 0.36. Above dt 0.05 the step would exceed the rest, and the next line
      // cuts it to exactly what remains.
      float step = targetZoom * 20 * dt;
      if (std::fabs(targetZoom) < std::fabs(step)) step = targetZoom;
      ApplyZoom(step, targetDistance);
      targetZoom -= step;
    }
  }
  // The pitch goes from "AngleZoomMin" at the nearest distance to "AngleY" at the farthest.
  void PitchStep(float targetDistance, float& rotX, float& rotY, float dt) const {
    Follow::Angles(cam->forward(), rotX, rotY);
    float lo, hi, v;
    if (view->orthographic()) {
      lo = config.GetFloat("OrthoMin"), hi = config.GetFloat("OrthoMax"), v = view->orthographicSize();
    } else {
      lo = config.GetFloat("DistanceMin"), hi = config.GetFloat("DistanceMax"), v = targetDistance;
    }
    // Zero when the range is empty, which avoids a division by zero. A distance of 10 in a range
    // of 5 to 15 gives 0.5, and with angles of 30 and 60 the wanted pitch is 45 degrees down,
    // stored as a negative angle.
    float z = hi != lo ? (v - lo) / (hi - lo) : 0;
    float wanted = -((1 - z) * config.GetFloat("AngleZoomMin") + z * config.GetFloat("AngleY")) * Mathf::Deg2Rad;
    // Closes half the gap at dt 0.01 and all of it from dt 0.02 on; the clamp stops longer frames
    // from overshooting.
    rotY += (wanted - rotY) * Mathf::Clamp01(50 * dt);
  }
  void Yaw(bool forced, float activateTimeout, float& rotX) const {
    // The player's own yaw survives only when the mode allows rotation, nothing forces the default
    // and the activation time has run out.
    if (!config.GetBool(config.GetCurrentMode(), "EnableRotation") || forced || activateTimeout > 0)
      rotX = -config.GetFloat("DefaultAngleX") * Mathf::Deg2Rad;
  }
  void Rotate(Vector2 r, float& rotX) const {
    // Turns the yaw only, because the pitch belongs to the zoom. It has to come after Yaw, which
    // could otherwise overwrite the input: r.x of 10 at speed 2 adds 0.2 radians.
    if (config.GetBool(config.GetCurrentMode(), "EnableRotation") && r.sqrMagnitude() > kEps)
      rotX += r.x * config.GetFloat("RotationSpeed") * 0.01f;
  }
};

Vector3 RayPoint(const engine::Ray& ray, float length) { return ray.origin() + ray.direction() * length; }

}  // namespace

// Orbit

void OrbitCameraMode::Init() {
  CameraMode::Init();
  if (engine::Transform* cam = cameraTransform()) cam->LookAt(cameraTarget);
  config = GetComponent<OrbitConfig>();
}

Vector3 OrbitCameraMode::PointAhead(const engine::Ray& ray) const {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, hit)) return hit.point;
  // With nothing hit, a point 100 units along the ray stands in, so callers get a pivot in either
  // case.
  return RayPoint(ray, 100);
}

void OrbitCameraMode::Retarget(engine::Transform* target, float interpolate, Vector2 rotate) {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  // Setting both points alike means a running interpolation has nothing left to travel. The target
  // is dereferenced, so callers pass only non-null ones.
  cameraTarget = newTarget = target->position();
  // PostUpdate interpolates while this is at least 0. The -0.1 from OnActivate therefore skips
  // that phase, while the 0.1 from SetCameraTarget holds back input for a moment.
  interpolateTime = interpolate;
  cam->LookAt(cameraTarget);
  targetDistance = (cam->position() - cameraTarget).magnitude();
  // Must be cleared before RotateBy, which does nothing while a pointer pan is under way.
  panValid = false;
  RotateBy(rotate);
  lastPanPosition = Vector2();
}

void OrbitCameraMode::OnActivate() {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  if (Target) {
    Retarget(Target.get(), -0.1f, Vector2(1, 1));
    return;
  }
  // Without a target the pivot becomes whatever the camera already looks at, so activation does
  // not swing the view elsewhere. The zero rotation that follows still applies the pitch limits.
  cameraTarget = PointAhead(engine::Ray(cam->position(), cam->forward()));
  targetDistance = (cam->position() - cameraTarget).magnitude();
  RotateBy(Vector2());
  lastPanPosition = Vector2();
}

void OrbitCameraMode::SetCameraTarget(engine::Transform* target) {
  CameraMode::SetCameraTarget(target);
  if (target) Retarget(target, 0.1f, Vector2());
}

void OrbitCameraMode::RotateBy(Vector2 r) {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config || config->GetBool(config->GetCurrentMode(), "DisableRotation") || panValid) return;
  // Pitch is turned and limited before yaw, since the limit below rebuilds the direction from the
  // heading in f, read before the yaw turn.
  cam->RotateAround(cameraTarget, cam->right(), -r.y * config->GetFloat("RotationSpeedY"));
  Vector3 f = cam->forward();
  float p = -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * Mathf::Rad2Deg;
  float yMin = config->GetFloat("RotationYMin"), yMax = config->GetFloat("RotationYMax");
  // A limit counts only when it is tighter than the end of the setting's own range. With a range
  // end of 90, a RotationYMax of 90 restricts nothing, while 60 brings a pitch of 75 back to 60.
  float rangeMin = config->GetFloatMin(config->GetCurrentMode(), "RotationYMin");
  float rangeMax = config->GetFloatMax(config->GetCurrentMode(), "RotationYMax");
  float limit = p;
  if (yMin > rangeMin && p < yMin) limit = yMin;
  if (yMax < rangeMax && p > yMax) limit = yMax;
  if (limit != p) {
    cam->set_forward(Follow::Direction(std::atan2(f.x, f.z), -limit * Mathf::Deg2Rad));
    cam->set_position(cameraTarget - cam->forward() * targetDistance);
  }
  cam->RotateAround(cameraTarget, Vector3::up(), r.x * config->GetFloat("RotationSpeedX"));
  // Puts the camera back at exactly targetDistance, so rounding in the repeated rotations can't
  // make it drift.
  cam->set_position(cameraTarget - cam->forward() * targetDistance);
}

void OrbitCameraMode::ZoomBy(float a) {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config || config->GetBool(config->GetCurrentMode(), "DisableZoom")) return;
  float s = a * config->GetFloat("ZoomSpeed");
  if (std::fabs(s) <= kEps) return;
  float zf = GetZoomFactor();
  if (IsOrthoCamera()) {
    ViewCamera->set_orthographicSize(std::max(ViewCamera->orthographicSize() - s * zf, 0.01f));
    return;
  }
  Vector3 f = cam->forward();
  Vector3 p = cam->position() + f * s * std::max(zf, 0.01f);
  // The same check as in TopDown::ApplyZoom: a step that would carry the camera past the target is
  // dropped whole. There is no distance range here, so the distance measured next is taken as it
  // is.
  if (Vector3::Dot(p - cameraTarget, f) <= 0) cam->set_position(p);
  targetDistance = (cam->position() - cameraTarget).magnitude();
}

// Shifts camera and pivot by the same amount, so view direction and distance stay as they were.
// Callers check the camera and config first.
void OrbitCameraMode::MoveBy(Vector3 v) {
  engine::Transform* cam = cameraTransform();
  if (!config->GetBool(config->GetCurrentMode(), "DragLimits")) {
    cam->set_position(cam->position() + v);
    cameraTarget += v;
    return;
  }
  Vector3 p = cam->position() + v;
  Vector2 lx = config->GetVector2("DragLimitX"), ly = config->GetVector2("DragLimitY"),
          lz = config->GetVector2("DragLimitZ");
  // Each limit is a pair of minimum and maximum, in that order, as std::clamp requires.
  p = Vector3(std::clamp(p.x, lx.x, lx.y), std::clamp(p.y, ly.x, ly.y), std::clamp(p.z, lz.x, lz.y));
  // The pivot gets the movement that remains after clamping: with an x limit of 10, a camera at 9
  // and a move of 3, both advance by 1.
  cameraTarget += p - cam->position();
  cam->set_position(p);
}

void OrbitCameraMode::PanByPointer(Vector2 p) {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config || config->GetBool(config->GetCurrentMode(), "DisablePan")) return;
  // The first call of a pan only records the pointer; measuring from an older position would make
  // the view jump.
  if (!panValid) {
    lastPanPosition = p;
    panValid = true;
    return;
  }
  Vector2 d = p - lastPanPosition;
  lastPanPosition = p;
  // Negated so that the scene follows the pointer, and scaled by the zoom factor so that panning
  // adapts to the zoom.
  MoveBy(-(cam->right() * d.x + cam->up() * d.y) * config->GetFloat("PanSpeed") * GetZoomFactor() * 0.01f);
}

void OrbitCameraMode::PanByStick(Vector2 m) {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config || config->GetBool(config->GetCurrentMode(), "DisablePan") || m.sqrMagnitude() <= kEps) return;
  // The stick gives a direction, not a position, so the camera moves with it and no earlier value
  // is needed.
  MoveBy((cam->right() * m.x + cam->up() * m.y) * config->GetFloat("PanSpeed") * GetZoomFactor() * 0.1f);
}

void OrbitCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  if (disableInput || !cam || !config) return;
  float dt = engine::Time::deltaTime();
  // Input is ignored until the time is used up. The camera keeps its direction and slides along
  // with the pivot, which covers a share of 10 * dt of the rest per frame, or 0.2 at dt 0.02.
  if (interpolateTime >= 0) {
    interpolateTime -= dt;
    cameraTarget = Vector3::Lerp(cameraTarget, newTarget, Mathf::Clamp01(10 * dt));
    cam->set_position(cameraTarget - cam->forward() * targetDistance);
    targetDistance = (cam->position() - cameraTarget).magnitude();
    return;
  }
  if (!InputManager) return;
  ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
  const Input::Input& pan = InputManager->GetInput(InputType::Pan);
  if (pan.Valid) {
    PanByPointer(pan.Get<Vector2>());
  } else {
    const Input::Input& move = InputManager->GetInput(InputType::Move);
    if (move.Valid) PanByStick(move.Get<Vector2>());
    // Ends the pan, so the next one records a fresh start and RotateBy works again.
    panValid = false;
  }
  const Input::Input& zoom = InputManager->GetInput(InputType::Zoom);
  if (zoom.Valid) ZoomBy(zoom.Get<float>());
  const Input::Input& rotate = InputManager->GetInput(InputType::Rotate);
  if (rotate.Valid) RotateBy(rotate.Get<Vector2>());
  const Input::Input& reset = InputManager->GetInput(InputType::Reset);
  if (reset.Valid && reset.Get<bool>()) {
    Vector3 mouse = engine::Input::mousePosition();
    // Picks the point under the mouse as the next pivot. The movement starts in the next
    // PostUpdate, and a negative TargetInterpolation would leave the pivot where it is.
    newTarget = PointAhead(ViewCamera->ScreenPointToRay(mouse));
    interpolateTime = config->GetFloat("TargetInterpolation");
  }
}

// RPG

void RPGCameraMode::Init() {
  CameraMode::Init();
  if (engine::Transform* cam = cameraTransform()) cam->LookAt(cameraTarget);
  config = GetComponent<RPGConfig>();
  Utils::DebugDraw::Enabled = true;
  targetFilter = Input::PositionFilter(10, 1.0f);
  targetFilter.Reset(Target ? Target->position() : cameraTarget);
  // Created even when dbgRing is off, so FixedStepUpdate can show it as soon as the flag is
  // switched on.
  if (!debugRing) debugRing = Utils::RingPrimitive::Create(3, 3, 0.1f, 50, engine::Color(1, 0, 0, 1));
  debugRing->SetActive(dbgRing);
  if (config) {
    // Both callbacks hold a raw this, so the mode has to outlive their use by the config. The
    // first stores the starting distance and the second blends from it: from 10 to a Distance of
    // 6, t 0.5 gives 8.
    config->TransitionStartCallback = [this](const std::string&, const std::string&) {
      transitDistance = targetDistance;
    };
    config->TransitCallback = [this](const std::string&, float t) {
      targetDistance = transitDistance + (config->GetFloat("Distance") - transitDistance) * Mathf::Clamp01(t);
    };
  }
}

void RPGCameraMode::Place() {
  engine::Transform* cam = cameraTransform();
  // Computed before the camera is turned, so the offset follows the heading from before this call.
  // Needs a camera and a config, which the callers check.
  cameraTarget = targetPos + Follow::OffsetInCameraFrame(*config, cam);
  cam->set_forward(Follow::Direction(rotX, rotY));
  cam->set_position(cameraTarget - cam->forward() * targetDistance);
}

void RPGCameraMode::Restart() {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config) return;
  targetDistance = config->GetFloat("Distance");
  Vector3 t = Target ? Target->position() : cameraTarget;
  // Puts the target point, the smoothed point and the filter on the same spot, so the view starts
  // there without gliding in from an old position.
  cameraTarget = targetPos = t;
  targetFilter.Reset(t);
  TopDown td{*config, ViewCamera.get(), cam, cameraTarget, GetZoomFactor()};
  td.PitchStep(targetDistance, rotX, rotY, engine::Time::deltaTime());
  td.Yaw(true, activateTimeout, rotX);
  Place();
}

void RPGCameraMode::OnActivate() {
  if (config) config->SetCameraMode(DefaultConfiguration);
  Restart();
  // Holds the default yaw in PostUpdate for this long, though rotate input still adds to it.
  activateTimeout = 2.0f;
}

void RPGCameraMode::Reset() {
  activateTimeout = 0.1f;
  // Drops zoom left over from before, which would otherwise change the distance that Restart sets.
  targetZoom = 0;
  Restart();
}

void RPGCameraMode::SetCameraTarget(engine::Transform* target) { CameraMode::SetCameraTarget(target); }

void RPGCameraMode::FixedStepUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config) return;
  float dt = engine::Time::deltaTime();
  targetFilter.AddSample(Target ? Target->position() : cameraTarget);
  Vector2 dz = config->GetVector2("DeadZone");
  if (dz.sqrMagnitude() > kEps) {
    Follow::DeadZoneStep(targetPos, targetFilter.GetValue(), dz, springVelocity, config->GetFloat("Spring"), dt, cam);
    if (debugRing) {
      Utils::RingPrimitive::Generate(debugRing.get(), dz.x, dz.y, 0.1f, 50);
      debugRing->SetActive(dbgRing);
    }
  } else {
    targetPos = Vector3::SmoothDamp(targetPos, targetFilter.GetValue(), springVelocity, config->GetFloat("Spring"), dt);
  }
  if (collision) {
    float share = 1, allowed = 0;
    collision->ProcessCollision(cameraTarget, cameraTarget, cam->forward(), targetDistance, share, allowed);
  }
  UpdateTargetDummy();
}

void RPGCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  if (disableInput || !cam || !config) return;
  float dt = engine::Time::deltaTime();
  if (InputManager) {
    ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
    TopDown td{*config, ViewCamera.get(), cam, cameraTarget, GetZoomFactor()};
    // Order matters: the pitch depends on the distance the zoom leaves, rotate input adds to the
    // yaw chosen before it, and Place uses the finished angles.
    td.ZoomStep(InputManager.get(), targetZoom, targetDistance, rotX, rotY, dt);
    td.PitchStep(targetDistance, rotX, rotY, dt);
    td.Yaw(false, activateTimeout, rotX);
    const Input::Input& rotate = InputManager->GetInput(InputType::Rotate);
    if (rotate.Valid) td.Rotate(rotate.Get<Vector2>(), rotX);
    Place();
  }
  // Counts down even without an input manager, so the activation phase does not wait for one.
  activateTimeout -= dt;
}

// RTS

void RTSCameraMode::Init() {
  CameraMode::Init();
  if (engine::Transform* cam = cameraTransform()) cam->LookAt(cameraTarget);
  config = GetComponent<RTSConfig>();
}

void RTSCameraMode::OnActivate() {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config) return;
  config->SetCameraMode(DefaultConfiguration);
  targetDistance = config->GetFloat("Distance");
  groundPlane = engine::Plane(Vector3::up(), config->GetFloat("GroundOffset"));
  if (Target) cameraTarget = Target->position();
  TopDown td{*config, ViewCamera.get(), cam, cameraTarget, GetZoomFactor()};
  td.PitchStep(targetDistance, rotX, rotY, engine::Time::deltaTime());
  td.Yaw(true, activateTimeout, rotX);
  activateTimeout = 2.0f;
}

void RTSCameraMode::Reset() {
  activateTimeout = 0.1f;
  targetZoom = 0;
  if (config) targetDistance = config->GetFloat("Distance");
  // Only the state is changed here; the next PostUpdate with an input manager moves the camera.
  if (Target) cameraTarget = Target->position();
}

void RTSCameraMode::SetCameraTarget(engine::Transform* target) {
  CameraMode::SetCameraTarget(target);
  if (target) cameraTarget = target->position();
}

void RTSCameraMode::FixedStepUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam || !collision) return;
  float share = 1, allowed = 0;
  collision->ProcessCollision(cameraTarget, cameraTarget, cam->forward(), targetDistance, share, allowed);
}

bool RTSCameraMode::IsInMapBounds(Vector3 point) const {
  Vector2 c = config->GetVector2("MapCenter"), s = config->GetVector2("MapSize");
  // The lower edges belong to the map and the upper ones do not: centre 0 and size 100 accept -50
  // but not 50. The y of both settings stands for world z.
  return point.x >= c.x - s.x / 2 && point.x < c.x + s.x / 2 && point.z >= c.y - s.y / 2 && point.z < c.y + s.y / 2;
}

Vector3 RTSCameraMode::ClampToMap(Vector3 from, Vector3 to, bool soft) const {
  const std::string& m = config->GetCurrentMode();
  // A locked axis keeps its value from the starting point. The locks apply to world x and z,
  // whichever way the camera faces.
  if (config->GetBool(m, "DisableHorizontal")) to.x = from.x;
  if (config->GetBool(m, "DisableVertical")) to.z = from.z;
  Vector2 c = config->GetVector2("MapCenter"), s = config->GetVector2("MapSize");
  // A soft clamp allows SoftBorder beyond the edge: with centre 0, size 100 and a border of 5 the
  // limits are -55 and 55, otherwise -50 and 50.
  float b = soft ? config->GetFloat("SoftBorder") : 0;
  to.x = std::clamp(to.x, c.x - s.x / 2 - b, c.x + s.x / 2 + b);
  to.z = std::clamp(to.z, c.y - s.y / 2 - b, c.y + s.y / 2 + b);
  return to;
}

Vector3 RTSCameraMode::GroundHit(const engine::Ray& ray) const {
  float enter = 0;
  if (groundPlane.Raycast(ray, enter)) return RayPoint(ray, enter);
  // A ray that misses the plane still yields a point, at the current camera distance.
  return RayPoint(ray, targetDistance);
}

void RTSCameraMode::Drag(Vector2 p) {
  engine::Transform* cam = cameraTransform();
  if (panning) {
    // Casts the ray from where the drag began, so the hit reflects pointer movement alone. From
    // the moved camera, its own shift would feed back into the result. PostUpdate sets the final
    // position afterwards.
    cam->set_position(panCameraPos);
    Vector3 h = GroundHit(ViewCamera->ScreenPointToRay(Vector3(p.x, p.y, 0)));
    // Moves the target against the pointer, so the grabbed ground stays under it: grabbed at x 10
    // and now over 13, a target that began at 0 goes to -3.
    Vector3 next(panCameraTarget.x - (h.x - panMousePosition.x), panCameraTarget.y,
                 panCameraTarget.z - (h.z - panMousePosition.z));
    next = ClampToMap(cameraTarget, next, true);
    // The displacement of this step, after clamping, is what Momentum continues with on release.
    dragVelocity = next - cameraTarget;
    dragSlowdown = 1;
    cameraTarget = next;
    return;
  }
  panCameraTarget = cameraTarget;
  panCameraPos = cam->position();
  Vector3 ground;
  // Drags at the height of the ground found under the pointer; if none is found, the previous
  // plane stays in use.
  if (Input::GameInput::FindWaypointPosition(p, ground)) groundPlane = engine::Plane(Vector3::up(), -ground.y);
  panMousePosition = GroundHit(ViewCamera->ScreenPointToRay(Vector3(p.x, p.y, 0)));
  panning = true;
}

void RTSCameraMode::Momentum(float dt) {
  if (dragVelocity.sqrMagnitude() > kEps) {
    // The factor falls steadily while the velocity is multiplied by it again each frame, so
    // braking grows stronger. With dt 0.1 the factors 0.9, 0.8 and 0.7 leave about half after
    // three frames, and at 0 the motion ends.
    dragSlowdown = std::max(dragSlowdown - dt, 0.0f);
    dragVelocity = dragVelocity * dragSlowdown;
    cameraTarget = ClampToMap(cameraTarget, cameraTarget + dragVelocity * dt * config->GetFloat("DragMomentum") * 100,
                              true);
  }
  Vector2 c = config->GetVector2("MapCenter"), s = config->GetVector2("MapSize");
  float soft = config->GetFloat("SoftBorder");
  // Without a soft border there is no margin to return from, and the division below needs a
  // positive width.
  if (soft <= 0) return;
  auto pushBack = [&](float& v, float lo, float hi) {
    // The push grows with the overshoot: at -53 with an edge of -50, a border of 5 and dt 0.01 it
    // adds 0.24.
    if (v < lo) v += (lo - v) / soft * 40 * dt;
    if (v > hi) v -= (v - hi) / soft * 40 * dt;
  };
  pushBack(cameraTarget.x, c.x - s.x / 2, c.x + s.x / 2);
  pushBack(cameraTarget.z, c.y - s.y / 2, c.y + s.y / 2);
}

void RTSCameraMode::KeyMove(Vector2 m) {
  if (m.sqrMagnitude() <= kEps) return;
  engine::Transform* cam = cameraTransform();
  Vector3 F = Follow::Flat(cam->forward()), R = Follow::Flat(cam->right());
  Vector3 next = cameraTarget + (F * m.y + R * m.x) * config->GetFloat("MoveSpeed") * 0.1f * GetZoomFactor();
  // Uses the hard limits, so a key press in the soft margin brings the target straight back to the
  // map edge.
  cameraTarget = ClampToMap(cameraTarget, next, false);
}

void RTSCameraMode::BorderMove(Vector2 p, float dt) {
  float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
  float o = config->GetFloat("ScreenBorderOffset");
  Vector2 d;
  float f = 0;
  // The strength rises from 0 at the inner side of the strip to 1 at the screen edge: an offset of
  // 20 with the pointer at 5 gives 0.75. In a corner the value from the vertical test is the one
  // used.
  if (p.x <= o) d.x = -1, f = 1 - p.x / o;
  else if (p.x >= W - o) d.x = 1, f = 1 - (W - p.x) / o;
  if (p.y <= o) d.y = -1, f = 1 - p.y / o;
  else if (H - p.y <= o) d.y = 1, f = 1 - (H - p.y) / o;
  if (d.sqrMagnitude() <= kEps) return;
  // Keeps diagonal movement as fast as straight movement: (1, 1) becomes about 0.71 on each axis.
  d = d.normalized();
  engine::Transform* cam = cameraTransform();
  Vector3 F = Follow::Flat(cam->forward()), R = Follow::Flat(cam->right());
  Vector3 goal = cameraTarget + (F * d.y + R * d.x) * Mathf::Clamp01(f) * dt * config->GetFloat("ScreenBorderSpeed") *
                                    GetZoomFactor();
  cameraTarget = ClampToMap(cameraTarget, Vector3::Lerp(cameraTarget, goal, Mathf::Clamp01(50 * dt)), false);
}

void RTSCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  if (disableInput || !cam || !config) return;
  float dt = engine::Time::deltaTime();
  if (InputManager) {
    const std::string& m = config->GetCurrentMode();
    // Has to precede the construction of td, which copies cameraTarget.
    if (config->GetBool(m, "FollowTargetY") && Target) cameraTarget.y = Target->position().y;
    ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
    TopDown td{*config, ViewCamera.get(), cam, cameraTarget, GetZoomFactor()};
    td.ZoomStep(InputManager.get(), targetZoom, targetDistance, rotX, rotY, dt);
    td.PitchStep(targetDistance, rotX, rotY, dt);
    td.Yaw(false, activateTimeout, rotX);
    const Input::Input& rotate = InputManager->GetInput(InputType::Rotate);
    // Rotate input excludes moving: drag, momentum, keys and border are handled only in frames
    // without it.
    if (rotate.Valid) {
      td.Rotate(rotate.Get<Vector2>(), rotX);
    } else {
      if (config->GetBool(m, "DraggingMove")) {
        const Input::Input& pan = InputManager->GetInput(InputType::Pan);
        if (pan.Valid) {
          Drag(pan.Get<Vector2>());
        } else {
          Momentum(dt);
          // Lets the next valid pan start a new grab and opens the way for keys and border below.
          panning = false;
        }
      }
      if (!panning) {
        const Input::Input& move = InputManager->GetInput(InputType::Move);
        if (config->GetBool(m, "KeyMove") && move.Valid) KeyMove(move.Get<Vector2>());
        if (config->GetBool(m, "ScreenBorderMove")) {
          Vector3 mouse = engine::Input::mousePosition();
          BorderMove(Vector2(mouse.x, mouse.y), dt);
        }
      }
    }
    // Comes after the movement steps, because Drag leaves the camera at the drag's starting
    // position and the target may have moved since the angles were computed.
    cam->set_forward(Follow::Direction(rotX, rotY));
    cam->set_position(cameraTarget - cam->forward() * targetDistance);
  }
  activateTimeout -= dt;
}

}  // namespace Game::Character
