/*
 * Passes quality settings on to the camera side, looking the manager up on each call because it
 * may not exist yet or any more.
 */
#include "camera/camera_settings_hook.h"

#include "camera/camera_manager.h"
#include "camera/camera_sensitivity_slider.h"
#include "core/seams.h"

namespace camera {
namespace {
using Game::Character::CameraManager;

class CameraSettings final : public core::ICameraSettings {
 public:
  bool HasCameraManager() override { return CameraManager::Instance() != nullptr; }
  bool SetManagedFarClipPlane(float farClip) override {
    CameraManager* manager = CameraManager::Instance();
    if (!manager) return false;
    if (Game::Character::MultiCamera* cam = manager->ViewCamera.get()) cam->set_farClipPlane(farClip);
    // True means a manager exists, even if it has no camera to change.
    return true;
  }
  void SetMultiCamerasConfig(bool twoCameras) override {
    if (CameraManager* manager = CameraManager::Instance()) manager->SetMultiCamerasConfig(twoCameras);
  }
  void SetCameraSensitivity(float value) override { Game::Character::CameraSensitivitySlider::sensitivityValue = value; }
};
}  // namespace

void ConnectCameraSettings() {
  // Static, so the connected pointer stays valid after this function returns.
  static CameraSettings settings;
  core::Seam<core::ICameraSettings>::Connect(&settings);
}

}  // namespace camera
