#pragma once
// The health part of a vehicle.
#include "contracts/hit_entity.h"
#include "contracts/i_vehicle_status.h"

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleStatus : public HitEntity, public contracts::IVehicleStatus {
 public:
  static void Bind();
  engine::Handle<DrivableVehicle> rootDrivableVehicle;
  bool IsArmored = false;
  // Set while the car is a robot's: its health is the robot's own gauge.
  engine::Handle<HitEntity> sharedHealthOwner;

  VehicleStatus() { HitEffect = HitEffectType::Sparks; }
  void Awake() override;
  // The one driving, or none.
  HitEntity* GetVehicleDriver() const override;
  // Shares the owner's health gauge (none stops sharing) and copies its defence and faction.
  void ShareHealthOf(HitEntity* owner) override;
  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
             engine::Vector3 hitVector, float defenceReduction) override;
  void SpecifficEffect(engine::Vector3 hitPos) override;
};

}  // namespace Game::Vehicle
