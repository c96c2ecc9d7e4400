#pragma once
// The menu's start-up: the loading screen, and on the first run the High preset with the
// "PerformanceDetected" mark.
#include "engine/scene/world.h"

class PerformanceDetectingManager : public engine::Behaviour {
 public:
  void Start() override;
  static void Bind();
};
