#pragma once
// The component of every drivable vehicle: its kind, its points and model settings, the rules for
// getting in and out, the driver it carries and the driving controller it runs while driven.
#include <vector>

#include "contracts/i_draggable.h"
#include "contracts/i_drivable_vehicle.h"
#include "engine/math/vector3.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "vehicles/vehicle_points_container.h"
#include "vehicles/vehicle_status.h"
#include "contracts/vehicle_type.h"

class Player;
class HitEntity;
namespace contracts {
class IWaterSensor;
}
class DriverStatus;

namespace Game::Vehicle {

class VehicleController;
class VehicleSpecific;

class DrivableVehicle : public engine::Behaviour, public IDraggable, public contracts::IDrivableVehicle {
 public:
  static void Bind();
  static constexpr float MaxSpeedToEnter = 20;
  static constexpr float BrakeTorqueOnStart = 100;

  // Designer data.
  engine::Handle<engine::GameObject> VehicleControllerPrefab;
  engine::Handle<VehicleSpecific> VehicleSpecificPrefab;
  VehiclePointsContainer VehiclePoints;
  engine::Handle<contracts::IWaterSensor> WaterSensor;
  float ToSitPositionLerpTic = 0.15f;
  float ExitRightMinDistance = 2;
  float ExitLeftMinDistance = 2;
  float ExitUpMinDistance = 3;
  // Shapes the navigation obstacle; the first box collider of the vehicle when unset.
  engine::Handle<engine::BoxCollider> boxSource;

  // Run-time state.
  engine::Handle<::DriverStatus> CurrentDriver;
  bool AnimateGetInOut = true;
  bool DeepInWater = false;
  engine::Handle<contracts::IDummyDriver> DummyDriver;
  engine::Handle<VehicleController> controller;
  bool isTransformer = false;
  engine::Handle<engine::NavMeshObstacle> obstacle;

  DrivableVehicle() = default;
  // A copy takes the designer data; the driver, the controller and the obstacle stay behind.
  DrivableVehicle(const DrivableVehicle& o);

  void Awake() override;
  void OnEnable() override;

  VehicleType GetVehicleType() const override { return VehicleType::Car; }
  bool HasExitAnimation() const override { return true; }
  bool HasEnterAnimation() const override { return true; }
  bool IsControlsPlayerAnimations() const override { return false; }
  void OnDriverStatusDamageEvent(float damage, HitEntity* owner) override {}
  bool IsAbleToEnter() override;
  bool PointOnTheLeft(engine::Vector3 point) override;
  void Drive(HitEntity* driver) override;
  void GetOut() override;
  bool AddObstacle() override;
  void RemoveObstacle() override;
  float SitPositionLerpTic() const override { return ToSitPositionLerpTic; }
  bool InWater() const override;
  engine::Transform* VehicleTransform() const override { return transform(); }
  void StopVehicle() override;
  engine::Vector3 GetExitPosition(bool toLeft) const override;
  // Whether the driver's door side is blocked, and the offset from the vehicle's position at which
  // the driver gets out.
  virtual bool IsDoorBlockedOffset(engine::LayerMask blockedLayerMask, engine::Transform* driver,
                                   engine::Vector3& offset, bool horizontalCheckOnly) override;
  void Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) override;

  engine::Rigidbody* MainRigidbody() override;
  void SetTransformer(bool on) override { isTransformer = on; }
  VehicleStatus* GetVehicleStatus() override;
  // Signed forward speed in km/h.
  float Speed();
  bool DriverIsVulnerable() override;
  void ResetDriver() override;
  contracts::IVehicleSpecific* GetVehicleSpecific() const override;
  contracts::IVehicleController* GetController() const override;
  bool IsDeepInWater() const override { return DeepInWater; }
  void SetAnimateGetInOut(bool on) override { AnimateGetInOut = on; }
  engine::Transform* EnterPoint(size_t index) const override { return VehiclePoints.EnterPoint(index); }
  engine::Transform* JumpOutPoint() const override { return VehiclePoints.JumpOutPosition.get(); }
  void SetCurrentDriver(::DriverStatus* status) override;
  HitEntity* SeatDriver(engine::GameObject* driverObject) override;
  void ReleaseDriver(HitEntity* status) override;
  HitEntity* CurrentDriverEntity() const override;
  engine::Handle<contracts::IDummyDriver>& SeatedDummyDriver() override { return DummyDriver; }
  // The body's centre of mass at that point.
  void ApplyCenterOfMass(engine::Transform* newCenterOfMass);
  // The model's height (2 m without model settings); the exit probes start at half of it.
  float MaxHeight() const;

 private:
  void SetCameraIgnoresCollisions(bool on);
  engine::Handle<engine::Rigidbody> mainRigidbody_;
  engine::Handle<VehicleStatus> vehStatus_;
  engine::Handle<engine::Component> cameraIgnore_;
  bool statusLookedUp_ = false;
};

}  // namespace Game::Vehicle
