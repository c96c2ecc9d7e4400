#pragma once
// The registry of damageable things: living entities, players, the killed and the ragdolls that
// may still get up. Turns the player's kills into experience and the kill event, and broadcasts
// alarms to the NPCs around a disturbance. It is the world's: a reset starts it afresh.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

class HitEntity;
class BaseStatusNPC;
class RagdollStatus;

class EntityManager final : public engine::WorldModule {
 public:
  static constexpr float CallOverallReloadTime = 2.0f;

  // Raised when the player's hit killed an entity.
  engine::Event<HitEntity*> PlayerKillEvent;

  // The current world's registry (never null).
  static EntityManager* Instance();

  engine::ModuleOrder order() const override { return engine::ModuleOrder::Extension; }

  void Register(HitEntity* enemy);
  void RegisterPlayer(HitEntity* player);
  // The first registered player that is a local Human whose object still exists.
  HitEntity* Player() const;
  void RegisterLivingRagdoll(RagdollStatus* ragdoll);
  void UnregisterRagdoll(RagdollStatus* ragdoll);

  void OnDeath(HitEntity* enemy);
  bool EntityWasKilled(const HitEntity* entity) const;
  // The nearest living entity strictly within radius, skipping objects tagged ignoreTag.
  HitEntity* Find(engine::Vector3 pos, float radius, const std::string& ignoreTag) const;
  std::vector<BaseStatusNPC*> FindAllClosestNPCs(engine::Vector3 aroundPosition, float radius,
                                                 bool onPlayerSignlineOnly) const;
  void OverallAlarm(HitEntity* disturber, HitEntity* victim, engine::Vector3 position, float range);
  void SingleAlarm(HitEntity* disturber, HitEntity* victim);
  void ReturnToPoolAllEnemiesAroundPoint(engine::Vector3 point, float radius);
  void ReturnAllLivingRagdollsAroundPoint(engine::Vector3 point, float radius);

  // Inspection.
  bool IsRegistered(const HitEntity* entity) const;
  int LivingCount() const;
  // When the disturber last broadcast an alarm (none before its first).
  std::optional<float> LastAlarmTime(const HitEntity* disturber) const;
  const std::vector<engine::Handle<HitEntity>>& Enemies() const { return enemies; }
  const std::vector<engine::Handle<RagdollStatus>>& LivingRagdolls() const { return livingRagdolls; }

 private:
  struct Caller {
    engine::Handle<HitEntity> entity;
    float lastAlarm = 0;
  };
  // Drops entries whose object no longer exists.
  static void Prune(std::vector<engine::Handle<HitEntity>>& set);

  std::vector<engine::Handle<HitEntity>> enemies;
  std::vector<engine::Handle<HitEntity>> players;
  std::vector<engine::Handle<HitEntity>> killedEntities;
  std::vector<engine::Handle<RagdollStatus>> livingRagdolls;
  std::vector<Caller> overallCallers;
};
