/*
 * Decides how far the camera may stand from its target when something is in the way. Each request
 * first picks a point between head and target, then lets the configured algorithm adjust the
 * distance from there, and finally chooses the near clip plane to suit. Awake builds the
 * algorithms from the config and Start reads the normal near plane, so both come before the first
 * request.
 */
#include "camera/collision/camera_collision.h"

#include "camera/camera_manager.h"
#include "camera/config/collision_config.h"
#include "engine/base/log.h"
#include "engine/math/vector3.h"

namespace Game::Character {

void CameraCollision::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::ICameraCollision>::Connect(this);
  Enabled = true;
  // An assigned camera wins, then the manager's, then one on this object.
  if (!unityCamera) {
    if (CameraManager* m = CameraManager::Instance()) unityCamera = m->ViewCamera.get();
    if (!unityCamera) unityCamera = gameObject()->GetComponent<MultiCamera>();
  }
  if (!config) config = gameObject()->GetComponent<CollisionConfig>();
  if (!config) {
    // Without its store the service answers with a free view and the store's default values.
    engine::Log::Error("CameraCollision: no CollisionConfig on '" + gameObject()->name() + "'");
    Enabled = false;
    return;
  }
  // Defaults are loaded before the algorithms receive the config.
  if (config->Params.empty()) config->LoadDefault();
  targetCollision = std::make_unique<TargetCollision>(config.get());
  simpleCollision = std::make_unique<SimpleCollision>(config.get());
  volumetricCollision = std::make_unique<VolumetricCollision>(config.get());
  sphericalCollision = std::make_unique<SphericalCollision>(config.get());
}

void CameraCollision::Start() {
  if (!config) return;
  standartNeapClipPlane = config->GetFloat("NearClipPlane");
  if (unityCamera) unityCamera->set_nearClipPlane(standartNeapClipPlane);
  // Records what the camera was given, so the first request changes the plane only if it needs
  // another.
  cameraNearClipPlanes = standartNeapClipPlane;
}

void CameraCollision::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::ICameraCollision>::Disconnect(this);
}

// An unknown name gives null, which the caller takes as no distance check.
ViewCollision* CameraCollision::GetCollisionAlgorithm(std::string_view name) const {
  if (name == "Simple") return simpleCollision.get();
  if (name == "Spherical") return sphericalCollision.get();
  if (name == "Volumetric") return volumetricCollision.get();
  return nullptr;
}

ViewCollision::CollisionClass CameraCollision::GetCollisionClass(const engine::Collider* collider) const {
  if (!config) return ViewCollision::GetCollisionClass(collider, "Player", "CameraTransparent");
  return ViewCollision::GetCollisionClass(collider, config->StringOrEmpty("IgnoreCollisionTag"),
                                          config->StringOrEmpty("TransparentCollisionTag"));
}

void CameraCollision::SetCollisionConfig(const std::string& modeName) {
  if (config) config->SetCameraMode(modeName);
}

void CameraCollision::ProcessCollision(engine::Vector3 cameraTarget, engine::Vector3 targetHead, engine::Vector3 dir,
                                       float distance, float& collisionTarget, float& collisionDistance) {
  if (Enabled && config) {
    // A fraction of the way from head to target: 0 is the head, 1 the target, 0.5 halfway.
    collisionTarget = targetCollision->CalculateTarget(targetHead, cameraTarget);
    std::optional<std::string> name = config->GetSelection("CollisionAlgorithm");
    // Without a usable algorithm the requested distance stands, but the target fraction still
    // applies.
    if (ViewCollision* algo = name ? GetCollisionAlgorithm(*name) : nullptr) {
      engine::Vector3 p = engine::Vector3::Lerp(targetHead, cameraTarget, collisionTarget);
      distance = algo->Process(p, dir, distance);
    }
  } else {
    // The view is left free: the full target and the requested distance.
    collisionTarget = 1;
  }
  collisionDistance = distance;
  ControllCameraNearClipPlanes(distance);
}

void CameraCollision::ControllCameraNearClipPlanes(float collisionDistance) {
  // A close camera gets the low-distance plane; a distance exactly at the threshold keeps the
  // normal one.
  float wanted = collisionDistance < DistanceToSwitchNearClipPlanes ? LowDistanceNearClipPlanes : standartNeapClipPlane;
  // Compares with the last value chosen here, so the camera is written only on a change.
  if (wanted != cameraNearClipPlanes) {
    if (unityCamera) unityCamera->set_nearClipPlane(wanted);
    cameraNearClipPlanes = wanted;
  }
}

}  // namespace Game::Character
