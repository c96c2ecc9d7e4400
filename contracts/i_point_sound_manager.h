#pragma once
// The point sounds of the city (PointSoundManager), as other subsystems see them.
#include <memory>

#include "contracts/type_of_sound.h"
#include "core/seam.h"
#include "engine/math/vector3.h"

namespace engine {
class AudioClip;
}

namespace contracts {

class IPointSoundManager {
 public:
  class Unconnected;
  virtual ~IPointSoundManager() = default;
  // A random clip of the kind.
  virtual void PlaySoundAtPoint(engine::Vector3 position, TypeOfSound type) = 0;
  // The clip at soundVolume times the sound volume.
  virtual void PlaySoundAtPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                                float soundVolume) = 0;
  // The clip at the sound volume; nothing without a clip.
  virtual void PlayCustomClipAtPoint(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip) = 0;
};

class IPointSoundManager::Unconnected final : public IPointSoundManager {
 public:
  void PlaySoundAtPoint(engine::Vector3, TypeOfSound) override { Skip(); }
  void PlaySoundAtPoint(engine::Vector3, const std::shared_ptr<engine::AudioClip>&, float) override { Skip(); }
  void PlayCustomClipAtPoint(engine::Vector3, const std::shared_ptr<engine::AudioClip>&) override { Skip(); }

 private:
  void Skip() { core::seam_detail::NotConnected(logged_, "PointSoundManager", core::seam_detail::Level::Error); }
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
