#pragma once
// What the third-person camera reads of the targeting for auto-aim. Without one connected there is
// no auto-aim.
#include "core/seam.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}

namespace contracts {

class IAutoAimSource {
 public:
  class Unconnected;
  virtual ~IAutoAimSource() = default;
  virtual bool UseAutoAim() const = 0;
  virtual engine::Transform* AutoAimTarget() const = 0;
  virtual engine::Vector3 TargetLocalOffset() const = 0;
};

class IAutoAimSource::Unconnected final : public IAutoAimSource {
 public:
  bool UseAutoAim() const override { return false; }
  engine::Transform* AutoAimTarget() const override { return nullptr; }
  engine::Vector3 TargetLocalOffset() const override { return {}; }
};

}  // namespace contracts
