#pragma once
// The record every shot ray writes; each cast overwrites it, so read it before the next one.
#include "contracts/target_type.h"
#include "engine/math/vector3.h"
#include "engine/scene/game_object.h"

class HitEntity;

class CastResult {
 public:
  engine::Handle<engine::GameObject> TargetObject;
  engine::Vector3 HitPosition;
  ::TargetType TargetType = ::TargetType::None;
  engine::Handle<::HitEntity> HitEntity;
  engine::Vector3 HitVector;
  float RayLength = 0;
};
