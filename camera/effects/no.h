#pragma once
// A head shake: the camera yaws to and fro, held still in place.
#include "camera/effects/camera_effect.h"
#include "engine/math/vector3.h"

namespace Game::Character::CameraEffects {

class No : public CameraEffect {
 public:
  float Angle = 1;
  float Speed = 10;

  void OnPlay() override;
  void OnUpdate() override;

 private:
  float diff = 0;
  float size = 0;
  engine::Vector3 origPos, currPos;
};

}  // namespace Game::Character::CameraEffects
