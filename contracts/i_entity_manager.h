#pragma once
// The registry of living hit entities (EntityManager).
#include "core/seam.h"
#include "engine/base/event.h"
#include "engine/math/vector3.h"

class HitEntity;

namespace contracts {

class IEntityManager {
 public:
  class Unconnected;
  virtual ~IEntityManager() = default;
  // Adds a living entity.
  virtual void Register(HitEntity* entity) = 0;
  // Adds a player (the registry's Player() is the first local one).
  virtual void RegisterPlayer(HitEntity* player) = 0;
  // The entity died: it leaves the living.
  virtual void OnDeath(HitEntity* entity) = 0;
  // Raised when the player's hit killed an entity.
  virtual engine::Event<HitEntity*>& PlayerKillEvent() = 0;
  // The disturber alarms the NPCs around the position (at most once per reload time).
  virtual void OverallAlarm(HitEntity* disturber, HitEntity* victim, engine::Vector3 position, float range) = 0;
  // Sends the NPCs, vehicles and living ragdolls around the point back to the pool.
  virtual void ReturnToPoolAllEnemiesAroundPoint(engine::Vector3 point, float radius) = 0;
};

class IEntityManager::Unconnected final : public IEntityManager {
 public:
  void Register(HitEntity*) override { Note(); }
  void RegisterPlayer(HitEntity*) override { Note(); }
  void OnDeath(HitEntity*) override { Note(); }
  engine::Event<HitEntity*>& PlayerKillEvent() override { return Note(), kills_; }
  void OverallAlarm(HitEntity*, HitEntity*, engine::Vector3, float) override { Note(); }
  void ReturnToPoolAllEnemiesAroundPoint(engine::Vector3, float) override { Note(); }

 private:
  void Note() { core::seam_detail::NotConnected(logged_, "EntityManager", core::seam_detail::Level::Info); }
  core::seam_detail::Notice logged_;
  engine::Event<HitEntity*> kills_;
};

}  // namespace contracts
