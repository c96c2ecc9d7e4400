/*
 * Declares a camera mode that moves cameraTarget by drag, keys or screen border, within the map
 * limits, and places the camera behind it in PostUpdate.
 */
#pragma once
// Strategy camera over a ground plane: drag with momentum, keys, screen border, map bounds.
#include "camera/modes/camera_mode.h"
#include "engine/math/plane.h"

namespace Game::Character {

class RTSCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::RTS; }
  void Init() override;
  void OnActivate() override;
  void SetCameraTarget(engine::Transform* target) override;
  void Reset() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;

  bool IsInMapBounds(engine::Vector3 point) const;
  bool dragging() const { return panning; }
  float pitch() const { return rotY; }

 private:
  void Drag(engine::Vector2 p);
  void Momentum(float dt);
  void KeyMove(engine::Vector2 m);
  void BorderMove(engine::Vector2 p, float dt);
  engine::Vector3 ClampToMap(engine::Vector3 from, engine::Vector3 to, bool soft) const;
  engine::Vector3 GroundHit(const engine::Ray& ray) const;

  float rotX = 0, rotY = 0;
  float targetZoom = 0;
  engine::Plane groundPlane;
  bool panning = false;
  // Taken when a drag starts, so that each later drag step is measured from the same origin.
  engine::Vector3 panMousePosition, panCameraTarget, panCameraPos;
  float activateTimeout = 0;
  engine::Vector3 dragVelocity;
  // Runs from 1 down to 0 after a drag and damps dragVelocity.
  float dragSlowdown = 0;
};

}  // namespace Game::Character
