/*
 * Checks that a camera component is created once, under a single root object, and is created anew
 * after its object has been destroyed.
 */
#include "camera/utils/camera_instance.h"

#include "camera/input/input_manager.h"
#include "tests/camera/camera_fixture.h"

using Game::Character::Input::InputManager;
using Game::Character::Utils::CameraInstance;
using engine::GameObject;

class CameraInstanceTest : public CameraTest {};

TEST_F(CameraInstanceTest, InstanceIsCreatedOnceUnderTheCameraRoot) {
  InputManager* a = CameraInstance::CreateInstance<InputManager>("CameraInput");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(InputManager::Instance(), a);
  EXPECT_EQ(a->gameObject()->name(), "CameraInput");
  EXPECT_EQ(a->transform()->parent(), CameraInstance::GetCameraRoot()->transform());
  EXPECT_EQ(CameraInstance::GetCameraRoot()->name(), "GameCamera");
  EXPECT_EQ(CameraInstance::CreateInstance<InputManager>("CameraInput"), a);
  // The name matters only when something is created: with an instance present, another name
  // returns the same one. The child count below confirms that no extra object was left behind.
  EXPECT_EQ(CameraInstance::CreateInstance<InputManager>("Other"), a);
  EXPECT_EQ(CameraInstance::GetCameraRoot()->transform()->childCount(), 1);

  engine::Object::DestroyImmediate(a->gameObject());
  EXPECT_EQ(InputManager::Instance(), nullptr);
  InputManager* b = CameraInstance::CreateInstance<InputManager>("CameraInput");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(CameraInstance::GetCameraRoot()->transform()->childCount(), 1);
}

TEST_F(CameraInstanceTest, AnExistingRootInTheSceneIsUsed) {
  // A root placed in the scene beforehand is picked up and not doubled. Once it is destroyed, the
  // next request builds a new one instead of returning the dead object.
  GameObject* root = GameObject::Create("GameCamera");
  EXPECT_EQ(CameraInstance::GetCameraRoot(), root);
  engine::Object::DestroyImmediate(root);
  GameObject* fresh = CameraInstance::GetCameraRoot();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->name(), "GameCamera");
}
