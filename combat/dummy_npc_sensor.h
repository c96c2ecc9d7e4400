#pragma once
// A trigger in front of a walker: while anything stays in it, and for one second after, the
// walker holds still.
#include "engine/scene/component.h"
#include "engine/scene/time.h"

class DummyNPCSensor : public engine::Behaviour {
 public:
  static void Bind();
  float counter = 0;

  bool CanMove() const { return counter <= 0; }
  void OnTriggerStay(engine::Collider&) override { counter = 1; }
  void Update() override {
    if (counter > 0) counter -= engine::Time::deltaTime();
  }
};
