/*
 * Plays one-shot sounds at a position, either a random clip of a configured kind or a clip given
 * by the caller. Both ways skip an empty clip and count the rest in played_.
 */
#include "world/point_sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "world/sound_manager.h"

PointSoundManager* PointSoundManager::Instance() {
  PointSoundManager* m = Find();
  if (!m) engine::Log::Error("PointSoundManager is no initialized");
  return m;
}

void PointSoundManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IPointSoundManager>::Connect(this);
}

void PointSoundManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::IPointSoundManager>::Disconnect(this);
}

void PointSoundManager::PlaySoundAtPoint(engine::Vector3 position, TypeOfSound type) {
  for (const auto& s : sounds) {
    // An entry without clips is passed over, so a later entry of the same type can still serve;
    // the first one with clips wins.
    if (s.type != type || s.clips.empty()) continue;
    // The upper bound has to be exclusive: with three clips the valid indexes are 0 to 2.
    const auto& clip = s.clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(s.clips.size())))];
    Play3DSoundOnPoint(position, clip);
    return;
  }
  engine::Log::Error("Wrong type", this);
}

void PointSoundManager::PlaySoundAtPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                                         float soundVolume) {
  if (!clip) return;
  ++played_;
  // A soundVolume of 0.5 at a heard volume of 0.5 plays at 0.25.
  engine::AudioSource::PlayClipAtPoint(clip, position, soundVolume * SoundManager::instance().HeardValue(SoundManager::SoundType::Sound));
}

void PointSoundManager::Play3DSoundOnPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  ++played_;
  SoundManager::PlaySoundAtPosition(clip, position, SoundManager::SoundType::Sound);
}
