#pragma once
// The health part of a vehicle.
#include "contracts/hit_entity.h"

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleStatus : public HitEntity {
 public:
  static void Bind();
  engine::Handle<DrivableVehicle> rootDrivableVehicle;
  bool IsArmored = false;
  // Set while the car is a robot's: its health is the robot's own gauge.
  engine::Handle<HitEntity> sharedHealthOwner;

  VehicleStatus() { HitEffect = HitEffectType::Sparks; }
  void Awake() override;
  // The one driving, or none.
  HitEntity* GetVehicleDriver() const;
  // Shares the owner's health gauge (none stops sharing) and copies its defence and faction.
  void ShareHealthOf(HitEntity* owner);
  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
             engine::Vector3 hitVector, float defenceReduction) override;
  void SpecifficEffect(engine::Vector3 hitPos) override;
};

}  // namespace Game::Vehicle
