#pragma once
// One-shot sounds at points of the city: a clip chosen at random among those configured for a
// kind of sound, or a given clip, played at the sound volume.
#include <memory>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "contracts/type_of_sound.h"

namespace engine {
class AudioClip;
}

class PointSoundManager : public engine::Behaviour {
 public:
  struct SoundsOfType {
    TypeOfSound type = TypeOfSound::None;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
  };

  // The registered manager; logs "PointSoundManager is no initialized" and answers none without one.
  static PointSoundManager* Instance();

  std::vector<SoundsOfType> sounds;

  // A random clip of the kind; the error "Wrong type" when none is configured.
  void PlaySoundAtPoint(engine::Vector3 position, TypeOfSound type);
  // The clip at soundVolume times the sound volume.
  void PlaySoundAtPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip, float soundVolume);
  // The clip at the sound volume; nothing without a clip.
  void Play3DSoundOnPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip);
  void PlayCustomClipAtPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip) {
    Play3DSoundOnPoint(position, clip);
  }
  int PlayedCount() const { return played_; }

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  int played_ = 0;
  static inline engine::Handle<PointSoundManager> instance_;
};
