#pragma once
// The owner of the game camera and its modes (CameraManager).
#include "contracts/camera_mode_type.h"
#include "core/seam.h"

namespace engine {
class Transform;
}
namespace Game::Character {
class MultiCamerasConfig;
}

namespace contracts {

class ICameraMode;
class IMultiCamera;

class ICameraManager {
 public:
  class Unconnected;
  virtual ~ICameraManager() = default;
  // The camera the modes place, or null.
  virtual IMultiCamera* viewCamera() const = 0;
  // The mode that becomes current on start and on ResetCameraMode.
  virtual ICameraMode* StartMode() const = 0;
  virtual void SetStartMode(ICameraMode* mode) = 0;
  virtual ICameraMode* GetCameraModeByType(Game::Character::Modes::Type type) const = 0;
  virtual ICameraMode* GetCurrentCameraMode() const = 0;
  // Throws std::out_of_range for a type without a registered mode.
  virtual ICameraMode* SetMode(Game::Character::Modes::Type modeType, bool fastTranslation = false) = 0;
  virtual void ResetCameraMode() = 0;
  virtual void SetCameraTarget(engine::Transform* target) = 0;
  virtual void SetMultiCamerasConfig(Game::Character::MultiCamerasConfig* conf) = 0;
};

class ICameraManager::Unconnected final : public ICameraManager {
 public:
  IMultiCamera* viewCamera() const override { return nullptr; }
  ICameraMode* StartMode() const override { return nullptr; }
  void SetStartMode(ICameraMode*) override { Note(); }
  ICameraMode* GetCameraModeByType(Game::Character::Modes::Type) const override { return nullptr; }
  ICameraMode* GetCurrentCameraMode() const override { return nullptr; }
  ICameraMode* SetMode(Game::Character::Modes::Type, bool) override {
    Note();
    return nullptr;
  }
  void ResetCameraMode() override { Note(); }
  void SetCameraTarget(engine::Transform*) override { Note(); }
  void SetMultiCamerasConfig(Game::Character::MultiCamerasConfig*) override { Note(); }

 private:
  void Note() { core::seam_detail::NotConnected(logged_, "CameraManager", core::seam_detail::Level::Info); }
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
