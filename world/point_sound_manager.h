#pragma once
// One-shot sounds at points of the city: a clip chosen at random among those configured for a
// kind of sound, or a given clip, played at the sound volume.
#include <memory>
#include <vector>

#include "contracts/i_point_sound_manager.h"
#include "contracts/type_of_sound.h"
#include "core/scene_singleton.h"
#include "engine/math/vector3.h"

namespace engine {
class AudioClip;
}

class PointSoundManager : public core::SceneSingleton<PointSoundManager>, public contracts::IPointSoundManager {
 public:
  struct SoundsOfType {
    TypeOfSound type = TypeOfSound::None;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
  };

  // The registered manager; logs "PointSoundManager is no initialized" and answers none without one.
  static PointSoundManager* Instance();

  std::vector<SoundsOfType> sounds;

  // A random clip of the kind; the error "Wrong type" when none is configured.
  void PlaySoundAtPoint(engine::Vector3 position, TypeOfSound type) override;
  // The clip at soundVolume times the sound volume.
  void PlaySoundAtPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                        float soundVolume) override;
  // The clip at the sound volume; nothing without a clip.
  void Play3DSoundOnPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip);
  void PlayCustomClipAtPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip) override {
    Play3DSoundOnPoint(position, clip);
  }
  int PlayedCount() const { return played_; }

  // Registers the manager and connects it as the point sounds' contract.
  void Awake() override;
  void OnDestroy() override;

 private:
  int played_ = 0;
};
