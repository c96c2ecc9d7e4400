#pragma once
// A damageable object (a fuel barrel) that blows up when destroyed: its explosion template is
// taken from the pool at its place with the last attacker as the explosion's owner, and the
// object goes back to its pool (so a respawn point makes a new one later).
#include "contracts/hit_entity.h"
#include "engine/scene/game_object.h"

class ExplosiveObject : public HitEntity {
 public:
  static void Bind();
  engine::Handle<engine::GameObject> ExplosionPrefab;
  float ExplosionDamage = 100;
  float ExplosionRange = 8;
  // Below 0: the template's own force.
  float ExplosionForce = -1;
  // Raised above the object's origin, so the ground does not shield what stands around it.
  float ExplosionHeight = 0.5f;

  void Awake() override;
  void OnEnable() override;
  void OnDie() override;
};
