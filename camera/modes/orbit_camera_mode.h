/*
 * Declares a camera mode whose rotate, zoom and pan moves are public calls, while PostUpdate is
 * its per-frame step and changing the target is overridden separately.
 */
#pragma once
// Orbit, pan and zoom round a point, viewer style.
#include "camera/modes/camera_mode.h"
#include "engine/math/vector2.h"

namespace Game::Character {

class OrbitCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::Orbit; }
  void Init() override;
  void OnActivate() override;
  void SetCameraTarget(engine::Transform* target) override;
  void PostUpdate() override;

  void RotateBy(engine::Vector2 r);
  void ZoomBy(float a);
  void PanByPointer(engine::Vector2 p);
  void PanByStick(engine::Vector2 m);
  // The sign of interpolateTime is the flag: zero still counts as retargeting, and the negative
  // starting value means a new mode is idle.
  bool retargeting() const { return interpolateTime >= 0; }

 private:
  void Retarget(engine::Transform* target, float interpolate, engine::Vector2 rotate);
  void MoveBy(engine::Vector3 v);
  engine::Vector3 PointAhead(const engine::Ray& ray) const;

  engine::Vector2 lastPanPosition;
  bool panValid = false;
  engine::Vector3 newTarget;
  float interpolateTime = -0.1f;
};

}  // namespace Game::Character
