#include "combat/blood_hit_effect.h"
#include "combat/body_armor_manager.h"
#include "combat/entity_manager.h"
#include "combat/melee_weapon.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/ranged_weapon.h"
#include "character/hit_entity.h"
#include "combat/install.h"
#include "combat/sparks_hit_effect.h"
#include "combat/weapon_controller.h"
#include "engine/serialization/type_registry.h"

void combat::RegisterDamageTypes() {
  using engine::RegisterType;
  RegisterType<EntityManager>("EntityManager");
  RegisterType<BodyArmorManager>("BodyArmorManager").Field("BodyArmor", &BodyArmorManager::BodyArmor);
  RegisterType<PickUpManager>("PickUpManager");
  RegisterType<BaseHitEffect>("BaseHitEffect");
  RegisterType<BloodHitEffect>("BloodHitEffect").Base<BaseHitEffect>();
  RegisterType<SparksHitEffect>("SparksHitEffect").Base<BaseHitEffect>();
  RegisterType<Weapon>("Weapon")
      .Field("WeaponOwner", &Weapon::WeaponOwner)
      .Field("AmmoType", &Weapon::AmmoType)
      .Field("WeaponNameInList", &Weapon::WeaponNameInList)
      .Field("Name", &Weapon::Name);
  RegisterType<RangedWeapon>("RangedWeapon")
      .Base<Weapon>()
      .Field("RangedWeaponType", &RangedWeapon::RangedWeaponType)
      .Field("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount);
  RegisterType<MeleeWeapon>("MeleeWeapon").Base<Weapon>().Field("MeleeType", &MeleeWeapon::MeleeType);
  RegisterType<WeaponController>("WeaponController").Field("Weapons", &WeaponController::Weapons);
  RegisterType<RagdollWakeUper>("RagdollWakeUper");
  RegisterType<RagdollDrowning>("RagdollDrowning");
}
