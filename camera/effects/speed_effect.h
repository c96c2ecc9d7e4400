#pragma once
// Speed lines: above velocityForEnableEffect the line objects in front of the camera are shown,
// drawn by their own camera, and come nearer as the player's speed grows to velocityForMaxEffect;
// each frame they jitter a little in depth and roll.
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace Game::Character::CameraEffects {

class SpeedEffect : public engine::Behaviour {
 public:
  engine::Handle<engine::Camera> m_SpeedEffectCamera;
  engine::Handle<engine::GameObject> m_RootLines;
  std::vector<engine::Handle<engine::Transform>> lines;
  float minZPos = -8;
  float maxZPos = -4;
  float lineLocalZPos = 10;
  float deltaZ = 0.5f;
  float deltaRot = 0.5f;
  float velocityForMaxEffect = 20;
  float velocityForEnableEffect = 5;

  float currentPlayerVelSqr = 0;

  // The lines for the player's squared speed (the frame's step once the body was read).
  void UpdateLines(float playerVelSqr);

  void Start() override;
  void Update() override;

 private:
  void Show(bool on);

  float velForMaxEffectSqr = 400;
  float velForEnableEffectSqr = 25;
};

}  // namespace Game::Character::CameraEffects
