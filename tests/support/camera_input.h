#pragma once
// The camera input of the Game scene: "CameraInput" with its manager under the camera root
// "GameCamera".
#include "camera/input/input_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace test_support {

inline Game::Character::Input::InputManager* AddCameraInput() {
  engine::GameObject* root = engine::GameObject::Find("GameCamera");
  if (!root) root = engine::GameObject::Create("GameCamera");
  engine::GameObject* go = engine::GameObject::Create("CameraInput");
  go->transform()->SetParent(root->transform(), false);
  return go->AddComponent<Game::Character::Input::InputManager>();
}

}  // namespace test_support
