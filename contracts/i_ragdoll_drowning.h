#pragma once
// The floating of a drowned ragdoll at the water surface (RagdollDrowning), reached through
// core::Seam: a body puts it on the ragdoll that replaces it in water.
#include "core/seam.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace contracts {

class IRagdollDrowning {
 public:
  class Unconnected;
  virtual ~IRagdollDrowning() = default;
  // Adds the floating to the ragdoll for the water height and its hips bone: the added component.
  virtual engine::Component* AddTo(engine::GameObject* ragdoll, float waterHeight, engine::Transform* hips) = 0;
};

class IRagdollDrowning::Unconnected final : public IRagdollDrowning {
 public:
  engine::Component* AddTo(engine::GameObject*, float, engine::Transform*) override {
    core::seam_detail::NotConnected(logged_, "RagdollDrowning", core::seam_detail::Level::Info);
    return nullptr;
  }

 private:
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
