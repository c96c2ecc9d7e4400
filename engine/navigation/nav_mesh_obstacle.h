#pragma once
// A moving or parked obstacle that cuts its footprint (grown by the agent radius) out of the
// navigation mesh while carving is on. Agents replan around the cut at their next step.
#include <cstdint>

#include "engine/base/enum_names.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

class NavigationModule;

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };
ENUM_NAMES(NavMeshObstacleShape, "NavMeshObstacleShape", {NavMeshObstacleShape::Capsule, "Capsule"},
           {NavMeshObstacleShape::Box, "Box"});

class NavMeshObstacle : public Behaviour {
 public:
  static void Bind();
  NavMeshObstacle() = default;
  // A copy starts without a cut of its own.
  NavMeshObstacle(const NavMeshObstacle& o);
  ~NavMeshObstacle() override;

  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  // In the object's local space.
  Vector3 center;
  Vector3 size = Vector3::one();  // box
  float radius = 0.5f;            // capsule
  float height = 2.0f;            // capsule
  bool carving = false;
  // Carve only after resting carvingTimeToStationary seconds; a moving obstacle cuts nothing.
  bool carveOnlyStationary = true;
  float carvingMoveThreshold = 0.1f;
  float carvingTimeToStationary = 0.5f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationModule;
  struct Carve {
    unsigned int ref = 0;     // the cut in the mesh; 0 when none
    uint64_t generation = 0;  // the mesh it was cut into
    Vector3 position;         // pose the cut was made at
    float yaw = 0.0f;
    Vector3 lastPosition;     // pose seen at the previous step
    float lastYaw = 0.0f;
    float restTime = 0.0f;
    bool seen = false;
    bool warned = false;  // could not be cut (too many obstacles)
  };
  Carve carve_;
  NavigationModule* module_ = nullptr;  // set while registered
};

}  // namespace engine
