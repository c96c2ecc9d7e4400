/*
 * Keeps audio sources at the right volume as the sound and music settings change. Both controllers
 * read the current volumes first and then listen to SoundManager's events, working out the result
 * with the same formula. BaseSoundController subscribes once in Awake and does not unsubscribe;
 * BaseDinamicSoundController subscribes while enabled and drives a list of sources.
 */
#include "world/sound_controllers.h"
#include "engine/serialization/type_registry.h"

namespace {
using Type = SoundManager::SoundType;

// The volumes as the listeners were told them (0 while muted).
struct Heard {
  float sound = 1.0f;
  float music = 1.0f;
};

Heard Current(bool inGameSound) {
  const SoundManager& m = SoundManager::instance();
  return {m.HeardValue(inGameSound ? Type::GameSound : Type::Sound), m.HeardValue(Type::Music)};
}

// An effect of 0.5 with sound at 0.8 gives 0.4; for a music player with music at 0.5 it gives 0.2.
float Volume(float effect, const Heard& h, bool musicPlayer) {
  float v = effect * h.sound;
  return musicPlayer ? v * h.music : v;
}

engine::Event<float>& SoundEvent(SoundManager& m, bool inGameSound) {
  return inGameSound ? m.GameSoundChanged : m.SoundChanged;
}
}  // namespace

void BaseSoundController::Awake() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  SoundManager& m = SoundManager::instance();
  // Shared by both listeners, so a change of one volume is combined with the latest value of the
  // other.
  auto heard = std::make_shared<Heard>(Current(IsInGameSound));
  source->set_volume(Volume(VolumeEffect, *heard, IsMusicPlayer));
  engine::Handle<engine::AudioSource> keep(source);
  // Copied so that the listeners never touch the controller, which may be gone when they run.
  // Changing VolumeEffect or IsMusicPlayer after Awake therefore has no effect on them.
  const float effect = VolumeEffect;
  const bool music = IsMusicPlayer;
  // The listeners stay as long as the manager (the world); they do nothing once the source is gone.
  SoundEvent(m, IsInGameSound).Add(SoundManager::ValueChanged([keep, heard, effect, music](float v) {
    heard->sound = v;
    if (engine::AudioSource* s = keep.get()) s->set_volume(Volume(effect, *heard, music));
  }));
  if (music)
    m.MusicChanged.Add(SoundManager::ValueChanged([keep, heard, effect](float v) {
      heard->music = v;
      if (engine::AudioSource* s = keep.get()) s->set_volume(Volume(effect, *heard, true));
    }));
}

void BaseDinamicSoundController::Apply() {
  const float v = Volume(VolumeEffect, Heard{sound_, music_}, IsMusicPlayer);
  // Sources that no longer exist are skipped.
  for (const auto& h : sources)
    if (engine::AudioSource* s = h.get()) s->set_volume(v);
}

void BaseDinamicSoundController::OnSound(float value) {
  sound_ = value;
  Apply();
}

void BaseDinamicSoundController::OnMusic(float value) {
  music_ = value;
  Apply();
}

void BaseDinamicSoundController::OnEnable() {
  SoundManager& m = SoundManager::instance();
  // Changes made while disabled were not heard, so the volumes are read afresh before listening.
  Heard h = Current(IsInGameSound);
  sound_ = h.sound;
  music_ = h.music;
  Apply();
  // The handler is kept because OnDisable needs it to unsubscribe.
  soundHandler_ = SoundManager::ValueChanged::Bind(this, &BaseDinamicSoundController::OnSound);
  SoundEvent(m, IsInGameSound).Add(soundHandler_);
  if (IsMusicPlayer) {
    musicHandler_ = SoundManager::ValueChanged::Bind(this, &BaseDinamicSoundController::OnMusic);
    m.MusicChanged.Add(musicHandler_);
  }
}

void BaseDinamicSoundController::OnDisable() {
  // Find may return none, in which case there is nothing to unsubscribe from.
  if (SoundManager* m = SoundManager::Find()) {
    // IsInGameSound picks the event again, so it must not change between OnEnable and OnDisable.
    SoundEvent(*m, IsInGameSound).Remove(soundHandler_);
    if (musicHandler_) m->MusicChanged.Remove(musicHandler_);
  }
  // Emptied so that a later enable without IsMusicPlayer leaves no old handler to remove.
  musicHandler_ = {};
}

void BaseSoundController::Bind() {
  engine::RegisterType<BaseSoundController>("BaseSoundController")
      .Field("VolumeEffect", &BaseSoundController::VolumeEffect)
      .Field("IsInGameSound", &BaseSoundController::IsInGameSound)
      .Field("IsMusicPlayer", &BaseSoundController::IsMusicPlayer);
}

void BaseDinamicSoundController::Bind() {
  engine::RegisterType<BaseDinamicSoundController>("BaseDinamicSoundController")
      .Field("VolumeEffect", &BaseDinamicSoundController::VolumeEffect)
      .Field("IsInGameSound", &BaseDinamicSoundController::IsInGameSound)
      .Field("IsMusicPlayer", &BaseDinamicSoundController::IsMusicPlayer)
      .Field("sources", &BaseDinamicSoundController::sources);
}
