#include "combat/weapon_controller.h"

#include "character/hit_entity.h"
#include "engine/serialization/type_registry.h"

void WeaponController::ActivateFists() {
  for (const auto& w : Weapons)
    if (w && w->Name == "Fists") {
      CurrentWeapon = w;
      return;
    }
}

bool WeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
  for (const auto& w : Weapons)
    if (w && w->Archetype == archetype) {
      CurrentWeapon = w;
      return true;
    }
  return false;
}

void WeaponController::Attack() {
  if (CurrentWeapon) AttackMethod = ::AttackMethod::Attack;
}

void WeaponController::Attack(HitEntity* entity) {
  if (!CurrentWeapon) return;
  AttackMethod = ::AttackMethod::AttackEntity;
  Victim = entity;
}

void WeaponController::Attack(engine::Vector3 direction) {
  if (!CurrentWeapon) return;
  AttackMethod = ::AttackMethod::AttackByDirection;
  Direction = direction;
}

void WeaponController::Bind() {
  engine::RegisterType<WeaponController>("WeaponController").Field("Weapons", &WeaponController::Weapons);
}
