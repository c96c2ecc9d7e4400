#pragma once
// The registry of living hit entities and the alarms raised among them.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/component.h"

class HitEntity;

class EntityManager : public engine::Behaviour {
 public:
  static void Bind();
  struct Alarm {
    engine::Handle<HitEntity> attacker;
    engine::Handle<HitEntity> victim;
    engine::Vector3 position;
    float range = 0;
  };

  static EntityManager* Instance() { return instance_.get(); }

  // Adds a living entity (once).
  void Register(HitEntity* entity);
  // Forgets a dead entity.
  void OnDeath(HitEntity* entity);
  // Tells the entities within range of the point that the attacker hurt the victim.
  void OverallAlarm(HitEntity* attacker, HitEntity* victim, engine::Vector3 position, float range);

  bool IsRegistered(const HitEntity* entity) const;
  int LivingCount() const;
  const std::vector<Alarm>& RaisedAlarms() const { return alarms_; }
  const std::vector<engine::Handle<HitEntity>>& Deaths() const { return deaths_; }

  void Awake() override {
    if (!instance_) instance_ = this;
  }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  std::vector<engine::Handle<HitEntity>> living_;
  std::vector<engine::Handle<HitEntity>> deaths_;
  std::vector<Alarm> alarms_;
  static inline engine::Handle<EntityManager> instance_;
};
