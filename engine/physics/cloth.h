#pragma once
// The cloth simulation of a skinned mesh on the same object, switched by the enabled flag;
// switching it on again starts the cloth from the mesh's skinned pose. No cloth solver runs yet:
// the mesh follows its bones.
#include "engine/scene/component.h"

namespace engine {

class Cloth : public Behaviour {
 public:
  static void Bind();
  float stretchingStiffness = 1.0f;
  float bendingStiffness = 0.0f;
  float damping = 0.0f;
  bool useGravity = true;
};

}  // namespace engine
