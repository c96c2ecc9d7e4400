/*
 * Keeps one sound and one music volume per world and sends each change to the listeners, then to
 * the profile. instance() fetches the world's module and reads the profile again if Reset has
 * marked it stale. The mute setters store their flag and pass the unchanged volume through
 * SetSoundValue or SetMusicValue, so a mute reaches listeners the same way as a volume change. A
 * flag alters what is heard, not the stored volume.
 */
#include "world/sound_manager.h"

#include <memory>

#include "contracts/i_sound_manager.h"
#include "core/profile/base_profile.h"
#include "engine/audio/audio_source.h"

namespace {
// The current world's volumes; connected by the first manager made.
class Volumes final : public contracts::ISoundManager {
 public:
  // Looks the manager up on every call, so the object holds no state and answers for whichever
  // world is current.
  float GetSoundValue() const override { return SoundManager::instance().GetSoundValue(); }
};
}  // namespace

SoundManager::SoundManager() {
  ReadProfile();
  // Static, so the connected pointer stays valid after this constructor returns; later managers
  // connect the same object again.
  static Volumes volumes;
  core::Seam<contracts::ISoundManager>::Connect(&volumes);
}

void SoundManager::ReadProfile() {
  _soundValue = BaseProfile::SoundVolume();
  _musicValue = BaseProfile::MusicVolume();
  stale_ = false;
}

SoundManager& SoundManager::instance() {
  SoundManager& m = engine::World::Current().Module<SoundManager>();
  if (m.stale_) m.ReadProfile();
  return m;
}

SoundManager* SoundManager::Find() { return engine::World::Current().FindModule<SoundManager>(); }

void SoundManager::Reset() {
  SoundManager* m = Find();
  if (!m) return;
  m->SoundChanged.Clear();
  m->GameSoundChanged.Clear();
  m->MusicChanged.Clear();
  m->_soundMuted = m->_gameSoundMuted = m->_musicMuted = false;
  // The old volumes remain until instance() sees this mark; Find() does not refresh them.
  m->stale_ = true;
}

void SoundManager::PlaySoundAtPosition(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                       SoundType soundType) {
  SoundManager& m = instance();
  engine::AudioSource::PlayClipAtPoint(std::move(clip), position, m.HeardValue(soundType));
}

float SoundManager::GetValueByType(SoundType type) const {
  return type == SoundType::Music ? _musicValue : _soundValue;
}

float SoundManager::HeardValue(SoundType type) const {
  switch (type) {
    case SoundType::Music: return _musicMuted ? 0.0f : _musicValue;
    case SoundType::GameSound: return _gameSoundMuted ? 0.0f : _soundValue;
    case SoundType::Sound: break;
  }
  return _soundMuted ? 0.0f : _soundValue;
}

// Both events fire because the two types share one volume. With value 0.8, sound muted and game
// sound not, SoundChanged gets 0, GameSoundChanged gets 0.8, and 0.8 is stored.
void SoundManager::SetSoundValue(float value) {
  SoundChanged.Invoke(_soundMuted ? 0.0f : value);
  GameSoundChanged.Invoke(_gameSoundMuted ? 0.0f : value);
  _soundValue = value;
  BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
  MusicChanged.Invoke(_musicMuted ? 0.0f : value);
  _musicValue = value;
  BaseProfile::SetMusicVolume(value);
}

void SoundManager::SetValueByType(float value, SoundType type) {
  if (type == SoundType::Music)
    SetMusicValue(value);
  else
    SetSoundValue(value);
}

// The listener is not called on joining, so a caller that needs the starting value must read it
// separately.
engine::Event<float>& SoundManager::AddValueChangeByType(SoundType type, ValueChanged valueChanged) {
  switch (type) {
    case SoundType::Sound: break;
    case SoundType::Music: MusicChanged.Add(std::move(valueChanged)); return MusicChanged;
    case SoundType::GameSound: GameSoundChanged.Add(std::move(valueChanged)); return GameSoundChanged;
    default: return SoundChanged;
  }
  SoundChanged.Add(std::move(valueChanged));
  return SoundChanged;
}

void SoundManager::SoundMuted(bool muted) {
  _soundMuted = muted;
  SetSoundValue(_soundValue);
}

void SoundManager::GameSoundMuted(bool muted) {
  _gameSoundMuted = muted;
  // SoundChanged listeners are told their unchanged value again too.
  SetSoundValue(_soundValue);
}

void SoundManager::MusicMuted(bool muted) {
  _musicMuted = muted;
  SetMusicValue(_musicValue);
}
