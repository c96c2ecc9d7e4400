#pragma once
// Turns the camera towards a point over a time and tells its listeners when done.
#include <functional>
#include <vector>

#include "camera/modes/camera_mode.h"
#include "engine/math/quaternion.h"

namespace Game::Character {

class LookAtCameraMode : public CameraMode {
 public:
  using OnLookAtFinished = std::function<void()>;

  Modes::Type Type() const override { return Modes::Type::LookAt; }
  void Init() override;
  void OnActivate() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;

  void LookAt(engine::Vector3 point, float timeout);
  void LookFrom(engine::Vector3 from, float timeout);
  void LookAt(engine::Vector3 from, engine::Vector3 point, float timeout);
  // Returns a number for unregistering.
  int RegisterFinishCallback(OnLookAtFinished cb);
  void UnregisterFinishCallback(int id);
  bool turning() const { return targetTimeout >= 0; }

 private:
  engine::Vector3 newTarget, oldTarget;
  engine::Quaternion oldRot, newRot;
  float targetTimeoutMax = 1, targetTimeout = -1;
  bool finishPending = false;
  int nextId = 1;
  std::vector<std::pair<int, OnLookAtFinished>> finishedCallback;
};

}  // namespace Game::Character
