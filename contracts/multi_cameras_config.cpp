/*
 * Camera numbers start at 1 and the list at 0, so camera 2 reads index 1; CamerasNumber plays no
 * part.
 */
#include "contracts/multi_cameras_config.h"

#include "engine/base/log.h"

namespace Game::Character {

float MultiCamerasConfig::GetFarClipPlan(int n) const {
  if (n >= 1 && n <= static_cast<int>(camerasFarClipPlans.size())) return camerasFarClipPlans[n - 1];
  engine::Log::Error("Something wrong in MultiCamerasConfig");
  return 0;
}

}  // namespace Game::Character
