/*
 * Tests a collider's mode list against the camera mode current at the time of the call; nothing is
 * cached.
 */
#include "contracts/ignore_collision.h"

#include <algorithm>

#include "contracts/i_camera_manager.h"
#include "contracts/i_camera_mode.h"

namespace Game::Character {

bool IgnoreCollision::IsWorkingForCurrentCamera() const {
  // Returns before the lookup, so an empty list gives true even without a camera manager.
  if (NeededCameraMods.empty()) return true;
  contracts::ICameraManager* manager = core::Seam<contracts::ICameraManager>::Find();
  contracts::ICameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
  // With a non-empty list, an unknown mode counts as no match.
  if (!mode) return false;
  return std::find(NeededCameraMods.begin(), NeededCameraMods.end(), mode->Type()) != NeededCameraMods.end();
}

}  // namespace Game::Character
