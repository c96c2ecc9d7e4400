/*
 * Keeps an obstacle registered with the navigation module while it is enabled and binds its
 * settings for serialization. No cutting happens here: the code only joins and leaves the module,
 * and module_ tells whether there is a registration to undo.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/navigation/nav_internal.h"
#include "engine/serialization/type_registry.h"

namespace engine {

// Carve_ and module_ are left at their defaults, so the copy does not count as registered until
// its own OnEnable runs.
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

// The module was handed a raw pointer, so an obstacle destroyed while still registered has to
// withdraw it here.
NavMeshObstacle::~NavMeshObstacle() {
  if (module_) module_->RemoveObstacle(this);
}

void NavMeshObstacle::OnEnable() { NavigationModule::Get().AddObstacle(this); }

void NavMeshObstacle::OnDisable() {
  if (module_) module_->RemoveObstacle(this);
}

}  // namespace engine

void engine::NavMeshObstacle::Bind() {
  RegisterType<NavMeshObstacle>("NavMeshObstacle")
      .Field("shape", &NavMeshObstacle::shape)
      .Field("center", &NavMeshObstacle::center)
      .Field("size", &NavMeshObstacle::size)
      .Field("radius", &NavMeshObstacle::radius)
      .Field("height", &NavMeshObstacle::height)
      .Field("carving", &NavMeshObstacle::carving)
      .Field("carveOnlyStationary", &NavMeshObstacle::carveOnlyStationary)
      .Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold)
      .Field("carvingTimeToStationary", &NavMeshObstacle::carvingTimeToStationary);
}
