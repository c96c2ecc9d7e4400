#pragma once
// The one way to find a scene manager: the manager derives from SceneSingleton<T, Base>, which
// registers it when it wakes and clears it when it is destroyed. A weak handle holds it, so an
// instance of a world that was reset reads as gone. Nothing here creates an object.
//
//   class CameraManager : public core::SceneSingleton<CameraManager> { ... };
//   if (CameraManager* m = CameraManager::Find()) ...           // null when none woke
//   CameraManager& m = CameraManager::Require("CameraManager");  // throws "<name> is not initialized"
//
// A manager that overrides Awake or OnDestroy calls the SceneSingleton's own first.
#include <stdexcept>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace core {

template <typename T, typename Base = engine::Behaviour>
class SceneSingleton : public Base {
 public:
  // The live instance, or null.
  static T* Find() { return Slot().get(); }
  // The live instance; throws "<name> is not initialized" when there is none.
  static T& Require(const char* name) {
    if (T* t = Find()) return *t;
    throw std::runtime_error(std::string(name) + " is not initialized");
  }

 protected:
  void Awake() override {
    Base::Awake();
    Slot() = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (Find() == static_cast<T*>(this)) Slot() = nullptr;
    Base::OnDestroy();
  }

 private:
  static engine::Handle<T>& Slot() {
    static engine::Handle<T> instance;
    return instance;
  }
};

}  // namespace core
