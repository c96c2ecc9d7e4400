#pragma once
// The game's camera: one main camera drawing the nearest slice of the view distance at full
// resolution and up to three slice cameras drawing farther slices into smaller render textures,
// shown behind the near slice. Everything reads and writes the camera through this component.
#include <array>
#include <vector>

#include "contracts/i_multi_camera.h"
#include "contracts/multi_cameras_config.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace Game::Character {

class MultiCamera : public engine::Behaviour, public contracts::IMultiCamera {
 public:
  static constexpr float DefaultNearFarClipPlan = 0.3f;
  static constexpr float ToHalfRadians = 0.00872664f;

  // Index 0 is the main camera; 1 to 3 the slice cameras, each with its own render texture.
  std::vector<engine::Handle<engine::Camera>> unityCameras;
  // Shown only while more than one camera is active, sized to fill the view at its distance.
  engine::Handle<engine::GameObject> screen;
  // Carries the picture of the far slices, in the main camera's space.
  engine::Handle<engine::Canvas> secondCameraCanvas;
  // unityCameras[0], taken on wake.
  engine::Handle<engine::Camera> mainCamera;
  // Cameras in use (1 after waking).
  int activeCamerasNumber = 1;
  // The configuration in force.
  engine::Handle<MultiCamerasConfig> lastConfig;
  // Screen width / height, taken on wake.
  float aspectRatio = 1;

  float fieldOfView() const;
  void set_fieldOfView(float f) { SetFieldOfView(f); }
  float nearClipPlane() const;
  // The main camera's near plane; it holds through later far-plane changes.
  void set_nearClipPlane(float d);
  // The farthest active slice's far plane: the total view distance.
  float farClipPlane() const override;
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
  engine::Ray ScreenPointToRay(engine::Vector3 screenPoint) const override;
  engine::Vector3 WorldToScreenPoint(engine::Vector3 p) const override;
  engine::Transform* cameraTransform() const override { return transform(); }

  void SetMultiCamerasConfig(MultiCamerasConfig* config);
  void SetFieldOfView(float f);
  void SetCameraFarClipPlan(float distance);
  void SetDefaultCamera();
  void SetUpTargetTextures();
  // The camera array exists, is not empty and has no missing entry.
  bool CheckCameras() const override;

  void Awake() override;

 private:
  engine::Camera* Farthest() const;
  void FitScreen(float fov);

  // The near plane the main camera keeps when the slices are laid out again.
  float mainNearClipPlane_ = DefaultNearFarClipPlan;
};

}  // namespace Game::Character
