/*
 * Registers the navigation components in one call; a new component type must join this list to be
 * registered with them.
 */
#include "engine/navigation/navigation_types.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/serialization/type_registry.h"

namespace engine {

void RegisterNavigationTypes() {
  RegisterTypes<NavMeshAgent, NavMeshObstacle, NavMeshModifier, NavMeshSurface>();
}

}  // namespace engine
