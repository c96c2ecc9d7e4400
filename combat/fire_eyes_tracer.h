#pragma once
// The two lines of the two-eyed laser.
#include "combat/laser_tracer.h"

class FireEyesTracer : public LaserTracer {
 public:
  engine::Handle<engine::LineRenderer> secondLaser;

  void OnDisable() override;
  void Update() override;
  void ShootLaser() override;
};
