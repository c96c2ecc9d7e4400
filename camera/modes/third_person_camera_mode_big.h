#pragma once
// The third-person camera for the large player characters: the same behaviour with its own store.
#include "camera/modes/third_person_camera_mode.h"

namespace Game::Character {

class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::ThirdPersonBig; }
  void OnActivate() override {
    CameraMode::OnActivate();
    ThirdPersonCameraMode::OnActivate();
  }

 protected:
  Config* FindConfig() const override;
};

}  // namespace Game::Character
