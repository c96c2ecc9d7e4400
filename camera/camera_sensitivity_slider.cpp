/*
 * Keeps the slider, the shared multiplier and the stored setting in step: enabling loads the
 * setting, and slider changes come back through SetValue.
 */
#include "camera/camera_sensitivity_slider.h"

#include "core/quality/quality_manager.h"

namespace Game::Character {

using Listener = engine::UIEvent<float>::Handler;

void CameraSensitivitySlider::Awake() {
  if (valueSlider) valueSlider->onValueChanged.AddListener(Listener::Bind(this, &CameraSensitivitySlider::SetValue));
}

void CameraSensitivitySlider::OnDestroy() {
  if (valueSlider) valueSlider->onValueChanged.RemoveListener(Listener::Bind(this, &CameraSensitivitySlider::SetValue));
}

void CameraSensitivitySlider::OnEnable() {
  sensitivityValue = ::QualityManager::CameraSensitivity();
  // Without a notification, showing the stored value does not make SetValue store it again.
  if (valueSlider) valueSlider->SetValueWithoutNotify(sensitivityValue);
}

void CameraSensitivitySlider::SetValue(float value) {
  sensitivityValue = value;
  ::QualityManager::SetCameraSensitivity(value);
}

void CameraSensitivitySlider::ChangeSlider(float delta) {
  // Leaves the multiplier to the slider's listener, so SetValue stays the one path.
  if (valueSlider) valueSlider->set_value(valueSlider->value() + delta);
}

}  // namespace Game::Character
