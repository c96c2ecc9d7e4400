/*
 * Resolves the camera root lazily: a live cached handle first, then a scene lookup by name, then
 * creation.
 */
#include "camera/utils/camera_instance.h"

namespace Game::Character::Utils {

engine::GameObject* CameraInstance::GetCameraRoot() {
  if (!cameraRoot_) {
    engine::GameObject* found = engine::GameObject::Find(RootName);
    cameraRoot_ = found ? found : engine::GameObject::Create(RootName);
  }
  return cameraRoot_.get();
}

}  // namespace Game::Character::Utils
