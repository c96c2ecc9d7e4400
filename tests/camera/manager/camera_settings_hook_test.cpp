/*
 * Checks that the settings hook, fetched through its seam, changes the far clip plane of the
 * managed camera and the global sensitivity, and that it reports false while there is no manager.
 */
#include "camera/camera_sensitivity_slider.h"
#include "camera/camera_settings_hook.h"
#include "core/seams.h"
#include "tests/camera/camera_fixture.h"
#include "tests/camera/camera_rig.h"

using core::ICameraSettings;

// The quality settings reach the camera manager's camera and the sensitivity through the hook.
TEST_F(CameraTest, QualitySettingsReachTheManagedCamera) {
  camera::ConnectCameraSettings();
  ICameraSettings& hook = core::Seam<core::ICameraSettings>::Get();
  EXPECT_FALSE(hook.HasCameraManager());
  EXPECT_FALSE(hook.SetManagedFarClipPlane(300)) << "no manager: nothing changed";
  camera_test::CameraRig rig;
  rig.Wake(nullptr);
  Frames(1);
  EXPECT_TRUE(hook.HasCameraManager());
  EXPECT_TRUE(hook.SetManagedFarClipPlane(333));
  EXPECT_FLOAT_EQ(rig.camera->farClipPlane, 333);
  hook.SetCameraSensitivity(1.5f);
  EXPECT_FLOAT_EQ(Game::Character::CameraSensitivitySlider::sensitivityValue, 1.5f);
  // The sensitivity and the seam are global, so both are put back for the tests that follow.
  Game::Character::CameraSensitivitySlider::sensitivityValue = 1.0f;
  core::Seam<core::ICameraSettings>::Connect(nullptr);
}
