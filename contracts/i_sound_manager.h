#pragma once
// The game's volumes (SoundManager), as other subsystems see them.
#include "core/seam.h"

namespace contracts {

class ISoundManager {
 public:
  class Unconnected;
  virtual ~ISoundManager() = default;
  // The sound volume setting (0..1).
  virtual float GetSoundValue() const = 0;
};

// Answers the full volume.
class ISoundManager::Unconnected final : public ISoundManager {
 public:
  float GetSoundValue() const override {
    core::seam_detail::NotConnected(logged_, "SoundManager", core::seam_detail::Level::Info);
    return 1.0f;
  }

 private:
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
