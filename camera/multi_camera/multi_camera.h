#pragma once
// The game's camera: one main camera drawing the nearest slice of the view distance at full
// resolution and up to three slice cameras drawing farther slices into smaller render textures,
// shown behind the near slice. Everything reads and writes the camera through this component.
#include <array>
#include <vector>

#include "camera/multi_camera/multi_cameras_config.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace Game::Character {

class MultiCamera : public engine::Behaviour {
 public:
  static constexpr float DefaultNearFarClipPlan = 0.3f;
  static constexpr float ToHalfRadians = 0.00872664f;

  // Index 0 is the main camera; 1 to 3 the slice cameras, each with its own render texture.
  std::vector<engine::Handle<engine::Camera>> unityCameras;
  // Shown only while more than one camera is active, sized to fill the view at its distance.
  engine::Handle<engine::GameObject> screen;
  // Carries the picture of the far slices, in the main camera's space.
  engine::Handle<engine::Canvas> secondCameraCanvas;

  float fieldOfView() const;
  void set_fieldOfView(float f) { SetFieldOfView(f); }
  float nearClipPlane() const;
  // The farthest active slice's far plane: the total view distance.
  float farClipPlane() const;
  void set_farClipPlane(float d) { SetCameraFarClipPlan(d); }
  engine::CameraClearFlags clearFlags() const;
  void set_clearFlags(engine::CameraClearFlags f);
  engine::Color backgroundColor() const;
  void set_backgroundColor(engine::Color c);
  bool orthographic() const;
  void set_orthographic(bool on);
  float orthographicSize() const;
  void set_orthographicSize(float s);

  std::array<engine::Plane, 6> CalculateFrustumPlanes() const;
  engine::Ray ScreenPointToRay(engine::Vector3 screenPoint) const;
  engine::Vector3 WorldToScreenPoint(engine::Vector3 p) const;

  void SetMultiCamerasConfig(MultiCamerasConfig* config);
  void SetFieldOfView(float f);
  void SetCameraFarClipPlan(float distance);
  void SetDefaultCamera();
  void SetUpTargetTextures();
  // The camera array exists, is not empty and has no missing entry.
  bool CheckCameras() const;

  engine::Camera* mainCamera() const { return mainCamera_.get(); }
  int activeCamerasNumber() const { return activeCamerasNumber_; }
  const MultiCamerasConfig* lastConfig() const { return lastConfig_.get(); }

  void Awake() override;

 private:
  engine::Camera* Farthest() const;
  void FitScreen(float fov);

  engine::Handle<engine::Camera> mainCamera_;
  int activeCamerasNumber_ = 1;
  engine::Handle<MultiCamerasConfig> lastConfig_;
  float aspectRatio_ = 1;
};

}  // namespace Game::Character
