#pragma once
// Shows the frame rate in the text on its object, refreshed every fpsMeasurePeriod of real time.
#include <string>

#include "engine/scene/world.h"

class FPSCounter : public engine::Behaviour {
 public:
  float fpsMeasurePeriod = 0.5f;
  // "{0}" is replaced by the frames per second.
  std::string display = "{0} FPS";

  int currentFps() const { return currentFps_; }

  void Start() override;
  void Update() override;

  static void Bind();

 private:
  int accumulator_ = 0;
  double nextPeriod_ = 0;
  int currentFps_ = 0;
};
