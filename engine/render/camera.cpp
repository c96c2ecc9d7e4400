/*
 * Converts points between world, viewport and screen space, builds the matrices behind those
 * conversions, and derives frustum planes and box tests. The conversions cache nothing: pixel
 * rectangle, aspect and matrices are recomputed from the current fields, transform and target
 * size. A world point goes through the view matrix, the projection and the divide by w into
 * viewport coordinates, then through the pixel rectangle; the way back undoes these steps. Cameras
 * join the render module's list when enabled and leave it when disabled, and the static lookups
 * walk that list.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/render/render_module.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

namespace engine {

Vector2 Camera::TargetSize() const {
  if (RenderTexture* t = targetTexture.get()) return {static_cast<float>(t->width), static_cast<float>(t->height)};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
  Vector2 size = TargetSize();
  // The viewport is clipped to the target.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  // The far corner is clamped rather than the width: rect (-0.25, 0, 1, 1) on a target 800 wide
  // spans 0 to 0.75, giving x 0 and width 600.
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return Rect(x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x, std::max(0.0f, y1 - y0) * size.y);
}

void Camera::set_pixelRect(Rect r) {
  Vector2 size = TargetSize();
  // A target without area would divide by zero, so rect keeps its value.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  rect = Rect(r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  Rect r = pixelRect();
  // An empty rectangle yields 1, which keeps the projection's aspect finite and nonzero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Unit scale is used on purpose of the matrix: scaling the camera's object must not scale the
  // view.
  Matrix4x4 view = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
  // The transform looks along +z but camera space along -z, so z is mirrored: a point 5 units
  // ahead gets z = -5.
  return Matrix4x4::Scale({1, 1, -1}) * view;
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
  Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(p);
  Vector4 clip = projectionMatrix() * Vector4(cam, 1.0f);
  float w = clip.w;
  // A tiny w gives very large coordinates instead of a division by zero.
  if (w == 0.0f) w = 1e-20f;  // on the camera plane
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -cam.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  // An empty rectangle divides by 1, so the result stays finite.
  float w = r.width != 0.0f ? r.width : 1.0f, h = r.height != 0.0f ? r.height : 1.0f;
  return {(s.x - r.x) / w, (s.y - r.y) / h, s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Matrix4x4 proj = projectionMatrix();
  float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  // Undo the projection at camera-space depth -v.z (w = v.z for a perspective, 1 for orthographic).
  float w = orthographic ? 1.0f : v.z;
  // Solves clip.x = P00 * x + P02 * z + P03 for x, where clip.x = nx * w and z = -v.z. With a
  // square 90 degree perspective, v = (1, 0.5, 10) gives nx = 1, w = 10 and x = 10.
  float x = (nx * w - proj(0, 3) - proj(0, 2) * -v.z) / proj(0, 0);
  float y = (ny * w - proj(1, 3) - proj(1, 2) * -v.z) / proj(1, 1);
  return cameraToWorldMatrix().MultiplyPoint3x4({x, y, -v.z});
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  // Orthographic rays are parallel; perspective rays fan out from the camera position, which gives
  // the direction below.
  if (orthographic) return Ray(nearPoint, transform()->forward());
  return Ray(nearPoint, nearPoint - transform()->position());
}

Camera* Camera::main() {
  for (Camera* c : RenderModule::Get().cameras())
    if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : RenderModule::Get().cameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // A stable sort keeps cameras of equal depth in the module's list order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

void Camera::OnEnable() { RenderModule::Get().AddCamera(this); }
void Camera::OnDisable() { RenderModule::Get().RemoveCamera(this); }

// ---- frustum ----

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
  Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  // Clip space holds a point when -w <= x, y, z <= w, so r3 + r0 expresses x >= -w and r3 - r0
  // expresses x <= w.
  Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  std::array<Plane, 6> out;
  for (int i = 0; i < 6; ++i) {
    Vector3 n(rows[i].x, rows[i].y, rows[i].z);
    float len = n.magnitude();
    // Dividing the offset along with the normal makes plane distances true lengths; a zero normal
    // can't be scaled and gets a fixed plane instead.
    out[i] = len > 0.0f ? Plane(n / len, rows[i].w / len) : Plane(Vector3::up(), 0.0f);
  }
  return out;
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

void GeometryUtility::CalculateFrustumPlanes(const Camera& camera, std::vector<Plane>& planes) {
  auto p = CalculateFrustumPlanes(camera);
  planes.assign(p.begin(), p.end());
}

bool GeometryUtility::TestPlanesAABB(const Plane* planes, int count, const Bounds& b) {
  Vector3 c = b.center(), e = b.extents();
  for (int i = 0; i < count; ++i) {
    Vector3 n = planes[i].normal();
    // Distance of the box corner farthest along the normal.
    float reach = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
    // With the plane z >= 0, a box centred at z = -3 with extent 2 reaches -1 and is rejected.
    // Planes are tested one at a time, so a box outside near an edge of the volume can still pass.
    if (planes[i].GetDistanceToPoint(c) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine

void engine::Camera::Bind() {
  RegisterType<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("targetTexture", &Camera::targetTexture);
}
