#pragma once
// Audio components that take their volume from SoundManager.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"
#include "world/sound_manager.h"

// Keeps the volume of the audio source on its own object: VolumeEffect x the sound (or game
// sound) volume, x the music volume for a music player.
class BaseSoundController : public engine::Behaviour {
 public:
  float VolumeEffect = 1.0f;
  bool IsInGameSound = false;
  bool IsMusicPlayer = false;

  void Awake() override;
};

// The same for several sources, while enabled.
class BaseDinamicSoundController : public engine::Behaviour {
 public:
  float VolumeEffect = 1.0f;
  bool IsInGameSound = false;
  bool IsMusicPlayer = false;
  std::vector<engine::Handle<engine::AudioSource>> sources;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(float value);
  SoundManager::ValueChanged handler_;
};
