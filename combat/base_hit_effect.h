#pragma once
// A particle effect shown where something is hit.
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

class BaseHitEffect : public engine::Behaviour {
 public:
  static void Bind();
  virtual void Emit(engine::Vector3 pos) = 0;
};
