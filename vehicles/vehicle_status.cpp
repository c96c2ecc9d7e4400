/*
 * Keeps a vehicle's health, on its own or as a gauge shared with another HitEntity. While shared,
 * a hit is worked out here on the owner's health and the result goes back to the owner.
 */
#include "vehicles/vehicle_status.h"

#include "contracts/driver_status.h"
#include "contracts/i_sparks_hit_effect.h"
#include "core/seam.h"
#include "engine/serialization/type_registry.h"
#include "vehicles/drivable_vehicle.h"

namespace Game::Vehicle {

void VehicleStatus::Bind() {
  engine::RegisterType<VehicleStatus>("Game.Vehicle.VehicleStatus")
      .Base<HitEntity>()
      .Field("rootDrivableVehicle", &VehicleStatus::rootDrivableVehicle)
      .Field("IsArmored", &VehicleStatus::IsArmored);
}

void VehicleStatus::Awake() {
  HitEntity::Awake();
  if (!rootDrivableVehicle) rootDrivableVehicle = GetComponentInParent<DrivableVehicle>(true);
}

HitEntity* VehicleStatus::GetVehicleDriver() const {
  DrivableVehicle* v = rootDrivableVehicle.get();
  return v ? v->CurrentDriver.get() : nullptr;
}

void VehicleStatus::ShareHealthOf(HitEntity* owner) {
  sharedHealthOwner = owner;
  // With no owner, the values copied earlier stay as they are.
  if (!owner) return;
  Health = owner->Health;
  Defence = owner->Defence;
  Faction = owner->Faction;
  Dead = owner->Dead;
}

void VehicleStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
                          engine::Vector3 hitVector, float defenceReduction) {
  // The owner's health may have changed since the last hit, so it is loaded first. With the owner
  // at 80 and a hit that takes 30, both end at 50.
  HitEntity* shared = sharedHealthOwner.get();
  if (shared) Health = shared->Health;
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  // Read again because the base call may have ended the sharing.
  if (shared && sharedHealthOwner.get() == shared) shared->Health = Health;
}

// Always sparks.
void VehicleStatus::SpecifficEffect(engine::Vector3 hitPos) {
  core::Seam<contracts::ISparksHitEffect>::Get().Emit(hitPos);
}

}  // namespace Game::Vehicle
