#pragma once
// The game's camera (MultiCamera), as other subsystems see it.
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}

namespace contracts {

class IMultiCamera {
 public:
  virtual ~IMultiCamera() = default;
  // The camera object's transform.
  virtual engine::Transform* cameraTransform() const = 0;
  // The farthest active slice's far plane: the total view distance.
  virtual float farClipPlane() const = 0;
  virtual engine::Ray ScreenPointToRay(engine::Vector3 screenPoint) const = 0;
  virtual engine::Vector3 WorldToScreenPoint(engine::Vector3 p) const = 0;
  // The camera array exists, is not empty and has no missing entry.
  virtual bool CheckCameras() const = 0;
};

}  // namespace contracts
