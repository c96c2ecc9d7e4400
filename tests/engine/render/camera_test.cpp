// Camera conversions against values worked out by hand, frustum planes and the box test.
#include <cmath>

#include "engine/render/render_module.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using engine::Bounds;
using engine::Camera;
using engine::GeometryUtility;
using engine::Rect;
using engine::RenderTexture;

// Multiplied by a depth, this gives half the visible height there: about 5.77 at depth 10. Times
// the aspect it gives half the width, about 10.26.
const float kT = std::tan(30.0f * engine::Mathf::Deg2Rad);  // half of a 60 degree view, as a slope
const float kAspect = 16.0f / 9.0f;

TEST_F(RenderTest, DefaultsOfANewCamera) {
  Camera* c = MakeCamera();
  EXPECT_EQ(c->fieldOfView, 60.0f);
  EXPECT_EQ(c->nearClipPlane, 0.3f);
  EXPECT_EQ(c->farClipPlane, 1000.0f);
  EXPECT_FALSE(c->orthographic);
  EXPECT_EQ(c->orthographicSize, 5.0f);
  EXPECT_EQ(c->clearFlags, engine::CameraClearFlags::Skybox);
  EXPECT_EQ(static_cast<int>(c->clearFlags), 1);
  EXPECT_EQ(static_cast<int>(engine::CameraClearFlags::SolidColor), 2);
  // All bits set, so a new camera draws every layer.
  EXPECT_EQ(c->cullingMask, -1);
  EXPECT_EQ(c->rect, Rect(0, 0, 1, 1));
  EXPECT_EQ(c->pixelRect(), Rect(0, 0, 1920, 1080));
  EXPECT_FLOAT_EQ(c->aspect(), kAspect);
}

// Each world point is projected, then taken through the other conversions and back, so a pair of
// errors that cancel out in a round trip still shows against the fixed screen values. Screen z is
// the distance along the view axis in world units, not a value from 0 to 1. In the fourth row the
// point lies halfway to the left and bottom edges, so x is 960 - 480 = 480 and y is 540 - 270 =
// 270.
TEST_F(RenderTest, PerspectiveConversionsMatchHandWorkedValues) {
  Camera* c = MakeCamera();
  struct Case {
    Vector3 world;
    Vector3 screen;
  } cases[] = {
      {{0, 0, 10}, {960, 540, 10}},
      {{0, 10 * kT, 10}, {960, 1080, 10}},
      {{10 * kT * kAspect, 0, 10}, {1920, 540, 10}},
      {{-5 * kT * kAspect, -5 * kT, 10}, {480, 270, 10}},
      {{0, 0, 2}, {960, 540, 2}},
      {{kT * kAspect * 100, kT * 100, 100}, {1920, 1080, 100}},
  };
  for (auto& k : cases) {
    EXPECT_VEC3_NEAR(c->WorldToScreenPoint(k.world), k.screen, 2e-3f);
    Vector3 vp = c->WorldToViewportPoint(k.world);
    EXPECT_VEC3_NEAR(vp, Vector3(k.screen.x / 1920, k.screen.y / 1080, k.screen.z), 1e-5f);
    // The tolerance grows with depth because a fixed error in pixels covers more world space
    // further away.
    EXPECT_VEC3_NEAR(c->ScreenToWorldPoint(k.screen), k.world, 2e-4f * k.screen.z);
    EXPECT_VEC3_NEAR(c->ViewportToWorldPoint(vp), k.world, 2e-4f * k.screen.z);
    EXPECT_VEC3_NEAR(c->ViewportToScreenPoint(vp), k.screen, 2e-3f);
    EXPECT_VEC3_NEAR(c->ScreenToViewportPoint(k.screen), vp, 1e-5f);
  }
  // A point behind the camera has a negative depth.
  EXPECT_NEAR(c->WorldToScreenPoint({0, 0, -10}).z, -10.0f, 1e-4f);

  // Rays start on the near plane, not at the camera position, so the centre ray begins at z = 0.3
  // and the corner ray at the near plane's corner.
  engine::Ray centre = c->ScreenPointToRay({960, 540, 0});
  EXPECT_VEC3_NEAR(centre.origin(), Vector3(0, 0, 0.3f), 1e-5f);
  EXPECT_VEC3_NEAR(centre.direction(), Vector3(0, 0, 1), 1e-5f);
  engine::Ray corner = c->ScreenPointToRay({1920, 1080, 0});
  EXPECT_VEC3_NEAR(corner.direction(), Vector3(10 * kT * kAspect, 10 * kT, 10).normalized(), 1e-5f);
  EXPECT_VEC3_NEAR(corner.origin(), Vector3(0.3f * kT * kAspect, 0.3f * kT, 0.3f), 1e-5f);
  EXPECT_VEC3_NEAR(c->ViewportPointToRay({0.5f, 1.0f, 0}).direction(), Vector3(0, kT, 1).normalized(), 1e-5f);
}

TEST_F(RenderTest, ConversionsFollowTheCameraPose) {
  // At (0, 2, -10) looking along +x: its right is -z.
  Camera* c = MakeCamera({0, 2, -10}, {0, 90, 0});
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint({10, 2, -10}), Vector3(960, 540, 10), 2e-3f);
  // The point is 2.5 to the camera's right, and half the view is about 10.26 wide at depth 10, so
  // it lands about 234 pixels right of the centre, near 1194.
  float x = 960 + 2.5f / (10 * kT * kAspect) * 960;
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint({10, 2, -12.5f}), Vector3(x, 540, 10), 2e-2f);
  EXPECT_VEC3_NEAR(c->ScreenPointToRay({960, 540, 0}).direction(), Vector3(1, 0, 0), 1e-5f);
  // Looking down 30 degrees.
  c->transform()->set_eulerAngles({30, 0, 0});
  c->transform()->set_position({0, 0, 0});
  // Ten units along the tilted view axis, about (0, -5, 8.66), so it must project to the centre at
  // depth 10. A positive x angle therefore tilts the view down.
  Vector3 p(0, -std::sin(30 * engine::Mathf::Deg2Rad) * 10, std::cos(30 * engine::Mathf::Deg2Rad) * 10);
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint(p), Vector3(960, 540, 10), 2e-3f);

  // Matrices: camera space looks down -z and ignores the object's scale.
  c->transform()->set_rotation(engine::Quaternion::identity());
  c->transform()->set_position({1, 2, 3});
  c->transform()->set_localScale({2, 2, 2});
  // The point is 10 in front of the camera, which is -10 in camera space. If the scale of 2 were
  // applied, the result would be -5.
  EXPECT_VEC3_NEAR(c->worldToCameraMatrix().MultiplyPoint3x4({1, 2, 13}), Vector3(0, 0, -10), 1e-5f);
  EXPECT_VEC3_NEAR(c->cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -10}), Vector3(1, 2, 13), 1e-5f);
  engine::Matrix4x4 p4 = c->projectionMatrix();
  EXPECT_NEAR(p4(0, 0), 1 / (kT * kAspect), 1e-4f);
  EXPECT_NEAR(p4(1, 1), 1 / kT, 1e-4f);
  EXPECT_NEAR(p4(2, 2), -(1000.0f + 0.3f) / (1000.0f - 0.3f), 1e-6f);
  EXPECT_NEAR(p4(2, 3), -2 * 1000.0f * 0.3f / (1000.0f - 0.3f), 1e-5f);
  // With camera space looking down -z, this entry makes w the positive depth that the perspective
  // divide needs.
  EXPECT_EQ(p4(3, 2), -1.0f);
}

TEST_F(RenderTest, OrthographicViewportsTargetsAndAspect) {
  Camera* c = MakeCamera();
  c->orthographic = true;
  // The orthographic size is half the view height, so y = 5 is the top edge, and x = 5 * 16 / 9
  // the right one, at whatever depth. Rays are parallel, and only their origins move with the
  // pixel.
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint({5 * kAspect, 5, 3}), Vector3(1920, 1080, 3), 2e-3f);
  EXPECT_VEC3_NEAR(c->ViewportToWorldPoint({0, 0, 7}), Vector3(-5 * kAspect, -5, 7), 1e-4f);
  engine::Ray r = c->ScreenPointToRay({1920, 1080, 0});
  EXPECT_VEC3_NEAR(r.origin(), Vector3(5 * kAspect, 5, 0.3f), 1e-4f);
  EXPECT_VEC3_NEAR(r.direction(), Vector3(0, 0, 1), 1e-6f);
  c->orthographic = false;

  // The right half of the screen.
  c->rect = Rect(0.5f, 0, 0.5f, 1);
  EXPECT_EQ(c->pixelRect(), Rect(960, 0, 960, 1080));
  EXPECT_EQ(c->pixelWidth(), 960);
  EXPECT_FLOAT_EQ(c->aspect(), 960.0f / 1080.0f);
  // Screen points are measured from the screen's corner, not the viewport's, so the centre is 960
  // + 480 = 1440. The aspect also follows the viewport, which narrows the view to 960 / 1080.
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint({0, 0, 10}), Vector3(1440, 540, 10), 2e-3f);
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint({10 * kT * 960.0f / 1080.0f, 0, 10}), Vector3(1920, 540, 10), 2e-2f);
  // A viewport reaching past the screen is clipped to it.
  c->rect = Rect(0.75f, 0.5f, 0.5f, 1);
  // Unclipped, the rectangle would run to x = 2400 and y = 1620. Cutting it at 1920 and 1080
  // leaves 480 by 540.
  EXPECT_EQ(c->pixelRect(), Rect(1440, 540, 480, 540));
  c->set_pixelRect(Rect(0, 0, 480, 270));
  EXPECT_EQ(c->rect, Rect(0, 0, 0.25f, 0.25f));

  // Rendering into a texture uses its size.
  c->rect = Rect(0, 0, 1, 1);
  auto* tex = engine::RenderModule::Get().Create<RenderTexture>(512, 256, 16);
  c->targetTexture = tex;
  EXPECT_EQ(c->pixelWidth(), 512);
  EXPECT_EQ(c->pixelHeight(), 256);
  EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint({0, 0, 10}), Vector3(256, 128, 10), 1e-3f);
  // The target's size is read when asked for, so a later change to the texture reaches the camera
  // without setting it again.
  tex->width = 960;
  tex->height = 540;
  EXPECT_EQ(c->pixelRect(), Rect(0, 0, 960, 540));
  c->targetTexture = nullptr;

  // A set aspect wins until reset.
  c->set_aspect(1.0f);
  // With an aspect of 1, half the width at depth 10 is only 10 * kT, yet it still stretches over
  // the full 1920 pixels.
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint({10 * kT, 0, 10}), Vector3(1920, 540, 10), 2e-3f);
  c->ResetAspect();
  EXPECT_FLOAT_EQ(c->aspect(), kAspect);

  // The screen size is read at every call.
  engine::Screen::SetResolution(1280, 720);
  EXPECT_VEC3_NEAR(c->WorldToScreenPoint({0, 0, 10}), Vector3(640, 360, 10), 1e-3f);
}

TEST_F(RenderTest, FrustumPlanesAndTheBoxTest) {
  Camera* c = MakeCamera();
  // A right angle with an aspect of 1 puts the side planes at 45 degrees, so their normals have
  // components of sqrt(0.5).
  c->fieldOfView = 90;
  c->set_aspect(1);
  c->nearClipPlane = 1;
  c->farClipPlane = 100;
  auto planes = GeometryUtility::CalculateFrustumPlanes(*c);
  const float h = std::sqrt(0.5f);
  struct Plane {
    Vector3 normal;
    float distance;
  } expected[6] = {{{h, 0, h}, 0}, {{-h, 0, h}, 0}, {{0, h, h}, 0}, {{0, -h, h}, 0}, {{0, 0, 1}, -1}, {{0, 0, -1}, 100}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_VEC3_NEAR(planes[i].normal(), expected[i].normal, 1e-5f);
    EXPECT_NEAR(planes[i].distance(), expected[i].distance, 1e-3f) << i;
  }

  // Size is the full edge length. A box counts as inside when it merely touches the frustum, so
  // the one at (-50, 0, 50), centred on the left plane, passes. The last box fails: its best
  // corner has y = 54 and z = 52, still above the top plane y = z.
  struct Box {
    Vector3 centre;
    float size;
    bool inside;
  } boxes[] = {
      {{0, 0, 50}, 1, true},      {{0, 0, -5}, 1, false},      {{0, 0, 150}, 1, false},
      {{60, 0, 50}, 1, false},    {{-50, 0, 50}, 4, true},     {{0, 0, 0}, 4, true},
      {{0, 0, 100.5f}, 2, true},  {{0, 0, 0.2f}, 0.5f, false}, {{0, 56, 50}, 4, false},
  };
  for (auto& b : boxes)
    EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, Bounds(b.centre, Vector3::one() * b.size)), b.inside)
        << b.centre.x << " " << b.centre.y << " " << b.centre.z;

  // The planes follow the camera.
  c->transform()->set_position({0, 0, 200});
  planes = GeometryUtility::CalculateFrustumPlanes(*c);
  EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, Bounds({0, 0, 50}, Vector3::one())));
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, Bounds({0, 0, 250}, Vector3::one())));
  std::vector<engine::Plane> list;
  GeometryUtility::CalculateFrustumPlanes(*c, list);
  EXPECT_EQ(list.size(), 6u);
}

TEST_F(RenderTest, MainCameraAndAllCameras) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Without the main camera tag this one must never be returned by main(), even when it is the
  // only camera enabled.
  Camera* side = MakeCamera({}, {}, "Untagged");
  side->depth = 5;
  Camera* mainCam = MakeCamera();
  mainCam->depth = -1;
  EXPECT_EQ(Camera::main(), mainCam);
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  // Ordered by depth, not by creation: -1 comes before 5 although that camera was made second.
  EXPECT_EQ(all[0], mainCam);
  EXPECT_EQ(all[1], side);

  mainCam->set_enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  mainCam->set_enabled(true);
  mainCam->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  mainCam->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), mainCam);
  // Takes effect at once, so the checks below need no world step.
  engine::Object::DestroyImmediate(mainCam->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
}

}  // namespace
}  // namespace render_test
