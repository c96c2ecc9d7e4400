/*
 * Decides whether an ignore marker counts under the active camera mode: an empty list fits any
 * mode, while a filled list needs an active mode found in it.
 */
#include "camera/collision/ignore_collision.h"

#include <algorithm>

#include "camera/camera_manager.h"
#include "camera/modes/camera_mode.h"

namespace Game::Character {

bool IgnoreCollision::IsWorkingForCurrentCamera() const {
  if (NeededCameraMods.empty()) return true;
  CameraManager* manager = CameraManager::Instance();
  CameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
  if (!mode) return false;
  return std::find(NeededCameraMods.begin(), NeededCameraMods.end(), mode->Type()) != NeededCameraMods.end();
}

}  // namespace Game::Character
