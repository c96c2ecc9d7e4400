#include "combat/blood_hit_effect.h"
#include "combat/sparks_hit_effect.h"
#include "engine/scene/transform.h"

void BloodHitEffect::Emit(engine::Vector3 pos) {
  transform()->set_position(pos);
  emitted_.push_back(pos);
}

void SparksHitEffect::Emit(engine::Vector3 pos) {
  transform()->set_position(pos);
  emitted_.push_back(pos);
}
