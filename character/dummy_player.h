#pragma once
// A placeholder character for the camera demo scenes: walks by the Move input relative to the
// camera, or to the clicked point in the role-playing and strategy views.
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace contracts {
class IInputManager;
}

class DummyPlayer : public engine::Behaviour {
 public:
  static void Bind();

  engine::Handle<engine::Transform> cam;
  engine::Handle<contracts::IInputManager> inputManager;
  engine::Vector3 targetPos;

  void Start() override;
  void FixedUpdate() override;
};
