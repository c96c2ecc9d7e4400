#pragma once
// The shared blood hit effect (BloodHitEffect): bursts at a point.
#include "engine/math/vector3.h"

namespace contracts {

class IBloodHitEffect {
 public:
  class Unconnected;
  virtual ~IBloodHitEffect() = default;
  virtual void Emit(engine::Vector3 position) = 0;
};

class IBloodHitEffect::Unconnected final : public IBloodHitEffect {
 public:
  void Emit(engine::Vector3) override {}
};

}  // namespace contracts
