#pragma once
// A camera mode (CameraMode), as other subsystems see it.
#include <string>

#include "contracts/camera_mode_type.h"

namespace contracts {

class ICameraMode {
 public:
  virtual ~ICameraMode() = default;
  virtual Game::Character::Modes::Type Type() const = 0;
  // Set-up on every switch to the mode.
  virtual void Init() = 0;
  virtual void SetCameraConfigMode(const std::string& modeName) = 0;
  virtual void Reset() = 0;
};

}  // namespace contracts
