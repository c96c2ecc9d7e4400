#pragma once
// Navigation internals shared by the navigation sources only (includes Detour headers; never
// include it from a public header).
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/world.h"

namespace engine {

class NavigationModule;

namespace detail {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 256;

// Converts between engine vectors and Detour float triples (same axes).
inline void ToDt(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vector3 FromDt(const float* f) { return {f[0], f[1], f[2]}; }

// Byte-run compression of tile cache layers (layers are mostly runs of equal bytes).
struct RunLengthCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override;
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

// Turns baked area ids (area index + 1, 0 for none) into polygon areas and flags.
struct AreaMeshProcess final : dtTileCacheMeshProcess {
  void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas,
               unsigned short* polyFlags) override;
};

// A baked mesh with its tile cache (for carving) and one query object.
struct NavMeshData {
  NavMeshData();
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  NavMeshBuildSettings settings;
  dtTileCacheAlloc alloc;
  RunLengthCompressor compressor;
  AreaMeshProcess process;
  dtTileCache* tileCache = nullptr;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  int tilesX = 0, tilesZ = 0;
};

// Bakes sources into a new mesh; null (after logging why) on failure.
std::unique_ptr<NavMeshData> BakeNavMesh(const std::vector<NavMeshBuildSource>& sources,
                                         const NavMeshBuildSettings& settings);

// The per-agent run-time state.
struct NavAgentState {
  NavAgentState();
  dtPathCorridor corridor;
  uint64_t generation = 0;  // the mesh the corridor belongs to; 0: not placed
  bool registered = false;
  NavigationModule* module = nullptr;  // set while registered
  Vector3 position;         // on the mesh
  Vector3 next;             // where the last step moved (or would move) the agent
  Vector3 velocity;
  Vector3 desiredVelocity;
  Vector3 lastWritten;      // transform position the step wrote last
  bool wrote = false;
  bool hasPath = false;
  bool stopped = false;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  Vector3 requested;        // destination as asked
  Vector3 goal;             // destination on the mesh
  int pathMask = -1;        // area mask the path was planned with
  std::vector<Vector3> corners;  // ahead of the agent, towards the end of the corridor
  bool reachesEnd = false;       // the last corner is the end of the corridor
  bool cornersValid = false;
  bool cornersFull = false;      // corners run to the end (or to the most a path is given)
};

}  // namespace detail

class NavigationModule final : public WorldModule {
 public:
  NavigationModule();
  ~NavigationModule() override;

  static NavigationModule& Get() { return World::Current().Module<NavigationModule>(); }

  // Obstacles, then agents, once a frame.
  void OnAnimate() override;
  ModuleOrder order() const override { return ModuleOrder::Navigation; }
  void Step(float dt);

  // Bakes the surfaces enabled since the last look (the first query after a scene load).
  NavigationModule& Ready();
  void RequestBake(NavMeshSurface* s);
  void CancelBake(NavMeshSurface* s);

  // Mesh.
  bool Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);
  void Clear();
  bool hasMesh() const { return data_ != nullptr; }
  uint64_t generation() const { return generation_; }
  const detail::NavMeshData* data() const { return data_.get(); }
  dtNavMeshQuery* query() const { return data_ ? data_->query : nullptr; }

  // Areas.
  int AreaFromName(std::string_view name) const;
  void SetAreaCost(int area, float cost);
  float AreaCost(int area) const;
  void DefineArea(int area, std::string name, float cost);
  void MakeFilter(int areaMask, dtQueryFilter& filter) const;
  int AreaBitOf(dtPolyRef ref) const;

  // Queries.
  bool Nearest(Vector3 p, Vector3 halfExtents, const dtQueryFilter& filter, dtPolyRef& ref, Vector3& out) const;
  // Plans from a mesh point to the mesh point nearest target; fills path (corners, polygons).
  // goal receives the mesh point nearest target (the end of a complete path).
  bool Plan(dtPolyRef startRef, Vector3 start, Vector3 target, int areaMask, NavMeshPath& path,
            Vector3* goal = nullptr) const;
  void Corners(Vector3 start, Vector3 end, const dtPolyRef* polys, int count, std::vector<Vector3>& out,
               int options, std::vector<dtPolyRef>* refs) const;

  // Agents and obstacles register while enabled.
  void AddAgent(NavMeshAgent* a);
  void RemoveAgent(NavMeshAgent* a);
  void AddObstacle(NavMeshObstacle* o);
  void RemoveObstacle(NavMeshObstacle* o);
  // Places an agent (not yet on the current mesh) at the mesh point nearest its object.
  bool Place(NavMeshAgent& a);
  bool IsPlaced(const NavMeshAgent& a) const;
  // Agent operations shared by the component.
  bool Replan(NavMeshAgent& a);
  void SyncToObject(NavMeshAgent& a);
  // The next few corners (steering), or all of them (full: path length, the path itself).
  void EnsureCorners(const NavMeshAgent& a, bool full) const;
  // Moves the agent's mesh position towards p along the surface (and its object when it moves it).
  void MoveAgentTo(NavMeshAgent& a, Vector3 p, bool writeObject);
  void WriteObject(NavMeshAgent& a);
  static Vector3 AgentExtents(const NavMeshAgent& a);

 private:
  void StepObstacles(float dt);
  void StepAgent(NavMeshAgent& a, float dt);
  void Uncut(NavMeshObstacle& o);
  void FlushTileCache();

  std::unique_ptr<detail::NavMeshData> data_;
  uint64_t generation_ = 0;
  uint64_t nextGeneration_ = 1;
  bool meshChanged_ = false;  // tiles rebuilt since the agents last looked
  std::array<std::string, NavMesh::kMaxAreas> names_;
  std::array<float, NavMesh::kMaxAreas> costs_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  std::vector<NavMeshSurface*> pendingBakes_;
};

}  // namespace engine
