/*
 * Ties the settings toggles and sliders to SoundManager. A toggle subscribes in Awake, shows the
 * stored volume in Start and then follows the change events; user input goes back through
 * ToggleAction. LocalSoundManager sends both volumes out again when the scene starts.
 */
#include "world/sound_settings_views.h"
#include "engine/serialization/type_registry.h"

void SoundButtonToggle::Awake() {
  engine::Handle<SoundButtonToggle> self(this);
  // The handle is tested on each call, so an event that arrives after the toggle is gone does
  // nothing.
  listener_ = SoundManager::ValueChanged([self](float v) {
    if (self) self->Show(v);
  });
  SoundManager::instance().AddValueChangeByType(Type, listener_);
}

void SoundButtonToggle::Start() { Show(SoundManager::instance().GetValueByType(Type)); }

void SoundButtonToggle::OnDestroy() {
  // Find() avoids making a manager during teardown. Removing from all three lists works even if
  // Type has changed since Awake.
  SoundManager* m = SoundManager::Find();
  if (!m) return;
  m->SoundChanged.Remove(listener_);
  m->MusicChanged.Remove(listener_);
  m->GameSoundChanged.Remove(listener_);
}

void SoundButtonToggle::Show(float value) {
  if (auto* toggle = GetComponent<engine::Toggle>()) toggle->set_isOn(value > 0.0f);
}

void SoundButtonToggle::ToggleAction(bool isChecked) {
  SoundManager& m = SoundManager::instance();
  float value = 0.0f;
  if (isChecked) {
    value = m.GetValueByType(Type);
    // Switching off stores 0, so the earlier volume is not remembered: 0.8, off, then on gives
    // 0.5.
    if (value <= 0.0f) value = 0.5f;
  }
  m.SetValueByType(value, Type);
  engine::Slider* slider = ValueSlider.get();
  if (!slider) return;
  // The slider moves only when it contradicts the toggle; one already at 0.3 stays there when
  // switched on.
  if (!isChecked && slider->value() > 0.0f)
    slider->set_value(0.0f);
  else if (isChecked && slider->value() == 0.0f)
    slider->set_value(value);
}

void SoundSliderController::Awake() {
  if (auto* slider = GetComponent<engine::Slider>())
    slider->set_value(SoundManager::instance().GetValueByType(SoundType));
}

void LocalSoundManager::Start() {
  SoundManager& m = SoundManager::instance();
  m.SetSoundValue(m.GetSoundValue());
  m.SetMusicValue(m.GetMusicValue());
}

void SoundButtonToggle::Bind() {
  engine::RegisterType<SoundButtonToggle>("SoundButtonToggle")
      .Field("ValueSlider", &SoundButtonToggle::ValueSlider)
      .Field("Type", &SoundButtonToggle::Type);
}

void SoundSliderController::Bind() {
  engine::RegisterType<SoundSliderController>("SoundSliderController").Field("SoundType", &SoundSliderController::SoundType);
}

void LocalSoundManager::Bind() {
  engine::RegisterType<LocalSoundManager>("LocalSoundManager");
}
