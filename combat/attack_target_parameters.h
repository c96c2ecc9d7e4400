#pragma once
// The attack a holder was last asked for.
#include "combat/attack_method.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

class HitEntity;

class AttackTargetParameters {
 public:
  ::AttackMethod AttackMethod = ::AttackMethod::None;
  engine::Handle<HitEntity> Victim;
  engine::Vector3 Direction;
};
