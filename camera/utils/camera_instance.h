#pragma once
// The camera root object "GameCamera" and the camera services found or created under it.
#include <string>

#include "engine/scene/hierarchy_queries.h"
#include "engine/scene/world.h"

namespace Game::Character::Utils {

class CameraInstance {
 public:
  static inline const std::string RootName = "GameCamera";

  // The cached root; when it is gone, the object named RootName in the scene, else a new object
  // of that name (cached either way).
  static engine::GameObject* GetCameraRoot();

  // The T on the root or its active descendants; else a new child object `name` of the root with
  // a new T added.
  template <typename T>
  static T* CreateInstance(const std::string& name) {
    engine::GameObject* root = GetCameraRoot();
    if (T* found = root->GetComponentInChildren<T>()) return found;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    return go->AddComponent<T>();
  }

 private:
  static inline engine::Handle<engine::GameObject> cameraRoot_;
};

}  // namespace Game::Character::Utils
