#pragma once
// The player's camera rotation multiplier and the settings slider that changes and stores it.
#include "engine/ui/selectable.h"

namespace Game::Character {

class CameraSensitivitySlider : public engine::Behaviour {
 public:
  static inline float sensitivityValue = 1.0f;
  static float GetSensitivityValue() { return sensitivityValue; }
  static void SetSensitivityValue(float v) { sensitivityValue = v; }

  engine::Handle<engine::Slider> valueSlider;

  // The slider's change: the multiplier and the stored setting.
  void SetValue(float value);
  // Moves the slider by delta (the slider then reports the change).
  void ChangeSlider(float delta);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace Game::Character
