#include "world/sound_controllers.h"

namespace {
float Volume(float effect, float value, bool musicPlayer) {
  float v = effect * value;
  return musicPlayer ? v * SoundManager::instance().GetMusicValue() : v;
}
}  // namespace

void BaseSoundController::Awake() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  SoundManager& m = SoundManager::instance();
  source->set_volume(Volume(VolumeEffect, m.GetSoundValue(), IsMusicPlayer));
  engine::Handle<engine::AudioSource> keep(source);
  const float effect = VolumeEffect;
  const bool music = IsMusicPlayer;
  // Stays for the rest of the run; does nothing once the source is gone.
  auto onChange = SoundManager::ValueChanged([keep, effect, music](float v) {
    if (engine::AudioSource* s = keep.get()) s->set_volume(Volume(effect, v, music));
  });
  (IsInGameSound ? m.GameSoundChanged : m.SoundChanged).Add(onChange);
}

void BaseDinamicSoundController::Apply(float value) {
  for (const auto& h : sources)
    if (engine::AudioSource* s = h.get()) s->set_volume(Volume(VolumeEffect, value, IsMusicPlayer));
}

void BaseDinamicSoundController::OnEnable() {
  SoundManager& m = SoundManager::instance();
  Apply(m.GetSoundValue());
  handler_ = SoundManager::ValueChanged::Bind(this, &BaseDinamicSoundController::Apply);
  (IsInGameSound ? m.GameSoundChanged : m.SoundChanged).Add(handler_);
}

void BaseDinamicSoundController::OnDisable() {
  SoundManager& m = SoundManager::instance();
  (IsInGameSound ? m.GameSoundChanged : m.SoundChanged).Remove(handler_);
}
