#pragma once
// The navigation mesh of the world: baking from build sources, named areas with costs, and
// queries (nearest point, paths, rays along the surface, nearest edge).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

class NavMeshAgent;

// What a query reports. mask holds the bit of the area at position (0 when nothing was found).
struct NavMeshHit {
  Vector3 position;
  Vector3 normal;
  float distance = 0.0f;
  int mask = 0;
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A path over the mesh: its corners from start to end and whether it reaches the goal. Keeps the
// polygons it crosses so an agent can follow it (NavMeshAgent::SetPath).
class NavMeshPath {
 public:
  const std::vector<Vector3>& corners() const { return corners_; }
  NavMeshPathStatus status() const { return status_; }
  // Copies up to capacity corners; returns the number copied.
  int GetCornersNonAlloc(Vector3* results, int capacity) const;
  void ClearCorners();

 private:
  friend class NavigationModule;
  friend class NavMeshAgent;
  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  std::vector<uint32_t> polys_;
  uint64_t generation_ = 0;  // the mesh the polygons belong to
  int areaMask_ = -1;
};

// Shapes a build source can have.
enum class NavMeshBuildSourceShape { Box = 0, Mesh = 1 };

// Static geometry to bake: a box of the given size centred at the transform's
// origin, or triangles in the transform's local space; area is the index of a named area.
struct NavMeshBuildSource {
  NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
  Matrix4x4 transform = Matrix4x4::identity();
  Vector3 size = Vector3::one();
  std::vector<Vector3> vertices;
  std::vector<int> indices;  // three per triangle
  // The triangles close a convex solid (a sphere, a capsule): the inside is filled when baked,
  // so no floor is found under it. Boxes are always filled.
  bool convex = false;
  int area = 0;
};

// Agent dimensions and voxel resolution the mesh is baked for.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentSlope = 45.0f;    // degrees
  float agentClimb = 0.4f;     // step height
  float voxelSize = 0.0f;      // 0: a third of the radius
  int tileSize = 128;          // voxels per tile side (at most 240)
  int maxObstacles = 1024;     // carving obstacles at once
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  // Named areas: "Walkable" 0, "Not Walkable" 1 (blocks, never walked on), "Jump" 2, "Water" 3.
  // Indices run from 0 to kMaxAreas - 1.
  static constexpr int kMaxAreas = 16;

  // Bakes the sources into the world's mesh, replacing any mesh before it. Agents are placed on
  // the new mesh at their next step. False (with a logged error) when nothing walkable came out.
  static bool BuildNavMesh(const std::vector<NavMeshBuildSource>& sources,
                           const NavMeshBuildSettings& settings = {});
  static void RemoveAllNavMeshData();
  static bool hasNavMesh();

  // The nearest mesh point within maxDistance of sourcePosition on an area in areaMask.
  static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
  // A path between the mesh points nearest to source and target (within the agent height); true
  // for a complete or a partial path.
  static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path);
  // Traces a line along the surface; true when it is blocked before targetPosition (hit tells
  // where, with the normal of the edge crossed).
  static bool Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit, int areaMask);
  // The nearest boundary edge of the mesh around sourcePosition.
  static bool FindClosestEdge(Vector3 sourcePosition, NavMeshHit& hit, int areaMask);

  // Areas by name; -1 for an unknown name.
  static int GetAreaFromName(std::string_view name);
  // Cost multiplier of walking an area (1 by default, 2 for "Jump"); an infinite cost keeps paths
  // out of the area. Negative and NaN costs are refused with a logged error.
  static void SetAreaCost(int areaIndex, float cost);
  static float GetAreaCost(int areaIndex);
  // Names a further area of the project table (and sets its cost).
  static void DefineArea(int areaIndex, std::string name, float cost = 1.0f);
};

}  // namespace engine
