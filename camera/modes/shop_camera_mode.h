#pragma once
// A fixed viewpoint in front of a shop preview target, approached by a share of the way per frame.
#include "camera/modes/camera_mode.h"

namespace Game::Character {

class ShopCameraMode : public CameraMode {
 public:
  float Indent = -2;
  float CameraSpeed = 0.01f;
  engine::Handle<engine::GameObject> positionFinder;

  Modes::Type Type() const override { return Modes::Type::Shop; }
  void Init() override;
  void SetCameraTarget(engine::Transform* target) override;
  void SetCameraConfigMode(const std::string&) override {}
  void GameUpdate() override;

 private:
  void PlaceFinder();
};

}  // namespace Game::Character
