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
  engine::RegisterTypes<
      EntityManager,
      BodyArmorManager,
      PickUpManager,
      BaseHitEffect,
      BloodHitEffect,
      SparksHitEffect,
      Weapon,
      RangedWeapon,
      MeleeWeapon,
      WeaponController,
      RagdollWakeUper,
      RagdollDrowning>();
}
