#pragma once
// Where weapons play their one-shot 3D sounds; the city's sound service installs itself here.
#include <functional>
#include <memory>

#include "engine/math/vector3.h"

namespace engine {
class AudioClip;
}

namespace combat {
using PointSoundPlayer = std::function<void(engine::Vector3, const std::shared_ptr<engine::AudioClip>&)>;
// The installed player (empty: hit sounds are not played).
PointSoundPlayer& PointSound();
inline void PlaySoundAtPoint(engine::Vector3 p, const std::shared_ptr<engine::AudioClip>& clip) {
  if (PointSound()) PointSound()(p, clip);
}
}  // namespace combat
