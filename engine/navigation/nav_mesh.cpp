/*
 * Holds the one navigation mesh of the world and answers the static NavMesh queries from it. Most
 * of those queries first call Ready(), which runs queued surface bakes, then build an area filter,
 * snap the source point onto the mesh and hand over to Detour. The generation number ties polygon
 * references, cuts and agents to the mesh they came from: a build gives a new number, and whatever
 * carries an older one counts as stale. Each Step runs bakes, then obstacle cuts, then agents, so
 * agents move on the mesh as it stands after this step's cuts.
 */
#include "engine/navigation/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/navigation/nav_internal.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace engine {

using detail::FromDt;
using detail::ToDt;

namespace {
// Reach of CalculatePath's end points off the surface.
constexpr Vector3 kPathExtents{2.0f, 4.0f, 2.0f};
}  // namespace

// ---- NavMeshPath ----

int NavMeshPath::GetCornersNonAlloc(Vector3* results, int capacity) const {
  // With 5 corners and a capacity of 3, the first 3 are copied and 3 is returned.
  if (!results || capacity <= 0) return 0;
  int n = std::min(capacity, static_cast<int>(corners_.size()));
  std::copy(corners_.begin(), corners_.begin() + n, results);
  return n;
}

void NavMeshPath::ClearCorners() {
  corners_.clear();
  polys_.clear();
  status_ = NavMeshPathStatus::PathInvalid;
  generation_ = 0;
}

// ---- module ----

NavigationModule::NavigationModule() {
  // Walking costs 1 everywhere except in "Jump", which counts double, so a path takes a jump only
  // when it saves enough distance.
  costs_.fill(1.0f);
  names_[0] = "Walkable";
  names_[1] = "Not Walkable";
  names_[2] = "Jump";
  names_[3] = "Water";
  costs_[2] = 2.0f;
}

// Agents test state_->module in their own destructor and before queries, so clearing it here lets
// them outlive the module.
NavigationModule::~NavigationModule() {
  // Components outliving the module (world teardown) must not point back at it.
  for (NavMeshAgent* a : agents_) {
    a->state_->registered = false;
    a->state_->module = nullptr;
  }
  for (NavMeshObstacle* o : obstacles_) o->module_ = nullptr;
}

// On a failed bake the old mesh, its generation and its cuts stay in use. On success agents are
// not touched here: their stored generation no longer matches, so they are placed again at their
// next step or query.
bool NavigationModule::Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
  auto baked = detail::BakeNavMesh(sources, settings);
  if (!baked) return false;
  for (NavMeshObstacle* o : obstacles_) o->carve_.ref = 0;  // cuts of the old mesh are gone with it
  data_ = std::move(baked);
  // Numbers are not reused, even after Clear(), so a path from an earlier mesh cannot pass for one
  // of this mesh. 0 stands for no mesh.
  generation_ = nextGeneration_++;
  return true;
}

// Bakes in the order requested and skips surfaces disabled since then. Each surface leaves the
// queue before it bakes, so code running during the bake does not find it still waiting.
NavigationModule& NavigationModule::Ready() {
  while (!pendingBakes_.empty()) {
    NavMeshSurface* s = pendingBakes_.front();
    pendingBakes_.erase(pendingBakes_.begin());
    if (s->isActiveAndEnabled()) s->BuildNavMesh();
  }
  return *this;
}

// A surface asked for several times before the next Ready() is baked once.
void NavigationModule::RequestBake(NavMeshSurface* s) {
  if (std::find(pendingBakes_.begin(), pendingBakes_.end(), s) == pendingBakes_.end()) pendingBakes_.push_back(s);
}

// The queue holds plain pointers, so a surface has to be cancelled before it is destroyed.
void NavigationModule::CancelBake(NavMeshSurface* s) {
  pendingBakes_.erase(std::remove(pendingBakes_.begin(), pendingBakes_.end(), s), pendingBakes_.end());
}

// Leaves the bake queue alone: a surface still waiting there builds a mesh again at the next
// Ready().
void NavigationModule::Clear() {
  for (NavMeshObstacle* o : obstacles_) o->carve_.ref = 0;
  data_.reset();
  generation_ = 0;
}

// Unnamed slots are skipped, so an empty name gives -1. When two areas share a name, the lower
// index wins.
int NavigationModule::AreaFromName(std::string_view name) const {
  for (int i = 0; i < NavMesh::kMaxAreas; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

void NavigationModule::SetAreaCost(int area, float cost) {
  if (area < 0 || area >= NavMesh::kMaxAreas) {
    Log::Error("SetAreaCost: no area " + std::to_string(area));
    return;
  }
  // NaN needs its own test because it compares false with 0. Infinity passes on purpose:
  // MakeFilter turns it into a closed area.
  if (std::isnan(cost) || cost < 0.0f) {
    Log::Error("SetAreaCost: cost of area " + std::to_string(area) + " must be a number of at least 0");
    return;
  }
  costs_[area] = cost;
}

float NavigationModule::AreaCost(int area) const {
  if (area < 0 || area >= NavMesh::kMaxAreas) return 0.0f;
  return costs_[area];
}

void NavigationModule::DefineArea(int area, std::string name, float cost) {
  if (area < 0 || area >= NavMesh::kMaxAreas) {
    Log::Error("DefineArea: area index " + std::to_string(area) + " outside 0.." +
               std::to_string(NavMesh::kMaxAreas - 1));
    return;
  }
  // The name is stored before the cost is checked, so a refused cost still renames the area and
  // leaves its former cost in place.
  names_[area] = std::move(name);
  SetAreaCost(area, cost);
}

// Turns an area mask into Detour flags, one bit per area, which is why the 16 areas fit an
// unsigned short. An area of infinite cost loses its bit instead of passing infinity into the path
// search. With mask 5 (areas 0 and 2) and an infinite cost on area 2, the include flags come out
// as 1.
void NavigationModule::MakeFilter(int areaMask, dtQueryFilter& filter) const {
  unsigned short include = 0;
  for (int i = 0; i < NavMesh::kMaxAreas; ++i) {
    bool inMask = (static_cast<unsigned int>(areaMask) >> i) & 1u;
    if (inMask && std::isfinite(costs_[i])) include |= static_cast<unsigned short>(1u << i);
    filter.setAreaCost(i, std::isfinite(costs_[i]) ? costs_[i] : 1.0f);
  }
  filter.setIncludeFlags(include);
  filter.setExcludeFlags(0);
}

// Gives 0 when there is no mesh or the reference no longer resolves, so such a polygon matches no
// area mask.
int NavigationModule::AreaBitOf(dtPolyRef ref) const {
  unsigned char area = 0;
  if (!data_ || dtStatusFailed(data_->mesh->getPolyArea(ref, &area))) return 0;
  return 1 << area;
}

// Searches a box reaching halfExtents to each side of p. On failure out keeps its old value and
// ref is 0.
bool NavigationModule::Nearest(Vector3 p, Vector3 halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
                               Vector3& out) const {
  ref = 0;
  if (!data_) return false;
  float c[3], e[3], n[3];
  ToDt(p, c);
  ToDt(halfExtents, e);
  // Detour reports success even when the box holds no polygon, so the reference has to be tested
  // as well.
  if (dtStatusFailed(data_->query->findNearestPoly(c, e, &filter, &ref, n)) || !ref) return false;
  out = FromDt(n);
  return true;
}

// Pulls a straight path through the polygon corridor. When refs is given, entry i is the polygon
// entered at point i.
void NavigationModule::Corners(Vector3 start, Vector3 end, const dtPolyRef* polys, int count,
                               std::vector<Vector3>& out, int options, std::vector<dtPolyRef>* refs) const {
  out.clear();
  if (refs) refs->clear();
  if (!data_ || count <= 0) return;
  float s[3], e[3];
  ToDt(start, s);
  ToDt(end, e);
  static thread_local std::vector<float> pts;
  static thread_local std::vector<unsigned char> flags;
  static thread_local std::vector<dtPolyRef> prefs;
  // Crossing options add a point at polygon borders as well as at turns, so they need room in
  // proportion to the polygon count.
  int cap = options ? detail::kMaxPathPolys * 2 : detail::kMaxCorners * 4;
  pts.resize(static_cast<size_t>(cap) * 3);
  flags.resize(cap);
  prefs.resize(cap);
  int n = 0;
  data_->query->findStraightPath(s, e, polys, count, pts.data(), flags.data(), prefs.data(), &n, cap, options);
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back(FromDt(&pts[i * 3]));
  if (refs) refs->assign(prefs.begin(), prefs.begin() + n);
}

// Plans from a start that already lies on startRef. The path is emptied first, so an early failure
// leaves it invalid. goal receives the mesh point nearest the target, even when the path turns out
// partial and ends elsewhere.
bool NavigationModule::Plan(dtPolyRef startRef, Vector3 start, Vector3 target, int areaMask, NavMeshPath& path,
                            Vector3* goal) const {
  path.corners_.clear();
  path.polys_.clear();
  path.status_ = NavMeshPathStatus::PathInvalid;
  path.generation_ = 0;
  if (!data_ || !startRef) return false;
  dtQueryFilter filter;
  MakeFilter(areaMask, filter);
  dtPolyRef endRef = 0;
  Vector3 end;
  if (!Nearest(target, kPathExtents, filter, endRef, end)) return false;
  if (goal) *goal = end;

  static thread_local std::vector<dtPolyRef> polys(detail::kMaxPathPolys);
  int n = 0;
  float s[3], e[3];
  ToDt(start, s);
  ToDt(end, e);
  dtStatus st = data_->query->findPath(startRef, endRef, s, e, &filter, polys.data(), &n, detail::kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return false;
  // Detour returns the route to the polygon it got closest with when the end cannot be reached. If
  // the target lies on D but the route is A, B, C, the last polygon differs from D and the path
  // ends at the point of C nearest the goal.
  bool partial = polys[n - 1] != endRef;
  if (partial) {
    // End at the reachable point nearest the target.
    float closest[3];
    if (dtStatusFailed(data_->query->closestPointOnPoly(polys[n - 1], e, closest, nullptr))) return false;
    end = FromDt(closest);
  }
  path.polys_.assign(polys.begin(), polys.begin() + n);
  Corners(start, end, polys.data(), n, path.corners_, 0, nullptr);
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  path.generation_ = generation_;
  path.areaMask_ = areaMask;
  return !path.corners_.empty();
}

// The registered flag keeps an agent from being listed twice, and Step reads it to skip agents
// removed during the same step.
void NavigationModule::AddAgent(NavMeshAgent* a) {
  if (a->state_->registered) return;
  a->state_->registered = true;
  a->state_->module = this;
  agents_.push_back(a);
}

void NavigationModule::RemoveAgent(NavMeshAgent* a) {
  auto it = std::find(agents_.begin(), agents_.end(), a);
  if (it != agents_.end()) agents_.erase(it);
  a->state_->registered = false;
  a->state_->module = nullptr;
}

// Forgets the last pose and rest time, so an obstacle enabled again has to rest anew before a
// stationary-only cut.
void NavigationModule::AddObstacle(NavMeshObstacle* o) {
  if (std::find(obstacles_.begin(), obstacles_.end(), o) == obstacles_.end()) obstacles_.push_back(o);
  o->module_ = this;
  o->carve_.seen = false;
  o->carve_.restTime = 0.0f;
}

// The flush closes the hole at once, so queries made right after this call already see the floor
// restored.
void NavigationModule::RemoveObstacle(NavMeshObstacle* o) {
  Uncut(*o);
  FlushTileCache();
  auto it = std::find(obstacles_.begin(), obstacles_.end(), o);
  if (it != obstacles_.end()) obstacles_.erase(it);
  o->module_ = nullptr;
}

// A reference from another generation is only dropped: the tile cache it belonged to is gone, and
// in the present one the same value could name a different cut.
void NavigationModule::Uncut(NavMeshObstacle& o) {
  if (o.carve_.ref && data_ && o.carve_.generation == generation_) {
    // The request queue is short: when it is full, apply what is queued and ask again.
    if (data_->tileCache->removeObstacle(o.carve_.ref) & DT_BUFFER_TOO_SMALL) {
      FlushTileCache();
      data_->tileCache->removeObstacle(o.carve_.ref);
    }
  }
  o.carve_.ref = 0;
}

// Rebuilds the tiles touched by added or removed cuts.
void NavigationModule::FlushTileCache() {
  if (!data_) return;
  bool upToDate = false;
  // One update call rebuilds at most one tile, so it is repeated until the cache reports that
  // nothing is left. The guard bounds the loop.
  for (int guard = 0; guard < 100000 && !upToDate; ++guard) {
    if (dtStatusFailed(data_->tileCache->update(0.0f, data_->mesh, &upToDate))) break;
    meshChanged_ = true;
  }
}

void NavigationModule::StepObstacles(float dt) {
  if (!data_) return;
  for (NavMeshObstacle* o : obstacles_) {
    auto& c = o->carve_;
    Transform* t = o->transform();
    Vector3 scale = t->lossyScale();
    Vector3 pos = t->TransformPoint(o->center);
    float yaw = t->eulerAngles().y;
    // lastPosition is renewed only when the threshold is passed, so slow drift adds up. With a
    // threshold of 0.1 and 0.03 per step, the fourth step (0.12) counts as a move and restarts the
    // rest time.
    bool moved = c.seen && ((pos - c.lastPosition).magnitude() > o->carvingMoveThreshold ||
                            std::fabs(Mathf::DeltaAngle(yaw, c.lastYaw)) > 1.0f);
    if (!c.seen || moved) {
      c.lastPosition = pos;
      c.lastYaw = yaw;
      c.restTime = 0.0f;
    } else {
      c.restTime += dt;
    }
    c.seen = true;

    bool want = o->carving && (!o->carveOnlyStationary || c.restTime >= o->carvingTimeToStationary);
    // The cut grows by the agent radius so agents keep their distance from the obstacle.
    float grow = data_->settings.agentRadius;
    Vector3 half;
    float cylRadius = 0.0f, cylHeight = 0.0f;
    if (o->shape == NavMeshObstacleShape::Box) {
      half = Vector3(std::fabs(o->size.x * scale.x), std::fabs(o->size.y * scale.y), std::fabs(o->size.z * scale.z)) * 0.5f;
    } else {
      // The cut stays a round cylinder under uneven scaling, so the larger horizontal scale is
      // used and the obstacle is covered.
      cylRadius = std::fabs(o->radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
      cylHeight = std::fabs(o->height * scale.y);
    }
    // Measured against the pose at which the cut was made, not the last pose seen. A stale cut is
    // lifted here and, if still wanted, made again below in the same step.
    bool cutStale = c.ref && (c.generation != generation_ ||
                              (c.position - pos).magnitude() > o->carvingMoveThreshold ||
                              std::fabs(Mathf::DeltaAngle(yaw, c.yaw)) > 1.0f);
    if (c.ref && (!want || cutStale)) Uncut(*o);
    if (want && !c.ref) {
      // Reaches a step below its bottom so it cuts the floor it stands on.
      float below = data_->settings.agentClimb + data_->settings.voxelSize;
      float p[3];
      dtObstacleRef ref = 0;
      // A lambda because the request may be made twice. Both shapes keep their top and only extend
      // downward: with the centre at y 1, a height of 2 and below at 0.6, the box gets centre 0.7
      // and half height 1.3, and the cylinder gets base -0.6 and height 2.6. Both span -0.6 to 2.
      auto cut = [&] {
        if (o->shape == NavMeshObstacleShape::Box) {
          float e[3];
          ToDt(pos - Vector3(0.0f, below * 0.5f, 0.0f), p);
          ToDt(half + Vector3(grow, below * 0.5f, grow), e);
          return data_->tileCache->addBoxObstacle(p, e, yaw * Mathf::Deg2Rad, &ref);
        }
        ToDt(pos - Vector3(0.0f, cylHeight * 0.5f + below, 0.0f), p);
        return data_->tileCache->addObstacle(p, cylRadius + grow, cylHeight + below, &ref);
      };
      dtStatus st = cut();
      // A full request queue is emptied by applying it, then the cut is asked for once more.
      if (dtStatusFailed(st) && (st & DT_BUFFER_TOO_SMALL)) {
        FlushTileCache();
        st = cut();
      }
      if (dtStatusFailed(st)) {
        // No room for more cuts: said once, tried again every step.
        if (!c.warned) Log::Error("Navigation obstacle could not be cut into the mesh: too many obstacles at once", o);
        c.warned = true;
        continue;
      }
      c.warned = false;
      c.ref = ref;
      c.generation = generation_;
      c.position = pos;
      c.yaw = yaw;
    }
  }
  // Applies this step's requests before any agent is stepped.
  FlushTileCache();
}

void NavigationModule::OnAnimate() { Step(Time::deltaTime()); }

void NavigationModule::Step(float dt) {
  Ready();
  StepObstacles(dt);
  // Agents may be removed while stepping (a hook disables one); step a copy.
  std::vector<NavMeshAgent*> list = agents_;
  for (NavMeshAgent* a : list)
    if (a->state_->registered) StepAgent(*a, dt);
  // Cleared only after all agents had the chance to replan. A cut lifted between steps by
  // RemoveObstacle therefore still reaches them.
  meshChanged_ = false;
}

// Half extents for finding the mesh near an agent. A radius of 0.5 and a height of 2 search 2
// units to each side and 2 up and down; the lower limits keep tiny agents placeable.
Vector3 NavigationModule::AgentExtents(const NavMeshAgent& a) {
  float r = std::max(a.radius, 0.1f) * 2.0f + 1.0f;
  return {r, std::max(a.height, 0.5f), r};
}

// ---- NavMesh ----

bool NavMesh::BuildNavMesh(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
  return NavigationModule::Get().Build(sources, settings);
}

void NavMesh::RemoveAllNavMeshData() { NavigationModule::Get().Clear(); }

// Runs queued bakes first, so the answer counts surfaces that were still waiting and the call can
// take as long as a bake.
bool NavMesh::hasNavMesh() { return NavigationModule::Get().Ready().hasMesh(); }

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  auto& m = NavigationModule::Get().Ready();
  // Written as a negated comparison so that NaN is refused along with zero and negative distances.
  if (!m.hasMesh() || !(maxDistance > 0.0f)) return false;
  dtQueryFilter filter;
  m.MakeFilter(areaMask, filter);
  dtPolyRef ref = 0;
  Vector3 p;
  float r = std::min(maxDistance, 1.0e4f);
  if (!m.Nearest(source, {r, r, r}, filter, ref, p)) return false;
  float d = Vector3::Distance(source, p);
  // The search box reaches further at its corners than the sphere asked for: with maxDistance 1 a
  // corner is about 1.73 away. This check drops such points.
  if (d > maxDistance) return false;
  hit.position = p;
  hit.normal = Vector3::up();
  hit.distance = d;
  hit.mask = m.AreaBitOf(ref);
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
  auto& m = NavigationModule::Get().Ready();
  // Cleared before the first early return, so a failed call does not leave the previous path in
  // place.
  path.ClearCorners();
  if (!m.hasMesh()) return false;
  dtQueryFilter filter;
  m.MakeFilter(areaMask, filter);
  dtPolyRef ref = 0;
  Vector3 start;
  if (!m.Nearest(source, kPathExtents, filter, ref, start)) return false;
  return m.Plan(ref, start, target, areaMask, path);
}

// False means the line is free, but it is also the answer without a mesh. Even then a free line
// fills in position, distance and mask. Distances count from the snapped start, not from source.
bool NavMesh::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  auto& m = NavigationModule::Get().Ready();
  if (!m.hasMesh()) return false;
  dtQueryFilter filter;
  m.MakeFilter(areaMask, filter);
  dtPolyRef ref = 0;
  Vector3 start;
  if (!m.Nearest(source, kPathExtents, filter, ref, start)) {
    // Starting off the mesh counts as blocked at once.
    hit.position = source;
    hit.hit = true;
    return true;
  }
  float s[3], e[3], normal[3] = {0, 0, 0}, t = 0.0f;
  ToDt(start, s);
  ToDt(target, e);
  static thread_local std::vector<dtPolyRef> polys(detail::kMaxPathPolys);
  int n = 0;
  if (dtStatusFailed(m.query()->raycast(ref, s, e, &filter, &t, normal, polys.data(), &n, detail::kMaxPathPolys)))
    return false;
  Vector3 along = target - start;
  if (t >= 1.0f) {
    // Reached the target: report it at the surface height of the last polygon.
    Vector3 endPos = target;
    if (n > 0) {
      float h = target.y;
      if (dtStatusSucceed(m.query()->getPolyHeight(polys[n - 1], e, &h))) endPos.y = h;
      hit.mask = m.AreaBitOf(polys[n - 1]);
    }
    hit.position = endPos;
    hit.distance = Vector3::Distance(start, endPos);
    return false;
  }
  // The trace works in the horizontal plane and t is the fraction covered: from x 0 to x 10, a t
  // of 0.4 stops at x 4. The interpolated height can miss the ground, so it is replaced by the
  // polygon's height below.
  Vector3 p = start + along * t;
  if (n > 0) {
    float pp[3], h = p.y;
    ToDt(p, pp);
    if (dtStatusSucceed(m.query()->getPolyHeight(polys[n - 1], pp, &h))) p.y = h;
    hit.mask = m.AreaBitOf(polys[n - 1]);
  }
  hit.position = p;
  hit.normal = FromDt(normal);
  hit.distance = Vector3::Distance(start, p);
  hit.hit = true;
  return true;
}

// Looks up to 1000 units around the snapped start. The distance is measured from that point, and
// mask names the area of its polygon, not the area beside the edge.
bool NavMesh::FindClosestEdge(Vector3 source, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  auto& m = NavigationModule::Get().Ready();
  if (!m.hasMesh()) return false;
  dtQueryFilter filter;
  m.MakeFilter(areaMask, filter);
  dtPolyRef ref = 0;
  Vector3 start;
  if (!m.Nearest(source, kPathExtents, filter, ref, start)) return false;
  float c[3], pos[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, dist = 0.0f;
  ToDt(start, c);
  if (dtStatusFailed(m.query()->findDistanceToWall(ref, c, 1000.0f, &filter, &dist, pos, normal))) return false;
  hit.position = FromDt(pos);
  hit.normal = FromDt(normal);
  hit.distance = dist;
  hit.mask = m.AreaBitOf(ref);
  hit.hit = true;
  return true;
}

int NavMesh::GetAreaFromName(std::string_view name) { return NavigationModule::Get().AreaFromName(name); }
void NavMesh::SetAreaCost(int areaIndex, float cost) { NavigationModule::Get().SetAreaCost(areaIndex, cost); }
float NavMesh::GetAreaCost(int areaIndex) { return NavigationModule::Get().AreaCost(areaIndex); }
void NavMesh::DefineArea(int areaIndex, std::string name, float cost) {
  NavigationModule::Get().DefineArea(areaIndex, std::move(name), cost);
}

}  // namespace engine
