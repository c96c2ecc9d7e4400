/*
 * Carries a vehicle through being parked, entered, driven and left. Awake ties the vehicle to its
 * status and centre of mass, and OnEnable puts the brakes on. Drive attaches a controller, taken
 * from the pool when there is one, and marks the vehicle as the player's; GetOut shuts the
 * controller down and gives its object back. The driver is tracked separately: SeatDriver or
 * SetCurrentDriver sets it, and ReleaseDriver, ResetDriver or GetOut clears it. Body, status,
 * controller and obstacle are held as handles, which the methods test before use.
 */
#include "vehicles/drivable_vehicle.h"

#include "contracts/ignore_collision.h"
#include "contracts/rope_drag_ability.h"
#include "contracts/i_water_sensor.h"
#include "contracts/driver_status.h"
#include "core/pool_manager.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"
#include "engine/serialization/type_registry.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_specific.h"
#include "vehicles/vehicle_status.h"

using engine::Vector3;

namespace Game::Vehicle {

void VehiclePointsContainer::Bind() {
  engine::RegisterType<VehiclePointsContainer>("Game.Vehicle.VehiclePointsContainer")
      .Field("CenterOfMass", &VehiclePointsContainer::CenterOfMass)
      .Field("DriverPosition", &VehiclePointsContainer::DriverPosition)
      .Field("TrafficDriverPosition", &VehiclePointsContainer::TrafficDriverPosition)
      .Field("EnterFromPositions", &VehiclePointsContainer::EnterFromPositions)
      .Field("JumpOutPosition", &VehiclePointsContainer::JumpOutPosition);
}

void VehicleSpecific::Bind() {
  engine::RegisterType<VehicleSpecific>("Game.Vehicle.VehicleSpecific")
      .Field("Name", &VehicleSpecific::Name)
      .Field("Skeleton", &VehicleSpecific::Skeleton)
      .Field("SkeletonDead", &VehicleSpecific::SkeletonDead)
      .Field("DriverStatusPosition", &VehicleSpecific::DriverStatusPosition)
      .Field("DriverStatusRotation", &VehicleSpecific::DriverStatusRotation)
      .Field("PlayerOnlySkeleton", &VehicleSpecific::PlayerOnlySkeleton)
      .Field("PlayerOnlyDeadSkeleton", &VehicleSpecific::PlayerOnlyDeadSkeleton)
      .Field("PlayerDriverStatusPosition", &VehicleSpecific::PlayerDriverStatusPosition)
      .Field("PlayerDriverStatusRotation", &VehicleSpecific::PlayerDriverStatusRotation)
      .Field("MaxLength", &VehicleSpecific::MaxLength)
      .Field("MaxHeight", &VehicleSpecific::MaxHeight)
      .Field("MaxWidth", &VehicleSpecific::MaxWidth)
      .Field("HasRadio", &VehicleSpecific::HasRadio)
      .Field("EngineTorque", &VehicleSpecific::EngineTorque)
      .Field("BrakeTorque", &VehicleSpecific::BrakeTorque)
      .Field("SteerMaxAngle", &VehicleSpecific::SteerMaxAngle);
}

void DrivableVehicle::Bind() {
  engine::RegisterType<DrivableVehicle>("Game.Vehicle.DrivableVehicle")
      .Field("VehicleControllerPrefab", &DrivableVehicle::VehicleControllerPrefab)
      .Field("VehicleSpecificPrefab", &DrivableVehicle::VehicleSpecificPrefab)
      .Field("VehiclePoints", &DrivableVehicle::VehiclePoints)
      .Field("WaterSensor", &DrivableVehicle::WaterSensor)
      .Field("ToSitPositionLerpTic", &DrivableVehicle::ToSitPositionLerpTic)
      .Field("ExitRightMinDistance", &DrivableVehicle::ExitRightMinDistance)
      .Field("ExitLeftMinDistance", &DrivableVehicle::ExitLeftMinDistance)
      .Field("ExitUpMinDistance", &DrivableVehicle::ExitUpMinDistance)
      .Field("boxSource", &DrivableVehicle::boxSource);
}

// The body, status, controller, driver and obstacle handles start empty, so the copy looks up or
// creates its own instead of acting on the source's. isTransformer goes back to false as well. A
// new designer field must be added to this list, or copies silently get its default.
DrivableVehicle::DrivableVehicle(const DrivableVehicle& o)
    : engine::Behaviour(o),
      VehicleControllerPrefab(o.VehicleControllerPrefab),
      VehicleSpecificPrefab(o.VehicleSpecificPrefab),
      VehiclePoints(o.VehiclePoints),
      WaterSensor(o.WaterSensor),
      ToSitPositionLerpTic(o.ToSitPositionLerpTic),
      ExitRightMinDistance(o.ExitRightMinDistance),
      ExitLeftMinDistance(o.ExitLeftMinDistance),
      ExitUpMinDistance(o.ExitUpMinDistance),
      boxSource(o.boxSource),
      AnimateGetInOut(o.AnimateGetInOut),
      DeepInWater(o.DeepInWater) {}

void DrivableVehicle::Awake() {
  AnimateGetInOut = true;
  // AddObstacle later takes the obstacle's shape from this box; one set by the designer wins.
  if (!boxSource) boxSource = GetComponent<engine::BoxCollider>();
  if (VehicleStatus* status = GetVehicleStatus()) status->rootDrivableVehicle = this;
  ApplyCenterOfMass(VehiclePoints.CenterOfMass.get());
}

void DrivableVehicle::ApplyCenterOfMass(engine::Transform* newCenterOfMass) {
  engine::Rigidbody* rb = MainRigidbody();
  if (!rb || !newCenterOfMass) return;
  // The body takes its centre in local space, while the marker's position is read in world space.
  rb->set_centerOfMass(transform()->InverseTransformPoint(newCenterOfMass->position()));
}

void DrivableVehicle::OnEnable() { StopVehicle(); }

engine::Rigidbody* DrivableVehicle::MainRigidbody() {
  if (!mainRigidbody_) mainRigidbody_ = GetComponent<engine::Rigidbody>();
  return mainRigidbody_.get();
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
  // Searches again as long as no status has been found, or once the found one is gone; inactive
  // children count too.
  if (!statusLookedUp_ || !vehStatus_) {
    vehStatus_ = GetComponentInChildren<VehicleStatus>(true);
    statusLookedUp_ = true;
  }
  return vehStatus_.get();
}

float DrivableVehicle::Speed() {
  engine::Rigidbody* rb = MainRigidbody();
  if (!rb) return 0;
  // Only motion along the nose counts: 10 m/s forward gives 36, the same backwards gives -36, and
  // a pure sideways slide gives 0.
  return Vector3::Dot(rb->velocity(), rb->transform()->forward()) * 3.6f;
}

bool DrivableVehicle::DriverIsVulnerable() {
  VehicleStatus* status = GetVehicleStatus();
  // A vehicle without a status gives its driver no armour.
  return !status || !status->IsArmored;
}

HitEntity* DrivableVehicle::SeatDriver(engine::GameObject* driverObject) {
  auto* statusObject = engine::GameObject::Create("DriverStatus");
  // False keeps the local pose, so the new object sits at the vehicle's origin and not at the
  // world's.
  statusObject->transform()->SetParent(transform(), false);
  auto* status = statusObject->AddComponent<::DriverStatus>();
  status->Init(driverObject, DriverIsVulnerable());
  CurrentDriver = status;
  return status;
}

HitEntity* DrivableVehicle::CurrentDriverEntity() const { return CurrentDriver.get(); }

void DrivableVehicle::ReleaseDriver(HitEntity* status) {
  // Only the seated status can empty the seat, so a late release by an earlier driver does not
  // remove the present one.
  if (status && CurrentDriver.get() == status) CurrentDriver = nullptr;
}

contracts::IVehicleSpecific* DrivableVehicle::GetVehicleSpecific() const { return VehicleSpecificPrefab.get(); }

contracts::IVehicleController* DrivableVehicle::GetController() const { return controller.get(); }

void DrivableVehicle::SetCurrentDriver(::DriverStatus* status) { CurrentDriver = status; }

void DrivableVehicle::ResetDriver() {
  CurrentDriver = nullptr;
  if (VehicleStatus* status = GetVehicleStatus()) status->Faction = ::Faction::NoneFaction;
}

float DrivableVehicle::MaxHeight() const {
  return VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 2.0f;
}

bool DrivableVehicle::IsAbleToEnter() {
  engine::Rigidbody* rb = MainRigidbody();
  // This is speed in any direction and in m/s, unlike Speed(): the limit of 20 equals 72 km/h. A
  // vehicle without a body counts as standing still.
  float speed = rb ? rb->velocity().magnitude() : 0;
  return speed < MaxSpeedToEnter && !isTransformer;
}

bool DrivableVehicle::PointOnTheLeft(Vector3 point) {
  engine::Rigidbody* rb = MainRigidbody();
  engine::Transform* t = rb ? rb->transform() : transform();
  Vector3 pos = t->position();
  Vector3 right = t->right();
  return (point - (pos + right)).sqrMagnitude() < (point - (pos - right)).sqrMagnitude();
}

Vector3 DrivableVehicle::GetExitPosition(bool toLeft) const {
  engine::Transform* p = VehiclePoints.EnterPoint(toLeft ? 1 : 0);
  // A missing point is logged, and the caller gets the vehicle's own position instead.
  if (!p) {
    engine::Log::Warning(name() + ": no enter point " + (toLeft ? "1" : "0"));
    return transform()->position();
  }
  return p->position();
}

// Tries the left side, then the right, then above, and writes offset on each path. The return
// value speaks of the left side only: it is true even when the right side is free, and offset then
// holds the way out. Trigger colliders do not block.
bool DrivableVehicle::IsDoorBlockedOffset(engine::LayerMask blockedLayerMask, engine::Transform* driver,
                                          Vector3& offset, bool horizontalCheckOnly) {
  engine::Transform* t = transform();
  Vector3 right = t->right();
  Vector3 up = t->up();
  // The rays start at half height, 1 m up without model settings, so that low ground beside the
  // vehicle does not count as a wall.
  Vector3 origin = t->position() + up * (MaxHeight() * 0.5f);
  using QTI = engine::QueryTriggerInteraction;
  bool leftBlocked = engine::Physics::Raycast(origin, -right, ExitLeftMinDistance, blockedLayerMask, QTI::Ignore);
  if (!leftBlocked && !horizontalCheckOnly) {
    if (engine::Transform* door = VehiclePoints.EnterPoint(0)) {
      // The ray from the middle can miss something standing at the door itself. The sizes are half
      // extents: a box 0.4 by 2 by 0.4, raised by one unit so that it stands on the door point.
      leftBlocked = engine::Physics::CheckBox(door->position() + up, Vector3(0.2f, 1, 0.2f), t->rotation(),
                                              blockedLayerMask, QTI::Ignore);
    }
  }
  if (!leftBlocked) {
    offset = -right * ExitLeftMinDistance;
    return false;
  }
  if (!engine::Physics::Raycast(origin, right, ExitRightMinDistance, blockedLayerMask, QTI::Ignore))
    offset = right * ExitRightMinDistance;
  else
    offset = up * ExitUpMinDistance;
  return true;
}

void DrivableVehicle::StopVehicle() {
  // Inactive wheels are braked too. The torque stays on a wheel until something sets it again, as
  // CarController does in Init.
  for (engine::WheelCollider* wheel : GetComponentsInChildren<engine::WheelCollider>(true))
    wheel->set_brakeTorque(BrakeTorqueOnStart);
}

bool DrivableVehicle::AddObstacle() {
  // There is one obstacle at a time; false tells the caller that this call added none.
  if (obstacle) return false;
  auto* o = gameObject()->AddComponent<engine::NavMeshObstacle>();
  o->shape = engine::NavMeshObstacleShape::Box;
  if (engine::BoxCollider* box = boxSource.get()) {
    // In the vehicle's space: the collider may sit on a child.
    o->center = transform()->InverseTransformPoint(box->transform()->TransformPoint(box->center()));
    o->size = box->size();
  }
  o->carving = true;
  // The hole in the navigation mesh follows the vehicle while it moves, not only once it rests.
  o->carveOnlyStationary = false;
  obstacle = o;
  return true;
}

void DrivableVehicle::RemoveObstacle() {
  if (engine::NavMeshObstacle* o = obstacle.get()) engine::Object::Destroy(o);
  // Emptied at once, so that AddObstacle can add a new one without waiting for the old one to be
  // destroyed.
  obstacle = nullptr;
}

void DrivableVehicle::Drive(HitEntity* driver) {
  AnimateGetInOut = true;
  // A second call while a controller is attached keeps it and does not run Init again.
  if (!controller) {
    engine::GameObject* prefab = VehicleControllerPrefab.get();
    engine::GameObject* go = nullptr;
    if (!prefab) {
      engine::Log::Error(name() + " DrivableVehicle is missing VehicleControllerPrefab");
    } else if (PoolManager* pool = PoolManager::instance()) {
      go = pool->GetFromPool(prefab, transform()->position(), transform()->rotation());
    } else {
      go = engine::Instantiate(prefab, transform()->position(), transform()->rotation());
      // A copy of an inactive prefab is inactive too, so it is switched on here.
      go->SetActive(true);
    }
    if (go) {
      go->transform()->SetParent(transform(), true);
      controller = go->GetComponent<VehicleController>();
      if (controller) controller->Init(this);
    }
  }
  if (VehicleStatus* status = GetVehicleStatus()) status->Faction = ::Faction::Player;
  SetCameraIgnoresCollisions(true);
}

bool DrivableVehicle::InWater() const {
  contracts::IWaterSensor* sensor = WaterSensor.get();
  return sensor && sensor->InWater();
}

// DeInit runs while the controller is still attached, before its object goes back to the pool for
// another vehicle; an object the pool does not take is destroyed. The faction set by Drive is not
// touched here: ResetDriver clears it.
void DrivableVehicle::GetOut() {
  CurrentDriver = nullptr;
  if (VehicleController* c = controller.get()) {
    c->DeInit();
    engine::GameObject* go = c->gameObject();
    PoolManager* pool = PoolManager::instance();
    if (!pool || !pool->ReturnToPool(go)) engine::Object::Destroy(go);
  }
  controller = nullptr;
  SetCameraIgnoresCollisions(false);
}

void DrivableVehicle::SetCameraIgnoresCollisions(bool on) {
  // The camera looks for the marker on the collider's object; it is there only while driven.
  if (on && !cameraIgnore_) cameraIgnore_ = gameObject()->AddComponent<Game::Character::IgnoreCollision>();
  if (!on && cameraIgnore_) {
    // Removed immediately and not at the end of the frame, so the camera stops finding the marker
    // as soon as the driver is out.
    engine::Object::DestroyImmediate(cameraIgnore_.get());
    cameraIgnore_ = nullptr;
  }
}

void DrivableVehicle::Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) {
  // The push goes to the vehicle's main body, whichever of its colliders was hit.
  RopeDragAbility::Push(MainRigidbody(), 1.5f, 1.0f, RopeDragAbility::MovingTargetOffset(hit), hit, source);
}

}  // namespace Game::Vehicle
