#pragma once
// The sound and music volumes of the game and the sound, game-sound and music mute flags, with
// a change event per sound type. Volumes are kept in the profile; mute flags are not. One per
// world: it lasts across scene loads, and its listeners and flags go with the world.
#include <memory>

#include "engine/base/enum_names.h"
#include "engine/base/event.h"
#include "engine/math/vector3.h"
#include "engine/scene/world.h"

namespace engine {
class AudioClip;
}

class SoundManager final : public engine::WorldModule {
 public:
  // GameSound shares the sound volume; it has its own listeners and mute flag.
  enum class SoundType { Sound = 0, Music = 1, GameSound = 2 };
  friend ENUM_NAMES(SoundType, "SoundManager+SoundType", {SoundType::Sound, "Sound"}, {SoundType::Music, "Music"},
                    {SoundType::GameSound, "GameSound"})

  using ValueChanged = engine::Delegate<void(float)>;

  // Told the volume, or 0 while the matching flag mutes it.
  engine::Event<float> SoundChanged;
  engine::Event<float> GameSoundChanged;
  engine::Event<float> MusicChanged;

  // Plays the clip once at the position at the volume its type's listeners hear now: the music
  // volume for Music, the sound volume otherwise, 0 while that type is muted.
  static void PlaySoundAtPosition(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, SoundType soundType);

  // The current world's manager, made on its first use there, reading the volumes from the profile.
  static SoundManager& instance();
  // The current world's manager, or null before its first use.
  static SoundManager* Find();
  // Forgets the listeners and the mute flags; the next use reads the profile again (tests).
  static void Reset();

  // Made by the world (World::Module).
  SoundManager();
  engine::ModuleOrder order() const override { return engine::ModuleOrder::Extension; }

  float GetSoundValue() const { return _soundValue; }
  float GetMusicValue() const { return _musicValue; }
  // The music volume for Music, the sound volume for every other type.
  float GetValueByType(SoundType type) const;
  // What the type's listeners were last told: its volume, or 0 while its mute flag is set.
  float HeardValue(SoundType type) const;

  // Listeners hear the new value before it is stored (and written to the profile).
  void SetSoundValue(float value);
  void SetMusicValue(float value);
  void SetValueByType(float value, SoundType type);

  // Adds the listener by type and returns the list it joined; any other value adds nothing and
  // returns the SoundChanged listeners.
  engine::Event<float>& AddValueChangeByType(SoundType type, ValueChanged valueChanged);

  // Setting a flag re-applies the current volume, so listeners hear 0 or the volume at once.
  bool SoundMuted() const { return _soundMuted; }
  void SoundMuted(bool muted);
  bool GameSoundMuted() const { return _gameSoundMuted; }
  void GameSoundMuted(bool muted);
  bool MusicMuted() const { return _musicMuted; }
  void MusicMuted(bool muted);

 private:
  void ReadProfile();
  bool stale_ = false;
  bool _soundMuted = false;
  bool _gameSoundMuted = false;
  bool _musicMuted = false;
  float _soundValue = 1.0f;
  float _musicValue = 1.0f;
};
