#pragma once
// A trigger volume that raises its event when the player's sensor enters it.
#include "engine/base/event.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

class PlayerDetector : public engine::Behaviour {
 public:
  static void Bind();
  engine::Event<> onCharacterEnter;

  static bool IsPlayer(engine::Collider& other);
  void OnTriggerEnter(engine::Collider& other) override;
};
