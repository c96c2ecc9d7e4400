#pragma once
// Object operations and log helpers of the camera code.
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/vector3.h"
#include "engine/scene/world.h"

namespace Game::Character::Utils {

class Debug {
 public:
  // When false, logs "Assert! " + message as an error.
  static void Assert(bool condition, std::string_view message);
  // Information log of the text with "{0}", "{1}", ... replaced by the arguments.
  template <typename... A>
  static void Log(std::string_view format, const A&... args) {
    std::string texts[] = {Text(args)..., std::string()};
    LogText(Format(format, texts, sizeof...(A)));
  }
  static void Log(const engine::Object* object);
  // The mean of the bounds centres of its mesh renderers (children included); without any, the
  // bounds centre of its first skinned mesh renderer; else its position.
  static engine::Vector3 GetCentroid(const engine::GameObject* object);
  // Enables or disables every mesh and skinned-mesh renderer in it and its children.
  static void SetVisible(const engine::GameObject* object, bool status, bool includeInactive);
  // Its own active flag (false for a missing object).
  static bool IsActive(const engine::GameObject* object);
  static void SetActive(engine::GameObject* object, bool status);
  // The children first, then the object.
  static void SetActiveRecursively(engine::GameObject* object, bool status);
  // Every collider in it and its children.
  static void EnableCollider(const engine::GameObject* object, bool status);
  // Destroyed at the end of the frame (the game is always running here).
  static void Destroy(engine::Object* object, bool allowDestroyingAssets);
  // Does nothing.
  static void ClearLog() {}

 private:
  template <typename T>
  static std::string Text(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(v));
    } else {
      std::ostringstream s;
      s << v;
      return s.str();
    }
  }
  static std::string Format(std::string_view format, const std::string* args, size_t count);
  static void LogText(const std::string& text);
};

}  // namespace Game::Character::Utils
