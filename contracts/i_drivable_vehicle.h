#pragma once
// A drivable vehicle (Game::Vehicle::DrivableVehicle), as other subsystems see it: found on the
// vehicle's object.
#include <cstddef>

#include "contracts/vehicle_type.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/object.h"

class DriverStatus;
class HitEntity;
namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}

namespace contracts {

class IDummyDriver;
class IVehicleController;
class IVehicleSpecific;
class IVehicleStatus;

class IDrivableVehicle {
 public:
  virtual ~IDrivableVehicle() = default;
  virtual VehicleType GetVehicleType() const = 0;
  // The health part of the vehicle, or none.
  virtual IVehicleStatus* GetVehicleStatus() = 0;
  virtual void StopVehicle() = 0;
  // The vehicle's own body, or none.
  virtual engine::Rigidbody* MainRigidbody() = 0;
  // A transformer's car form: nobody else gets in.
  virtual void SetTransformer(bool on) = 0;
  // The driving controller it runs while driven, or none.
  virtual IVehicleController* GetController() const = 0;
  virtual bool IsDeepInWater() const = 0;
  // The model settings, or none.
  virtual IVehicleSpecific* GetVehicleSpecific() const = 0;
  virtual bool HasExitAnimation() const = 0;
  virtual bool HasEnterAnimation() const = 0;
  virtual bool IsControlsPlayerAnimations() const = 0;
  // Whether the driver gets in and out through the animations.
  virtual void SetAnimateGetInOut(bool on) = 0;
  virtual bool PointOnTheLeft(engine::Vector3 point) = 0;
  virtual engine::Vector3 GetExitPosition(bool toLeft) const = 0;
  // The door the driver gets in by, and where the driver jumps out; none when unset.
  virtual engine::Transform* EnterPoint(size_t index) const = 0;
  virtual engine::Transform* JumpOutPoint() const = 0;
  virtual bool DriverIsVulnerable() = 0;
  virtual void OnDriverStatusDamageEvent(float damage, HitEntity* owner) = 0;
  // The status becomes the current driver.
  virtual void SetCurrentDriver(::DriverStatus* status) = 0;
  // No current driver; the vehicle's faction is cleared.
  virtual void ResetDriver() = 0;
  // Whether the driver's door side is blocked, and the offset from the vehicle's position at which
  // the driver gets out.
  virtual bool IsDoorBlockedOffset(engine::LayerMask blockedLayerMask, engine::Transform* driver,
                                   engine::Vector3& offset, bool horizontalCheckOnly) = 0;
  // Seats a driver: a driver status under the vehicle takes the driver object's health, defence
  // and faction and becomes the current driver. Gives that status.
  virtual HitEntity* SeatDriver(engine::GameObject* driverObject) = 0;
  // The status stops being the current driver, when it is.
  virtual void ReleaseDriver(HitEntity* status) = 0;
  // The driver status seated now, or none.
  virtual HitEntity* CurrentDriverEntity() const = 0;
  // The traffic NPC seated in it; the NPC sets and clears it.
  virtual engine::Handle<IDummyDriver>& SeatedDummyDriver() = 0;
  // Entering and leaving: whether the player may get in now, taking the driving controller, giving
  // it back.
  virtual bool IsAbleToEnter() = 0;
  virtual void Drive(HitEntity* driver) = 0;
  virtual void GetOut() = 0;
  // The player's sensor touches the vehicle on the way to it: true when it is now an obstacle.
  virtual bool AddObstacle() = 0;
  virtual void RemoveObstacle() = 0;
  // How fast the player is drawn to the seat (a lerp factor a tic).
  virtual float SitPositionLerpTic() const = 0;
  // In deep water (its water sensor says so); false without a sensor.
  virtual bool InWater() const = 0;
  virtual engine::Transform* VehicleTransform() const = 0;
};

}  // namespace contracts
