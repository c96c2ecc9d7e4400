#pragma once
// A trigger volume of a melee weapon or fist: while open, each victim entering it is hit once.
#include <vector>

#include "engine/scene/component.h"

class HitEntity;
class MeleeWeapon;
namespace engine {
class Collider;
}

class MeleeDamageTrigger : public engine::Behaviour {
 public:
  bool DebugLog = false;
  engine::Handle<engine::Collider> DamageTrigger;
  float Damage = 0;
  engine::Handle<HitEntity> owner;
  engine::Handle<MeleeWeapon> parentWeapon;
  std::vector<engine::Handle<HitEntity>> hitedObjectsList;

  void Init(MeleeWeapon* weapon);
  void SetAttackStatus(bool status);
  bool IsOpen() const;
  void OnTriggerEnter(engine::Collider& other) override;
};
