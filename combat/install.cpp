/*
 * Connects the combat library to the rest of the program. Small adapters implement the contract
 * interfaces by forwarding to this library's managers and effects, and Install() hands their
 * addresses to the core's seams. The adapters keep no state and look up their target on each call,
 * so they can be connected before a scene exists and keep working when a scene replaces its
 * managers. Install() also registers the types that the engine must know by name.
 */
#include "combat/install.h"

#include "combat/blood_hit_effect.h"
#include "combat/body_armor_manager.h"
#include "combat/entity_manager.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_drowning.h"
#include "combat/sparks_hit_effect.h"
#include "contracts/i_blood_hit_effect.h"
#include "contracts/i_body_armor_manager.h"
#include "contracts/i_entity_manager.h"
#include "contracts/i_pick_up_manager.h"
#include "contracts/i_ragdoll_drowning.h"
#include "contracts/i_sparks_hit_effect.h"
#include "contracts/force_multipliers.h"
#include "contracts/game_item_weapon.h"
#include "combat/weapon.h"
#include "engine/serialization/type_registry.h"
#include "contracts/hit_entity.h"
#include "combat/area_vfx.h"
#include "contracts/base_fx.h"
#include "combat/base_game_objects_vfx.h"
#include "contracts/base_particles_vfx.h"
#include "combat/body_armor_pick_up.h"
#include "combat/bullets_pickup.h"
#include "combat/collection_pick_ups_manager.h"
#include "combat/collection_pickup.h"
#include "combat/energy_pickup.h"
#include "combat/health_pickup.h"
#include "combat/money_pickup.h"
#include "combat/pick_up.h"
#include "combat/quest_pick_up.h"
#include "combat/weapon_pickup.h"
#include "combat/damage_over_time_area.h"
#include "combat/effect_area.h"
#include "combat/effect_growing_area.h"
#include "combat/explosion.h"
#include "combat/explosion_sfx.h"
#include "combat/explosive_object.h"
#include "combat/factions_manager.h"
#include "contracts/weapon_name_list.h"
#include "core/seams.h"
#include "engine/scene/game_object.h"

namespace combat {
namespace {
// The adapters sit in an unnamed namespace, so other code can reach them only through their
// interfaces.
class Progress final : public core::ICombatProgress {
 public:
  std::vector<std::string> WeaponNames() override {
    std::vector<std::string> names;
    // The names come from the enum's own table, so a value added there shows up here without a
    // second list to maintain.
    for (auto w : engine::EnumValues<WeaponNameList>()) names.emplace_back(engine::EnumName(w));
    return names;
  }
  // The call is static and needs no FactionsManager in the scene, so progress can be reset where
  // no factions are running.
  void ClearPlayerRelations() override { FactionsManager::ClearPlayerRelations(); }
};

// The damage contract's calls into the registry, the armour, the pickups and the hit effects.
class Entities final : public contracts::IEntityManager {
 public:
  void Register(HitEntity* e) override { EntityManager::Instance()->Register(e); }
  void RegisterPlayer(HitEntity* p) override { EntityManager::Instance()->RegisterPlayer(p); }
  void OnDeath(HitEntity* e) override { EntityManager::Instance()->OnDeath(e); }
  // Hands out the manager's own event by reference, so handlers added through the contract are
  // attached to the manager itself and not to a copy.
  engine::Event<HitEntity*>& PlayerKillEvent() override { return EntityManager::Instance()->PlayerKillEvent; }
  void OverallAlarm(HitEntity* disturber, HitEntity* victim, engine::Vector3 position, float range) override {
    EntityManager::Instance()->OverallAlarm(disturber, victim, position, range);
  }
  void ReturnToPoolAllEnemiesAroundPoint(engine::Vector3 point, float radius) override {
    EntityManager::Instance()->ReturnToPoolAllEnemiesAroundPoint(point, radius);
  }
};
class Armor final : public contracts::IBodyArmorManager {
 public:
  // Without an armour manager the answer is false, the same as for used-up armour: 0.5 left counts
  // as armour, 0 does not.
  bool HasArmor() override {
    BodyArmorManager* m = BodyArmorManager::Instance();
    return m && m->BodyArmor.Current > 0;
  }
  void Change(float amount) override {
    // A change is dropped when there is no armour manager.
    if (BodyArmorManager* m = BodyArmorManager::Instance()) m->Change(amount);
  }
};
class Blood final : public contracts::IBloodHitEffect {
 public:
  void Emit(engine::Vector3 p) override {
    // A scene without this effect simply shows no blood; the hit itself is unaffected.
    if (BloodHitEffect* e = BloodHitEffect::Instance()) e->Emit(p);
  }
};
class Drowning final : public contracts::IRagdollDrowning {
 public:
  // Returns the new component as a plain engine::Component, so the caller need not know
  // RagdollDrowning. A null ragdoll gives null and adds nothing.
  engine::Component* AddTo(engine::GameObject* ragdoll, float waterHeight, engine::Transform* hips) override {
    if (!ragdoll) return nullptr;
    auto* sinking = ragdoll->AddComponent<RagdollDrowning>();
    // The component gets its water height and hips here, before the caller sees it.
    sinking->Init(waterHeight, hips);
    return sinking;
  }
};
class Sparks final : public contracts::ISparksHitEffect {
 public:
  void Emit(engine::Vector3 p) override {
    if (SparksHitEffect* e = SparksHitEffect::Instance()) e->Emit(p);
  }
};
}  // namespace

void Install() {
  // The shop item of a weapon names the weapon's template.
  engine::RegisterType<GameItemWeapon>("GameItemWeapon").Base<GameItem>().Field("Weapon", &GameItemWeapon::Weapon);
  // Each adapter is a function-local static because the seam receives its address: it must outlive
  // Install(), and an ordinary local would leave the seam pointing at a dead object.
  static Entities entities;
  core::Seam<contracts::IEntityManager>::Connect(&entities);
  static Armor armor;
  core::Seam<contracts::IBodyArmorManager>::Connect(&armor);
  static Blood blood;
  core::Seam<contracts::IBloodHitEffect>::Connect(&blood);
  static Drowning drowning;
  core::Seam<contracts::IRagdollDrowning>::Connect(&drowning);
  static Sparks sparks;
  core::Seam<contracts::ISparksHitEffect>::Connect(&sparks);
  RegisterDamageTypes();
  RegisterNpcTypes();
  static Progress progress;
  core::Seam<core::ICombatProgress>::Connect(&progress);
  engine::RegisterTypes<ForceMultipliers, Explosion, ExplosionSFX, BaseFX, BaseParticlesVFX, BaseGameObjectsVFX,
                        AreaVFX, EffectArea, EffectGrowingArea, DamageOverTimeArea>();
  engine::RegisterTypes<PickUp, MoneyPickup, BulletsPickup, EnergyPickup, QuestPickUp, WeaponPickup, CollectionPickup,
                        HealthPickup, BodyArmorPickUp, CollectionPickUpsManager, ExplosiveObject>();
  InstallRespawnedObjects();
}

}  // namespace combat
