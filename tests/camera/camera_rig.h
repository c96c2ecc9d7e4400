#pragma once
// The camera root of the game scene built in code: "GameCamera" with the camera object (camera,
// multi-slice camera, manager) and one child object per mode, woken together.
#include <string>
#include <vector>

#include "camera/camera_manager.h"
#include "camera/modes/camera_mode.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace camera_test {

struct CameraRig {
  engine::GameObject* root = nullptr;
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  Game::Character::MultiCamera* multi = nullptr;
  Game::Character::CameraManager* manager = nullptr;
  engine::GameObject* target = nullptr;

  // Builds the root inactive; add modes with AddMode, then Wake.
  explicit CameraRig(bool withTarget = true) {
    root = engine::GameObject::Create("GameCamera");
    root->SetActive(false);
    cameraObject = engine::GameObject::Create("Camera");
    cameraObject->transform()->SetParent(root->transform(), false);
    camera = cameraObject->AddComponent<engine::Camera>();
    multi = cameraObject->AddComponent<Game::Character::MultiCamera>();
    multi->unityCameras.emplace_back(camera);
    manager = cameraObject->AddComponent<Game::Character::CameraManager>();
    if (withTarget) {
      target = engine::GameObject::Create("Hero");
      manager->CameraTarget = target->transform();
    }
  }
  template <typename T>
  T* AddMode(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    return go->AddComponent<T>();
  }
  template <typename T>
  T* AddToMode(Game::Character::CameraMode* mode) {
    return mode->gameObject()->AddComponent<T>();
  }
  void Wake(Game::Character::CameraMode* start) {
    manager->ActivateModeOnStart = start;
    root->SetActive(true);
  }
};

}  // namespace camera_test
