/*
 * Declares a blast that runs to its end inside Init, together with its settings and working state.
 * The settings come from registered fields and can be overridden by the longer Init forms. The
 * current... fields describe the collider being handled, so the Explode... methods rely on
 * ExplosionProcess having filled them in first.
 */
#pragma once
// The one-shot blast of rockets, grenades, landings, smashing NPCs and exploding vehicles: plays
// its effect, hurts every entity in range with a linear falloff, knocks characters down, pushes
// bodies, props and vehicles, spares what is behind cover, and goes back to the pool at once.
#include <vector>

#include "contracts/damage_type.h"
#include "contracts/force_multipliers.h"
#include "combat/effect.h"
#include "contracts/explodable_types.h"
#include "contracts/i_explosion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/game_object.h"

class HitEntity;
namespace contracts {
class IHuman;
}
class HumanoidStatusNPC;
class PseudoDynamicObject;

class Explosion : public Effect, public contracts::IExplosion {
 public:
  static void Bind();
  // The limit is inclusive: a body of mass 4.5 is pushed, one of 4.4 is not.
  static constexpr float MinMassToBeExploded = 4.5f;
  // All bits set, so every layer is affected by default.
  int AffectedLayerMask = -1;
  // Zero means that nothing gives cover.
  int ExplosionBlockerLayerMask = 0;
  engine::Handle<engine::GameObject> ExplosionFxPrefab;
  float ExplosionRange = 10;
  float MaxDamage = 100;
  ::DamageType DamageType = ::DamageType::Explosion;
  float MinDamageToReplaceHumanOnRagdoll = 10;
  // Gates every push or knock-down that follows a hit on an entity, not just those for humans.
  // Props and marked ragdolls do not depend on it.
  bool ChangeHumanOnRagdoll = false;
  float MaxForce = 1000;
  ::ForceMultipliers ForceMultipliers;

  // Passed to OnHit as the attacker; a handle, since the initiator may be gone by then.
  engine::Handle<HitEntity> explosionInitiator;
  engine::Vector3 currentTargetPos;
  engine::Vector3 currentDirection;
  float currentMaxDamage = 0;
  float currentForce = 0;
  float currentDistance = 0;
  float currentDamage = 0;
  std::vector<int> oldLayersList;
  // Entities already hit in this blast; compared by address and emptied at its end.
  std::vector<HitEntity*> explodedEntities;
  std::vector<HitEntity*> explodedRagdollStatus;

  using Ignored = std::vector<engine::GameObject*>;
  void Init(HitEntity* initiator, const Ignored& ignoredGameObjects = {}) override;
  void Init(HitEntity* initiator, float maxDamage, float explosionRange, const Ignored& ignoredGameObjects = {});
  void Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
            const Ignored& ignoredGameObjects = {});

  void ExplosionProcess(const Ignored& ignored);
  // Sets component to the match, or to null when the result is None.
  ExplodableTypes GetExplodableType(engine::Collider* collider, engine::Component*& component);
  void ExplodeHitEntity(engine::Component* component);
  void ExplodeBodyPart(engine::Component* component);
  void ExplodePDO(engine::Component* component);
  void ExplodeRagdoll(engine::Component* component);
  void ExplodeRagdollReciever(engine::Component* component);
  void ExplodeRigidbody(engine::Component* component, float multiplier);
  void ExplodeRigidbody(engine::Component* component, engine::Vector3 force, engine::Vector3 torgue);
  void ExplodeHuman(contracts::IHuman* human);
  void ExplodeNPC(HumanoidStatusNPC* npc);
  bool TargetIsBlocked(engine::Vector3 target) const;
  static bool OneOfThem(const Ignored& objects, const engine::GameObject* object);

 private:
  engine::Vector3 KnockForce(float multiplier) const;
};
