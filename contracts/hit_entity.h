/*
 * Declares the state and the overridable steps shared by damageable entities. OnHit records the
 * hit, changes Health and may lead to OnDie, while events let other code follow each stage.
 * Subclasses such as DriverStatus override steps and call the base version to keep the common
 * bookkeeping.
 */
#pragma once
// Base of everything that can be hurt: health, defence, the record of the last hit and the
// fixed order of a hit.
#include "contracts/character_stat.h"
#include "contracts/damage_type.h"
#include "contracts/defence.h"
#include "contracts/hit_effect_type.h"
#include "contracts/faction.h"
#include "contracts/weapon_name_list.h"
#include "engine/base/event.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
}

class HitEntity : public engine::Behaviour {
 public:
  static void Bind();
  using ApplyDamage = engine::Delegate<void(float damage, HitEntity* owner)>;
  using HealthChagedEvent = engine::Delegate<void(HitEntity* disturber)>;
  using AliveStateChagedEvent = engine::Delegate<void()>;

  // Raised last in a hit, after any death, with the damage left after defence.
  engine::Event<float, HitEntity*> DamageEvent;
  ::Faction Faction = ::Faction::NoneFaction;
  engine::Handle<engine::Collider> MainCollider;
  HitEffectType HitEffect = HitEffectType::Blood;
  // Blocks the health change, the hit events and death, but the last-hit record is still written.
  bool Immortal = false;
  engine::Vector3 LastHitVector;
  // Damage after defence, recorded even if armour absorbs it.
  float LastDamage = 0;
  // A handle, since the attacker may be gone by the time this is read.
  engine::Handle<HitEntity> LastHitOwner;
  DamageType LastDamageType = DamageType::Instant;
  bool IsInWater = false;
  // Maximum 100 with no regeneration; Current is 0 until Setup fills it.
  CharacterStat Health{"Health", 100, 0};
  bool Dead = false;
  WeaponNameList KilledByAbillity = WeaponNameList::None;
  ::Defence Defence;
  float ExperienceForAKill = 100;
  engine::Vector3 NpcShootVectorOffset;
  // Raised after the damage is applied but before the death check, so a handler can still see Dead
  // as false on a fatal hit.
  engine::Event<HitEntity*> OnHitEvent;
  engine::Event<> DiedEvent;
  engine::Event<> ResurrectedEvent;
  bool IsDebug = false;

  void Awake() override;
  void Start() override {}
  virtual void Initialization(bool setUpHealth = true, bool registerIManager = true);
  virtual void Drowning(float waterHeight, float drowningDamageCounter) {}
  virtual void Resurrect(bool registerInManager = true);
  virtual void Die();
  virtual void Die(HitEntity* lastHitOwner);
  virtual void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
                     engine::Vector3 hitVector, float defenceReduction);
  virtual void SpecifficEffect(engine::Vector3 hitPos);
  virtual bool OnHealthPickUp(float hp);
  virtual void OnDieEventCaller();
  virtual void OnDie();

  // Where shooters aim, in world axes: the stored local offset turned by the entity's axes.
  engine::Vector3 NPCShootVectorOffset() const;
  void NPCShootVectorOffset(engine::Vector3 local) { NpcShootVectorOffset = local; }
  bool IsDead() const { return Dead; }
  // Compares raw damage without defence or armour; an equal amount counts, so 30 against 30 is
  // true.
  bool DeadByDamage(float damage) const { return damage >= Health.Current; }

  // Expects a negative amount, as passed by OnHit.
  bool UsedBodyArmor(DamageType damageType, float amount);
  bool UsedHealthKit(DamageType damageType);
};
