#pragma once
// Debug spheres shown for a number of frames, from a pool of 20, by the scene's "DebugDraw" object.
#include <array>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "core/scene_singleton.h"
#include "engine/scene/world.h"

namespace Game::Character::Utils {

class DebugDraw : public core::SceneSingleton<DebugDraw> {
 public:
  static constexpr int kSpheres = 20;
  // The spheres are shown only while this is set.
  static inline bool Enabled = true;

  // Shows a sphere at the position for that many frames through the live DebugDraw (nothing
  // without one); when all are busy, the one with the fewest frames left is reused.
  static void Sphere(engine::Vector3 position, float scale, engine::Color colour, int frames);

  void Awake() override;
  // Shows the root while Enabled; every sphere's count falls by one, hiding it below zero.
  void Update() override;

  engine::GameObject* Root() const { return debugRoot.get(); }

 private:
  struct Entry {
    engine::Handle<engine::GameObject> object;
    int timer = -1;
  };
  void Show(engine::Vector3 position, float scale, engine::Color colour, int frames);
  engine::Handle<engine::GameObject> debugRoot;
  std::array<Entry, kSpheres> dbgObjects;
};

}  // namespace Game::Character::Utils
