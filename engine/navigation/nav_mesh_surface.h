#pragma once
// Baking the world's navigation mesh from the scene: a surface gathers the static colliders
// (colliders without a rigid body in their parents; triggers and disabled ones left out) of the
// layers in its mask, gives each the area of the nearest modifier above it (or the surface's
// default area) and bakes them when the mesh is first needed after the surface was enabled.
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

namespace engine {

// On an object (and so on its children): its area for baking, or leave it out.
class NavMeshModifier : public Behaviour {
 public:
  static void Bind();
  bool overrideArea = false;
  int area = 0;
  bool ignoreFromBuild = false;
};

enum class CollectObjects { All = 0, Children = 2 };
ENUM_NAMES(CollectObjects, "CollectObjects", {CollectObjects::All, "All"}, {CollectObjects::Children, "Children"});

class NavMeshSurface : public Behaviour {
 public:
  static void Bind();
  CollectObjects collectObjects = CollectObjects::All;
  int layerMask = -1;
  int defaultArea = 0;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentSlope = 45.0f;
  float agentClimb = 0.4f;
  float voxelSize = 0.0f;  // 0: a third of the radius
  int tileSize = 128;
  int maxObstacles = 1024;

  // Gathers and bakes now; false (logged) when nothing walkable came out.
  bool BuildNavMesh();
  std::vector<NavMeshBuildSource> CollectSources() const;
  NavMeshBuildSettings buildSettings() const;

  // Enabling asks for a bake (done when the mesh is next needed); disabling removes the mesh
  // this surface baked.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationModule;
  uint64_t generation_ = 0;
};

// Sources from the static colliders under root (or in every loaded scene for a null root).
std::vector<NavMeshBuildSource> CollectColliderSources(const Transform* root, int layerMask, int defaultArea);

}  // namespace engine
