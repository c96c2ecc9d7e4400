/*
 * Moves the crosshair and answers shots with ray casts. A timed search picks the living entity
 * under the resting crosshair. Each frame the wanted crosshair point is taken from that target or
 * from the anchor, and with auto aim on the image eases toward it. Camera shots first work out a
 * start and a direction; they and the direct shots all end in CastWithRay, which fills one shared
 * result. Start sets the search going, and camera data comes through helpers with fallbacks.
 */
#include "combat/target_manager.h"

#include <algorithm>
#include <vector>

#include "contracts/i_camera_manager.h"
#include "contracts/i_multi_camera.h"
#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "contracts/i_player_interactions_manager.h"
#include "combat/factions_manager.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "contracts/i_vehicle_status.h"
#include "core/profile/base_profile.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"

using engine::Vector3;

namespace {
// Looks on the collider's own object, not on its parents; a null collider gives null.
HitEntity* EntityOf(engine::Collider* c) {
  return c ? c->gameObject()->GetComponent<HitEntity>() : nullptr;
}
}  // namespace

void TargetManager::Awake() {
  SceneSingleton::Awake();
  // Makes this object reachable through the ITargetManager seam; OnDestroy withdraws it again.
  core::Seam<contracts::ITargetManager>::Connect(this);
  chatacterLayerNumber = engine::LayerMask::NameToLayer("Character");
}

void TargetManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::ITargetManager>::Disconnect(this);
}

void TargetManager::FollowAutoAimTarget(bool firing) {
  if (!UseAutoAim) return;
  // The crosshair follows and colours only while a target exists and the weapon is not firing;
  // during fire it returns to its anchor. With auto aim off both flags keep their last values.
  MoveCrosshair = !firing && AutoAimTarget;
  ColorCrosshair = MoveCrosshair;
}

void TargetManager::Start() {
  if (contracts::IPlayer* p = core::Seam<contracts::IPlayerInteractionsManager>::Get().CurrentPlayer()) player = p;
  castResult = std::make_shared<CastResult>();
  if (!CrosshairImage) engine::Log::Warning("Crosshair Image is not set!");
  if (CrosshairImage && CrosshairStart) {
    crosshairImagePosition = CrosshairStartPosition();
    // The smoothed point starts where the crosshair rests, not at the screen's corner.
    ropeAimPosition = crosshairImagePosition;
    searching_ = true;
    // The first search runs at once below, so the timer starts with a full period before the next
    // one.
    searchTimer_ = aimingUpdateRate;
    SlowUpdate();
    LoadAutoAim();
  } else {
    // Without both an image and an anchor there is nothing to move, so auto aim is off and the
    // timed search never starts.
    UseAutoAim = false;
  }
}

contracts::IMultiCamera* TargetManager::GameCamera() const {
  if (Camera) return Camera.get();
  contracts::ICameraManager* cm = core::Seam<contracts::ICameraManager>::Find();
  return cm ? cm->viewCamera() : nullptr;
}

namespace {
bool Usable(contracts::IMultiCamera* mc) { return mc && mc->CheckCameras(); }
}  // namespace

// The camera helpers share one order: a usable game camera, then the main camera, then a fixed
// value. Callers therefore need no camera check of their own.
engine::Ray TargetManager::ScreenRay(Vector3 p) const {
  if (auto* mc = GameCamera(); Usable(mc)) return mc->ScreenPointToRay(p);
  if (engine::Camera* cam = engine::Camera::main()) return cam->ScreenPointToRay(p);
  return engine::Ray({0, 0, 0}, {0, 0, 1});
}

Vector3 TargetManager::ToScreen(Vector3 p) const {
  if (auto* mc = GameCamera(); Usable(mc)) return mc->WorldToScreenPoint(p);
  if (engine::Camera* cam = engine::Camera::main()) return cam->WorldToScreenPoint(p);
  return Vector3::zero();
}

Vector3 TargetManager::CameraPosition() const {
  if (auto* mc = GameCamera(); Usable(mc)) return mc->cameraTransform()->position();
  if (engine::Camera* cam = engine::Camera::main()) return cam->transform()->position();
  return Vector3::zero();
}

Vector3 TargetManager::CameraForward() const {
  if (auto* mc = GameCamera(); Usable(mc)) return mc->cameraTransform()->forward();
  if (engine::Camera* cam = engine::Camera::main()) return cam->transform()->forward();
  return Vector3::forward();
}

float TargetManager::FarClip() const {
  if (auto* mc = GameCamera(); Usable(mc)) return mc->farClipPlane();
  if (engine::Camera* cam = engine::Camera::main()) return cam->farClipPlane;
  return 1000.0f;
}

Vector3 TargetManager::CrosshairStartPosition() const {
  if (CrosshairStart) return CrosshairStart->position();
  return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0};
}

Vector3 TargetManager::CurrCrosshairPosition() const {
  if (CrosshairImage) return CrosshairImage->transform()->position();
  return CrosshairStartPosition();
}

// The search looks through the resting point, not through the moved crosshair, so following a
// target does not steer the next search.
engine::Ray TargetManager::GetCameraScreenPointToRay() const { return ScreenRay(CrosshairStartPosition()); }

Vector3 TargetManager::TargetLocalOffset() const {
  engine::Transform* t = AutoAimTarget.get();
  if (!t) return Vector3::zero();
  // The offset turns with the target: (0, 1.5, 0) is 1.5 units along its own up axis, even when it
  // leans.
  return t->right() * autoAimOffset.x + t->up() * autoAimOffset.y + t->forward() * autoAimOffset.z;
}

void TargetManager::LoadAutoAim() { UseAutoAim = BaseProfile::ResolveValue<bool>(AutoAimKey, true); }

void TargetManager::SaveAutoAim() { BaseProfile::StoreValue<bool>(UseAutoAim, AutoAimKey); }

void TargetManager::ChangeAutoAim() {
  UseAutoAim = !UseAutoAim;
  // Update stops placing the image once auto aim is off, so it is put back on its anchor here.
  if (CrosshairImage) CrosshairImage->transform()->set_position(CrosshairStartPosition());
  SaveAutoAim();
}

void TargetManager::SlowUpdate() {
  // Cleared first, so a miss, a wall or a dead entity leaves no target.
  AutoAimTarget = nullptr;
  if (!isActiveAndEnabled()) return;
  // The nearest hit that is not the player's own body: behind a third-person hero the centre ray
  // often crosses the hero first, who must never become its own target.
  std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(GetCameraScreenPointToRay(), FarClip(), AimingLayerMask);
  // The search below takes the first match, so the hits must be in order of distance.
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  engine::Transform* self = player ? player->Entity()->transform() : nullptr;
  auto it = std::find_if(hits.begin(), hits.end(), [self](const engine::RaycastHit& h) {
    return h.collider && !(self && h.collider->transform()->IsChildOf(self));
  });
  if (it == hits.end()) return;
  // Only this nearest hit counts: an entity behind a wall is not found.
  HitEntity* e = EntityOf(it->collider);
  if (e && !e->IsDead()) {
    AutoAimTarget = e->transform();
    autoAimOffset = e->NpcShootVectorOffset;
  }
}

void TargetManager::Update() {
  if (searching_) {
    searchTimer_ -= engine::Time::deltaTime();
    if (searchTimer_ <= 0) {
      // Adding the period keeps the overshoot: with a period of 0.5, a timer at -0.1 next waits
      // 0.4 seconds.
      searchTimer_ += aimingUpdateRate;
      SlowUpdate();
    }
  }
  // The share of the remaining way covered this frame: speed 1 at 0.02 seconds moves 2 percent.
  // The clamp stops a long frame from overshooting.
  float t = engine::Mathf::Clamp01(autoAimPositioningSpeed * engine::Time::deltaTime());
  ropeAimPosition += (crosshairImagePosition - ropeAimPosition) * t;
  if (UseAutoAim && CrosshairImage) CrosshairImage->transform()->set_position(ropeAimPosition);
  // Runs after the easing, so a new wanted point takes effect in the next frame.
  UpdateCrosshair();
}

void TargetManager::UpdateCrosshair() {
  engine::Image* img = CrosshairImage.get();
  if (!img) return;
  if (HideCrosshair) {
    img->set_enabled(false);
    return;
  }
  img->set_enabled(true);
  if (AutoAimTarget) {
    // This only sets the point to ease toward; Update moves the image.
    crosshairImagePosition = MoveCrosshair ? ToScreen(AutoAimTarget->position() + TargetLocalOffset())
                                           : CrosshairStartPosition();
    img->set_color(ColorCrosshair && UseAutoAim ? engine::Color(1, 0, 0, 1) : CrosshairColor);
  } else {
    crosshairImagePosition = CrosshairStartPosition();
    img->set_color(CrosshairColor);
  }
}

const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, Vector3 scatterVector, RangedWeapon* customWeapon) {
  Vector3 dir;
  // Without a custom weapon the distance is 0, which the full form turns into the camera's far
  // distance.
  return ShootFromCamera(owner, scatterVector, dir, customWeapon ? customWeapon->AttackDistance : 0, customWeapon,
                         false);
}

const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, Vector3 scatterVector, Vector3& shotDirVector,
                                                 float maxShotDistance, RangedWeapon* weapon, bool humanoidShoot) {
  float far = FarClip();
  if (maxShotDistance <= 0) maxShotDistance = far;
  if (!weapon) {
    contracts::IPlayer* p = player.get();
    WeaponController* wc = p ? p->Entity()->GetComponent<WeaponController>() : nullptr;
    weapon = wc ? dynamic_cast<RangedWeapon*>(wc->GetCurrentWeapon()) : nullptr;
  }
  engine::Ray camRay = ScreenRay(CurrCrosshairPosition());
  engine::RaycastHit hit;
  // The camera ray finds the point under the crosshair, and the shot is then aimed there from the
  // muzzle. This makes up for the gap between camera and weapon.
  Vector3 aim = engine::Physics::Raycast(camRay, hit, far, ShootingLayerMask)
                    ? hit.point
                    : camRay.origin() + camRay.direction() * far;
  engine::Transform* muzzle = weapon ? weapon->Muzzle.get() : nullptr;
  Vector3 origin = muzzle ? muzzle->position() : (owner ? owner->transform()->position() : camRay.origin());
  if (humanoidShoot && owner && muzzle) {
    engine::Transform* ot = owner->transform();
    Vector3 local = ot->InverseTransformPoint(origin);
    // Keeps the muzzle's sideways offset but takes the hold height and no forward offset: local
    // (0.3, 1.4, 0.8) with a hold height of 1 becomes (0.3, 1, 0).
    local.y = HumanoidWeaponHoldPosition.y;
    local.z = 0;
    origin = ot->TransformPoint(local);
  }
  Vector3 d = aim - origin;
  Vector3 dir = d.magnitude() < 0.00001f ? Vector3::zero() : d.normalized();
  // An aim point behind the muzzle would send the shot backwards, so the camera's forward is used
  // unless the weapon ignores muzzle direction.
  if (muzzle && !weapon->IgnoreMuzzleDirection && Vector3::Dot(dir, muzzle->forward()) < 0) dir = CameraForward();
  // Scatter is added to a unit vector, so a sideways scatter of 0.1 turns the shot by about 5.7
  // degrees.
  dir = (dir + scatterVector).normalized();
  shotDirVector = dir;
  return CastWithRay(owner, engine::Ray(origin, dir), maxShotDistance);
}

const CastResult& TargetManager::ShootAt(HitEntity* owner, Vector3 direction, float maxShootDistance) {
  // The hold offset is added along world axes and does not turn with the owner.
  Vector3 origin = (owner ? owner->transform()->position() : Vector3::zero()) + HumanoidWeaponHoldPosition;
  return CastWithRay(owner, engine::Ray(origin, direction), maxShootDistance);
}

const CastResult& TargetManager::ShootFromAt(HitEntity* owner, Vector3 fromPos, Vector3 direction,
                                             float maxShootDistance) {
  return CastWithRay(owner, engine::Ray(fromPos, direction), maxShootDistance);
}

const CastResult& TargetManager::CastWithRay(HitEntity* owner, engine::Ray ray, float maxDistance) {
  if (!castResult) castResult = std::make_shared<CastResult>();
  // Every shot overwrites this one object, so a caller must copy what it needs before the next
  // shot.
  CastResult& r = *castResult;
  if (maxDistance <= 0) maxDistance = FarClip();
  r.TargetObject = nullptr;
  r.HitEntity = nullptr;
  // These values describe a miss: no target, and a hit position at the end of the ray.
  r.TargetType = TargetType::None;
  r.HitVector = ray.direction();
  r.RayLength = maxDistance;
  r.HitPosition = ray.origin() + ray.direction() * maxDistance;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, maxDistance, ShootingLayerMask)) return r;
  r.TargetObject = hit.collider->gameObject();
  r.TargetType = TargetType::Default;
  r.HitPosition = hit.point;
  r.RayLength = (hit.point - ray.origin()).magnitude();
  HitEntity* entity = EntityOf(hit.collider);
  // A hit on the shooter's own entity reports the object and point but leaves HitEntity empty.
  if (entity == owner && entity) return r;
  r.HitEntity = entity;
  // Dead and friendly entities are still reported in HitEntity, but the type stays Default; only
  // what passes both checks becomes Enemy.
  if (!entity || entity->IsDead()) return r;
  if (owner && FactionsManager::GetRelations(owner->Faction, entity->Faction) == Relations::Friendly) return r;
  r.TargetType = TargetType::Enemy;
  if (dynamic_cast<contracts::IVehicleStatus*>(entity)) {
    engine::RaycastHit inner;
    if (chatacterLayerNumber < 0) chatacterLayerNumber = engine::LayerMask::NameToLayer("Character");
    // A second short ray goes on from the vehicle's surface and sees only the character layer, so
    // someone inside can take the hit. The shift turns a layer number into a mask: layer 8 gives
    // 256.
    if (engine::Physics::Raycast(hit.point, ray.direction(), inner, VehiclePierceRange, 1 << chatacterLayerNumber)) {
      if (HitEntity* inside = EntityOf(inner.collider)) {
        r.HitPosition = inner.point;
        r.HitEntity = inside;
      }
    }
  }
  return r;
}
