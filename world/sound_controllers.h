#pragma once
// Audio components that take their volume from SoundManager.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"
#include "world/sound_manager.h"

// Keeps the volume of the audio source on its own object: VolumeEffect x the sound (or game
// sound) volume, x the music volume for a music player; a muted volume counts as 0.
class BaseSoundController : public engine::Behaviour {
 public:
  static void Bind();
  float VolumeEffect = 1.0f;
  bool IsInGameSound = false;
  bool IsMusicPlayer = false;

  void Awake() override;
};

// The same for several sources, while enabled.
class BaseDinamicSoundController : public engine::Behaviour {
 public:
  static void Bind();
  float VolumeEffect = 1.0f;
  bool IsInGameSound = false;
  bool IsMusicPlayer = false;
  std::vector<engine::Handle<engine::AudioSource>> sources;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSound(float value);
  void OnMusic(float value);
  void Apply();
  float sound_ = 1.0f;
  float music_ = 1.0f;
  SoundManager::ValueChanged soundHandler_;
  SoundManager::ValueChanged musicHandler_;
};
