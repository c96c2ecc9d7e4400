#pragma once
// The player's camera rotation multiplier (the settings slider itself belongs to the controls
// widgets).
namespace Game::Character {

class CameraSensitivitySlider {
 public:
  static inline float sensitivityValue = 1.0f;
  static float GetSensitivityValue() { return sensitivityValue; }
  static void SetSensitivityValue(float v) { sensitivityValue = v; }
};

}  // namespace Game::Character
