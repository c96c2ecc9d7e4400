#pragma once
// A character sensor that reacts to nothing (bodies that only need to be detected).
#include "character/character_sensor.h"

class CharacterSensorLight : public CharacterSensor {
 public:
  static void Bind();
  void ProceedOnEnter(engine::Collider&) override {}
  void ProceedOnStay(engine::Collider&) override {}
};
