#pragma once
// Cameras: projection, viewport, clearing, culling mask and target, with the conversions between
// world, viewport (0..1 across the camera's rectangle) and screen (pixels, origin bottom left)
// coordinates. A point's z in viewport and screen coordinates is its distance in front of the
// camera in world units.
#include <array>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/bounds.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
ENUM_NAMES(CameraClearFlags, "CameraClearFlags", {CameraClearFlags::Skybox, "Skybox"},
           {CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Depth, "Depth"},
           {CameraClearFlags::Nothing, "Nothing"});

class Camera : public Behaviour {
 public:
  static void Bind();
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height
  Rect rect = {0, 0, 1, 1};       // viewport in fractions of the target
  float depth = 0.0f;             // draw order; higher draws later
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = {0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  Handle<RenderTexture> targetTexture;
  // Per layer: objects of the layer farther than this are not drawn; 0 uses the far plane.
  std::array<float, 32> layerCullDistances{};

  // Width / height of the pixel rectangle unless set.
  float aspect() const;
  void set_aspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0.0f; }

  // The viewport in pixels of the target (the screen, or the render texture).
  Rect pixelRect() const;
  void set_pixelRect(Rect r);
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 projectionMatrix() const;
  // World to camera space (the camera looks down -z there), and back.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

  Vector3 WorldToViewportPoint(Vector3 p) const;
  Vector3 WorldToScreenPoint(Vector3 p) const;
  Vector3 ViewportToWorldPoint(Vector3 v) const;
  Vector3 ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
  Vector3 ScreenToViewportPoint(Vector3 s) const;
  Vector3 ViewportToScreenPoint(Vector3 v) const;
  // From the near plane through the point.
  Ray ViewportPointToRay(Vector3 v) const;
  Ray ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

  // The first enabled camera tagged "MainCamera" (null when none).
  static Camera* main();
  // Enabled cameras by depth (then by when they were enabled).
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 TargetSize() const;
  float aspect_ = 0.0f;
};

// The six planes of a view volume, normals pointing inwards: left, right, bottom, top, near, far.
class GeometryUtility {
 public:
  static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
  static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
  static void CalculateFrustumPlanes(const Camera& camera, std::vector<Plane>& planes);
  // False only when the box lies wholly behind one of the planes.
  static bool TestPlanesAABB(const Plane* planes, int count, const Bounds& bounds);
  template <typename C>
  static bool TestPlanesAABB(const C& planes, const Bounds& bounds) {
    return TestPlanesAABB(planes.data(), static_cast<int>(planes.size()), bounds);
  }
};

}  // namespace engine
