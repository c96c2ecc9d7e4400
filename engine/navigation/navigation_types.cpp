#include "engine/navigation/navigation_types.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/serialization/type_registry.h"

namespace engine {

void RegisterNavigationTypes() {
  RegisterType<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("areaMask", &NavMeshAgent::areaMask);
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
  RegisterType<NavMeshModifier>("NavMeshModifier")
      .Field("overrideArea", &NavMeshModifier::overrideArea)
      .Field("area", &NavMeshModifier::area)
      .Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
  RegisterType<NavMeshSurface>("NavMeshSurface")
      .Field("collectObjects", &NavMeshSurface::collectObjects)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("defaultArea", &NavMeshSurface::defaultArea)
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentSlope", &NavMeshSurface::agentSlope)
      .Field("agentClimb", &NavMeshSurface::agentClimb)
      .Field("voxelSize", &NavMeshSurface::voxelSize)
      .Field("tileSize", &NavMeshSurface::tileSize)
      .Field("maxObstacles", &NavMeshSurface::maxObstacles);
}

}  // namespace engine
