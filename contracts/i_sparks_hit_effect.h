#pragma once
// The shared sparks hit effect (SparksHitEffect): bursts at a point.
#include "engine/math/vector3.h"

namespace contracts {

class ISparksHitEffect {
 public:
  class Unconnected;
  virtual ~ISparksHitEffect() = default;
  virtual void Emit(engine::Vector3 position) = 0;
};

class ISparksHitEffect::Unconnected final : public ISparksHitEffect {
 public:
  void Emit(engine::Vector3) override {}
};

}  // namespace contracts
