#pragma once
// What the third-person camera reads of the targeting manager for auto-aim. The targeting manager
// registers itself here; without one there is no auto-aim.
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"

namespace Game::Character {

class IAutoAimSource {
 public:
  virtual ~IAutoAimSource() = default;
  virtual bool UseAutoAim() const = 0;
  virtual engine::Transform* AutoAimTarget() const = 0;
  virtual engine::Vector3 TargetLocalOffset() const = 0;

  static IAutoAimSource* Instance() { return instance_; }
  static void Register(IAutoAimSource* s) { instance_ = s; }
  static void Unregister(IAutoAimSource* s) {
    if (instance_ == s) instance_ = nullptr;
  }

 private:
  static inline IAutoAimSource* instance_ = nullptr;
};

}  // namespace Game::Character
