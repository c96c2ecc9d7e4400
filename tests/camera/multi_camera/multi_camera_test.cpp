/*
 * Builds a main camera with three slice cameras, wakes a MultiCamera on them and checks how it
 * divides one view distance among the cameras. Each test makes its own Rig, whose constructor
 * wires the scene and activates it last, then passes configurations in and reads the results
 * straight from the camera, screen and canvas objects. The expected numbers depend on the 1920 x
 * 1080 resolution, the screen's local distance of 10 and the total far plane, which the splitting
 * tests set before applying a configuration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/multi_camera/multi_camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/camera/camera_scene_fixture.h"

using namespace Game::Character;
using engine::Camera;
using engine::CameraClearFlags;

namespace {

// A camera object with the main camera, three slice cameras with render textures, the screen at
// local distance 10 and the far-slice canvas; woken on a 1920 x 1080 screen.
struct Rig {
  MultiCamera* multi = nullptr;
  Camera* cams[4] = {};
  // The slice cameras hold plain pointers into this array, so the rig has to outlive their use of
  // it.
  engine::RenderTexture textures[3];
  engine::GameObject* screen = nullptr;
  engine::Canvas* canvas = nullptr;
  MultiCamerasConfig one, two;

  Rig() {
    engine::Screen::SetResolution(1920, 1080);
    auto* go = engine::GameObject::Create("Camera");
    // Kept inactive while components are added, so MultiCamera wakes only after its camera list,
    // screen and canvas are filled in.
    go->SetActive(false);
    cams[0] = go->AddComponent<Camera>();
    for (int i = 1; i < 4; ++i) {
      auto* child = engine::GameObject::Create("Slice" + std::to_string(i));
      child->transform()->SetParent(go->transform(), false);
      cams[i] = child->AddComponent<Camera>();
      cams[i]->targetTexture = &textures[i - 1];
      // Switched on deliberately: the wake test can then show that MultiCamera turns the slices
      // off.
      cams[i]->set_enabled(true);
    }
    screen = engine::GameObject::Create("Screen");
    screen->transform()->SetParent(go->transform(), false);
    screen->transform()->set_localPosition(engine::Vector3(0, 0, 10));
    canvas = go->AddComponent<engine::Canvas>();
    multi = go->AddComponent<MultiCamera>();
    // Order matters: index 0 is the main camera, and the slices follow from near to far.
    for (auto* c : cams) multi->unityCameras.emplace_back(c);
    multi->screen = screen;
    multi->secondCameraCanvas = canvas;
    one.CamerasNumber = 1;
    one.camerasFarClipPlans = {1};
    two.CamerasNumber = 2;
    two.camerasFarClipPlans = {0.3f, 0.7f};
    go->SetActive(true);
  }
};

}  // namespace

class MultiCameraTest : public CameraSceneTest {};

TEST_F(MultiCameraTest, WakesWithOneCameraAndSizedSliceTextures) {
  Rig r;
  EXPECT_EQ(r.multi->mainCamera.get(), r.cams[0]);
  EXPECT_EQ(r.multi->activeCamerasNumber, 1);
  EXPECT_TRUE(r.cams[0]->enabled());
  EXPECT_EQ(r.cams[0]->clearFlags, CameraClearFlags::Skybox);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(r.cams[i]->enabled());
  EXPECT_FALSE(r.screen->activeSelf());
  // The screen size divided by 2, 8 and 32, with fractions dropped: 1080 / 32 = 33.75 gives 33.
  int sizes[3][2] = {{960, 540}, {240, 135}, {60, 33}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.textures[i].width, sizes[i][0]);
    EXPECT_EQ(r.textures[i].height, sizes[i][1]);
  }
}

TEST_F(MultiCameraTest, TwoSlicesSplitTheViewDistanceAndBack) {
  Rig r;
  r.multi->set_farClipPlane(450);
  r.cams[0]->backgroundColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
  r.multi->SetMultiCamerasConfig(&r.two);
  EXPECT_EQ(r.multi->activeCamerasNumber, 2);
  EXPECT_FLOAT_EQ(r.cams[0]->nearClipPlane, 0.3f);
  // The first slice ends at 0.3 x 450 = 135. The second starts 3 units earlier, at 132, so the two
  // overlap, and the canvas plane at 134 lies inside that overlap.
  EXPECT_FLOAT_EQ(r.cams[0]->farClipPlane, 135);
  EXPECT_FLOAT_EQ(r.cams[1]->nearClipPlane, 132);
  EXPECT_FLOAT_EQ(r.cams[1]->farClipPlane, 450);
  EXPECT_FLOAT_EQ(r.canvas->planeDistance, 134);
  EXPECT_EQ(r.cams[0]->clearFlags, CameraClearFlags::Depth);
  EXPECT_TRUE(r.cams[1]->enabled());
  EXPECT_EQ(r.cams[1]->clearFlags, CameraClearFlags::Skybox);
  EXPECT_EQ(r.cams[1]->backgroundColor, engine::Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FALSE(r.cams[2]->enabled());
  EXPECT_FALSE(r.cams[3]->enabled());
  EXPECT_TRUE(r.screen->activeSelf());
  // The getter reports the whole view distance, although the main camera itself now stops at 135.
  EXPECT_FLOAT_EQ(r.multi->farClipPlane(), 450);

  // The sky colour moves with the farthest slice and comes back to the main camera.
  r.cams[1]->backgroundColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
  r.multi->SetMultiCamerasConfig(&r.one);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(r.cams[i]->enabled());
  EXPECT_EQ(r.cams[0]->clearFlags, CameraClearFlags::Skybox);
  EXPECT_FLOAT_EQ(r.cams[0]->farClipPlane, 450);
  EXPECT_FLOAT_EQ(r.cams[0]->nearClipPlane, 0.3f);
  EXPECT_EQ(r.cams[0]->backgroundColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FALSE(r.screen->activeSelf());
}

TEST_F(MultiCameraTest, FieldOfViewSizesTheScreen) {
  Rig r;
  r.multi->SetMultiCamerasConfig(&r.two);
  r.multi->set_fieldOfView(60);
  // Height of the view at distance 10: twice the distance times the tangent of half the angle.
  // Dividing by 360 halves the angle while converting it to radians, so 60 degrees gives 20 x
  // tan(30) = 11.547.
  float h = 2 * 10 * std::tan(60 * 3.14159265f / 360);
  EXPECT_NEAR(h, 11.547f, 1e-3);
  engine::Vector3 s = r.screen->transform()->localScale();
  EXPECT_NEAR(s.x, h * 1920.0f / 1080.0f, 1e-3);
  EXPECT_NEAR(s.y, h, 1e-3);
  EXPECT_FLOAT_EQ(s.z, 1);
  EXPECT_FLOAT_EQ(r.cams[1]->fieldOfView, 60);
  EXPECT_FLOAT_EQ(r.multi->fieldOfView(), 60);
}

TEST_F(MultiCameraTest, BadConfigurationsAreReported) {
  Rig r;
  test_support::LogCapture capture;
  r.multi->SetMultiCamerasConfig(nullptr);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Trying set null as config"), 1);
  // A null configuration is logged and leaves the current camera count as it was.
  EXPECT_EQ(r.multi->activeCamerasNumber, 1);

  // Slices are numbered from 1, so with two fractions both 0 and 3 are out of range; each returns
  // 0 and logs one error, while 2 reads the last fraction.
  EXPECT_FLOAT_EQ(r.two.GetFarClipPlan(0), 0);
  EXPECT_FLOAT_EQ(r.two.GetFarClipPlan(3), 0);
  EXPECT_FLOAT_EQ(r.two.GetFarClipPlan(2), 0.7f);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Something wrong in MultiCamerasConfig"), 2);

  // More active cameras than fractions: the missing slice has no depth.
  MultiCamerasConfig three;
  three.CamerasNumber = 3;
  three.camerasFarClipPlans = {0.5f, 0.5f};
  r.multi->set_farClipPlane(100);
  r.multi->SetMultiCamerasConfig(&three);
  // The capture spans the whole test, so this is the two earlier errors plus one for the missing
  // third fraction.
  EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Something wrong in MultiCamerasConfig"), 3);
  // The two halves already reach 100, so the third slice adds nothing and keeps just the 3 unit
  // overlap, from 97 to 100.
  EXPECT_FLOAT_EQ(r.cams[2]->nearClipPlane, 97);
  EXPECT_FLOAT_EQ(r.cams[2]->farClipPlane, 100);

  // More cameras than the camera object has: as many as exist.
  MultiCamerasConfig nine;
  nine.CamerasNumber = 9;
  nine.camerasFarClipPlans = {0.25f, 0.25f, 0.25f, 0.25f};
  r.multi->SetMultiCamerasConfig(&nine);
  EXPECT_EQ(r.multi->activeCamerasNumber, 4);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error, "asks for 9 cameras, 4 exist"), 1);
  // Four quarters add up to the full distance, so lowering the count from 9 to 4 leaves the total
  // at 100.
  EXPECT_FLOAT_EQ(r.multi->farClipPlane(), 100);
}
