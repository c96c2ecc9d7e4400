#pragma once
// The kick of a shot: the view pitches up by KickAngle within KickTime and settles back.
#include "camera/effects/camera_effect.h"

namespace Game::Character::CameraEffects {

class FireKick : public CameraEffect {
 public:
  float KickTime = 0;
  float KickAngle = 0;

  void OnPlay() override;
  void OnUpdate() override;

 private:
  float diff = 0;
  float kickTimeout = 0;
};

}  // namespace Game::Character::CameraEffects
