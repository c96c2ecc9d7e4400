#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/navigation/nav_internal.h"

namespace engine {

NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& o)
    : Behaviour(o),
      shape(o.shape),
      center(o.center),
      size(o.size),
      radius(o.radius),
      height(o.height),
      carving(o.carving),
      carveOnlyStationary(o.carveOnlyStationary),
      carvingMoveThreshold(o.carvingMoveThreshold),
      carvingTimeToStationary(o.carvingTimeToStationary) {}

NavMeshObstacle::~NavMeshObstacle() {
  if (module_) module_->RemoveObstacle(this);
}

void NavMeshObstacle::OnEnable() { NavigationModule::Get().AddObstacle(this); }

void NavMeshObstacle::OnDisable() {
  if (module_) module_->RemoveObstacle(this);
}

}  // namespace engine
