#pragma once
// The base of the camera collision algorithms: how far the camera may stand behind a look-at point
// along a view direction. Colliders are sorted into blocking, trigger, ignored and faded ones.
#include <string_view>

#include "camera/config/config.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"

namespace Game::Character {

class ViewCollision {
 public:
  enum class CollisionClass { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

  explicit ViewCollision(Config* cfg) : config(cfg) {}
  virtual ~ViewCollision() = default;

  // The allowed distance from cameraTarget against dir for a wanted distance.
  virtual float Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) = 0;

  static CollisionClass GetCollisionClass(const engine::Collider* collider, std::string_view ignoreTag,
                                          std::string_view transparentTag);
  // Reports the collider's object to the occluder fading.
  static void UpdateTransparency(const engine::Collider* collider);

 protected:
  // The hits sorted nearest first; the nearest blocking hit gives distance - shorten, faded hits
  // are reported. Returns the wanted distance when nothing blocks.
  float PickNearest(engine::RaycastHit* hits, int count, float distance, float shorten) const;
  // min when the result is below it, else the result capped by the wanted distance.
  float Clamp(float result, float distance) const;

  Config* config;
};

}  // namespace Game::Character
