#pragma once
// The settings screen's pieces for the volumes: an on/off toggle per volume, the slider set-up
// and the scene's entry point that re-applies both volumes.
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"
#include "world/sound_manager.h"

// On the object of a toggle: shows whether its volume is above 0, and switches it off (0) or on
// (the current value, or 0.5 when that is 0).
class SoundButtonToggle : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::Slider> ValueSlider;  // optional
  SoundManager::SoundType Type = SoundManager::SoundType::Sound;

  void ToggleAction(bool isChecked);

  void Awake() override;
  void Start() override;
  // The manager outlives the screen: the listener goes with the toggle.
  void OnDestroy() override;

 private:
  void Show(float value);
  SoundManager::ValueChanged listener_;
};

// On the object of a volume slider: starts it at the stored volume.
class SoundSliderController : public engine::Behaviour {
 public:
  static void Bind();
  SoundManager::SoundType SoundType = SoundManager::SoundType::Sound;
  void Awake() override;
};

// The scene's entry point for the settings sliders.
class LocalSoundManager : public engine::Behaviour {
 public:
  static void Bind();
  // Every listener receives its volume; both values are written to the profile.
  void Start() override;
  void SetSoundVolume(float value) { SoundManager::instance().SetSoundValue(value); }
  void SetMusicVolume(float value) { SoundManager::instance().SetMusicValue(value); }
};
