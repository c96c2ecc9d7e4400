/*
 * Moves agents over the navigation mesh, with the module doing the work and the component offering
 * the calls. An agent's state holds a Detour corridor (the polygons still ahead), its position on
 * the mesh, the generation it was placed in and a cache of corners. SetDestination or SetPath
 * fills the corridor; each step then checks placement, follows the object if something else moved
 * it, steers to the first corner, and moves both corridor and object. Most calls go through
 * isOnNavMesh(), which may bake or place the agent first. Whatever changes the position or the
 * path must clear cornersValid.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/navigation/nav_internal.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

namespace engine {

using detail::FromDt;
using detail::NavAgentState;
using detail::ToDt;

namespace detail {
// The corridor needs its buffer before any other call. It has the size of Plan's polygon buffer,
// so a planned path fits.
NavAgentState::NavAgentState() { corridor.init(kMaxPathPolys); }
}  // namespace detail

namespace {

const char* kNotPlaced = "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.";

// Length of the polyline that starts at from: (0,0,0) with points (3,0,0) and (3,0,4) gives 3 + 4
// = 7. No points give 0.
float PathLength(Vector3 from, const std::vector<Vector3>& pts) {
  float d = 0.0f;
  for (Vector3 p : pts) {
    d += Vector3::Distance(from, p);
    from = p;
  }
  return d;
}

}  // namespace

// ---- module side of agents ----

bool NavigationModule::IsPlaced(const NavMeshAgent& a) const {
  const NavAgentState& st = *a.state_;
  // After a build or a clear, the corridor's references belong to another mesh and must not be
  // looked up in this one.
  if (!data_ || st.generation != generation_ || st.generation == 0) return false;
  dtQueryFilter any;
  // Accepts any area: the question is whether the polygon under the agent still exists, since
  // rebuilding a tile for a cut invalidates its references. An agent whose areaMask no longer
  // covers its polygon still counts as placed.
  any.setIncludeFlags(0xffff);
  return data_->query->isValidPolyRef(st.corridor.getFirstPoly(), &any);
}

// Puts the agent on the mesh point nearest its object. The generation is zeroed first, so a
// failure leaves it unplaced and StepAgent tries again each step. The reset corridor holds a
// single polygon, so an agent that had a path plans anew to the same request.
bool NavigationModule::Place(NavMeshAgent& a) {
  NavAgentState& st = *a.state_;
  st.generation = 0;
  st.cornersValid = false;
  if (!data_) return false;
  dtQueryFilter filter;
  MakeFilter(a.areaMask, filter);
  dtPolyRef ref = 0;
  Vector3 p;
  if (!Nearest(a.transform()->position(), AgentExtents(a), filter, ref, p)) return false;
  float pos[3];
  ToDt(p, pos);
  st.corridor.reset(ref, pos);
  st.position = p;
  st.next = p;
  st.generation = generation_;
  if (a.updatePosition) WriteObject(a);
  if (st.hasPath) Replan(a);
  return true;
}

void NavigationModule::WriteObject(NavMeshAgent& a) {
  NavAgentState& st = *a.state_;
  Transform* t = a.transform();
  t->set_position(st.position);
  // Read back instead of copied, because a parent's transform can round the value. SyncToObject
  // compares with it and would otherwise take the rounding for an outside move.
  st.lastWritten = t->position();
  st.wrote = true;
}

// Plans from the agent's polygon to st.requested; the agent must be placed. On failure the old
// route is dropped as well, and the corridor shrinks to the polygon the agent stands on.
bool NavigationModule::Replan(NavMeshAgent& a) {
  NavAgentState& st = *a.state_;
  st.cornersValid = false;
  NavMeshPath p;
  Vector3 goal;
  if (!Plan(st.corridor.getFirstPoly(), st.position, st.requested, a.areaMask, p, &goal)) {
    float pos[3];
    ToDt(st.position, pos);
    st.corridor.reset(st.corridor.getFirstPoly(), pos);
    st.hasPath = false;
    st.status = NavMeshPathStatus::PathInvalid;
    return false;
  }
  // The corridor ends at the last corner, while st.goal keeps the mesh point nearest the request.
  // The two differ for a partial path.
  float end[3];
  ToDt(p.corners_.back(), end);
  st.corridor.setCorridor(end, p.polys_.data(), static_cast<int>(p.polys_.size()));
  st.goal = goal;
  st.status = p.status_;
  st.pathMask = a.areaMask;
  st.hasPath = true;
  return true;
}

// Needs a mesh and a placed agent. The corridor slides along the surface and stops at its edges,
// so the position reached can fall short of p; it is read back for that reason.
void NavigationModule::MoveAgentTo(NavMeshAgent& a, Vector3 p, bool writeObject) {
  NavAgentState& st = *a.state_;
  dtQueryFilter filter;
  MakeFilter(a.areaMask, filter);
  float np[3];
  ToDt(p, np);
  st.corridor.movePosition(np, data_->query, &filter);
  st.position = FromDt(st.corridor.getPos());
  st.next = st.position;
  st.cornersValid = false;
  if (writeObject) WriteObject(a);
}

// The agent follows its object when something else moved the object (or always, when the agent
// does not move it). Short moves slide along the surface; a jump (or a move blocked by a wall)
// places the agent at the mesh point nearest the object.
void NavigationModule::SyncToObject(NavMeshAgent& a) {
  NavAgentState& st = *a.state_;
  Vector3 obj = a.transform()->position();
  bool movedByOthers = !a.updatePosition || !st.wrote || (obj - st.lastWritten).sqrMagnitude() > 1e-10f;
  if (!movedByOthers || (obj - st.position).sqrMagnitude() < 1e-10f) return;
  // The object is not written here, since it is what the agent is following.
  MoveAgentTo(a, obj, false);
  Vector3 off = obj - st.position;
  // Height is ignored because the object may hover over the surface. The horizontal slack is half
  // the radius but at least 0.05: for a radius of 0.5, the agent is placed anew once it lags more
  // than 0.25 behind.
  off.y = 0.0f;
  if (off.magnitude() <= std::max(0.05f, a.radius * 0.5f)) return;
  dtQueryFilter filter;
  MakeFilter(a.areaMask, filter);
  dtPolyRef ref = 0;
  Vector3 p;
  if (!Nearest(obj, AgentExtents(a), filter, ref, p)) return;  // stays where it last stood on the mesh
  float pos[3];
  ToDt(p, pos);
  st.corridor.reset(ref, pos);
  st.position = p;
  st.next = p;
  if (st.hasPath) Replan(a);
}

// Fills the corner cache on demand, which is why it can be const: the cache lives in the state.
// For a placed agent with a path the list is never left empty, and callers rely on that when they
// take front() or back().
void NavigationModule::EnsureCorners(const NavMeshAgent& a, bool full) const {
  NavAgentState& st = *a.state_;
  if (st.cornersValid && (st.cornersFull || !full)) return;
  st.cornersValid = true;
  st.corners.clear();
  st.reachesEnd = false;
  if (!st.hasPath || !IsPlaced(a)) return;
  dtQueryFilter filter;
  MakeFilter(a.areaMask, filter);
  static thread_local std::vector<float> verts(detail::kMaxCorners * 3);
  static thread_local std::vector<unsigned char> flags(detail::kMaxCorners);
  static thread_local std::vector<dtPolyRef> polys(detail::kMaxCorners);
  // String-pulling stops once the buffer is full, so steering looks only a few corners ahead.
  int n = st.corridor.findCorners(verts.data(), flags.data(), polys.data(), full ? detail::kMaxCorners : 4,
                                  data_->query, &filter);
  for (int i = 0; i < n; ++i) st.corners.push_back(FromDt(&verts[i * 3]));
  // With 3 corners left, a request for 4 sees the end, so the short list also counts as full. With
  // 10 left it does not, and a later full request fetches again.
  st.reachesEnd = n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END);
  st.cornersFull = full || st.reachesEnd;
  // The corridor drops corners the agent is practically standing on, so an empty result means it
  // has arrived.
  if (st.corners.empty()) {
    // At the end already.
    st.corners.push_back(FromDt(st.corridor.getTarget()));
    st.reachesEnd = true;
    st.cornersFull = true;
  }
}

void NavigationModule::StepAgent(NavMeshAgent& a, float dt) {
  NavAgentState& st = *a.state_;
  if (!data_) {
    st.generation = 0;
    return;
  }
  // Also picks up agents that were enabled before there was a mesh and agents whose polygon was
  // rebuilt.
  if (!IsPlaced(a) && !Place(a)) return;
  SyncToObject(a);

  dtQueryFilter filter;
  MakeFilter(a.areaMask, filter);
  if (st.hasPath) {
    // A new areaMask may forbid the present route or open a better one. After a mesh change a
    // partial path is tried again, because a lifted cut may have opened the way, and so is a
    // corridor with lost polygons.
    bool maskChanged = st.pathMask != a.areaMask;
    if (maskChanged || (meshChanged_ && (st.status == NavMeshPathStatus::PathPartial ||
                                         !st.corridor.isValid(st.corridor.getPathCount(), data_->query, &filter))))
      Replan(a);
  }

  EnsureCorners(a, false);
  Vector3 desired;
  float remaining = 0.0f;
  if (st.hasPath) {
    // Exact once the end is in sight; before that a lower bound, enough for braking.
    remaining = PathLength(st.position, st.corners);
    if (!st.reachesEnd) remaining += Vector3::Distance(st.corners.back(), FromDt(st.corridor.getTarget()));
    // At the end, or within the stopping distance, the desired velocity stays zero. The path
    // itself is kept, so hasPath() remains true after arrival.
    if (!st.stopped && (!st.reachesEnd || (remaining > a.stoppingDistance && remaining > 1e-4f))) {
      Vector3 dir = (st.corners.front() - st.position).normalized();
      float top = a.speed;
      // The speed from which the agent can still stop in the distance left, v = sqrt(2 * a * d).
      // With an acceleration of 8 and 1 unit to go it is 4, and it falls to 0 at the stopping
      // distance.
      if (a.autoBraking) top = std::min(top, std::sqrt(2.0f * std::max(a.acceleration, 0.01f) * (remaining - a.stoppingDistance)));
      desired = dir * top;
    }
  }
  st.desiredVelocity = desired;
  // With no time passing, the agent is still placed, synced and given a desired velocity, but it
  // does not move.
  if (dt <= 0.0f) return;

  float accel = std::max(a.acceleration, 0.0f);
  if (!a.autoBraking && desired.sqrMagnitude() == 0.0f && st.hasPath) st.velocity = Vector3();  // stops at once
  // Changes the velocity by at most accel * dt: 8 at a dt of 0.02 allows 0.16 per step. Without a
  // path desired is zero, so a leftover or assigned velocity fades out at the same rate.
  st.velocity = Vector3::MoveTowards(st.velocity, desired, accel * dt);

  Vector3 step = st.velocity * dt;
  // Only with a single corner left is the way to the end a straight line. At speed 4 and a dt of
  // 0.02 a step covers 0.08, so with 0.05 remaining it would overshoot.
  if (st.hasPath && st.reachesEnd && st.corners.size() == 1 && step.magnitude() >= remaining) {
    // Arrives this step: stop on the end point instead of passing it.
    step = st.corners.front() - st.position;
    st.velocity = Vector3();
    st.desiredVelocity = Vector3();
  }
  if (step.sqrMagnitude() > 0.0f) {
    if (a.updatePosition) {
      MoveAgentTo(a, st.position + step, true);
    } else {
      // Reports where the agent would go; its object moves it.
      float sp[3], ep[3], res[3];
      ToDt(st.position, sp);
      ToDt(st.position + step, ep);
      dtPolyRef visited[16];
      int nv = 0;
      // Leaves the corridor alone: the agent advances only when SyncToObject sees that its object
      // has moved. The surface move does not settle the height, so it is taken from the last
      // polygon visited.
      if (dtStatusSucceed(data_->query->moveAlongSurface(st.corridor.getFirstPoly(), sp, ep, &filter, res, visited, &nv, 16))) {
        float h = res[1];
        if (nv > 0 && dtStatusSucceed(data_->query->getPolyHeight(visited[nv - 1], res, &h))) res[1] = h;
        st.next = FromDt(res);
      }
    }
  } else {
    st.next = st.position;
  }

  if (a.updateRotation) {
    Vector3 flat(st.velocity.x, 0.0f, st.velocity.z);
    // Below a speed of 0.01 the direction means little, so the agent keeps its facing.
    if (flat.sqrMagnitude() > 1e-4f) {
      Transform* t = a.transform();
      float yaw = t->eulerAngles().y;
      // A yaw of 0 looks along +z, hence atan2(x, z): a velocity along +x gives 90 degrees. The
      // turn is limited to angularSpeed * dt, and pitch and roll are set to 0.
      float goalYaw = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;
      t->set_rotation(Quaternion::Euler(0.0f, Mathf::MoveTowardsAngle(yaw, goalYaw, a.angularSpeed * dt), 0.0f));
    }
  }
}

// ---- component ----

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<NavAgentState>()) {}

// Copies the settings but not the state: the corridor, path, velocity and stop flag belong to one
// agent. The copy is unregistered until its own OnEnable.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Behaviour(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height),
      autoBraking(o.autoBraking),
      areaMask(o.areaMask),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation),
      state_(std::make_unique<NavAgentState>()) {}

// The module pointer is null if the agent is not registered or the module has gone first.
NavMeshAgent::~NavMeshAgent() {
  if (state_->module) state_->module->RemoveAgent(this);
}

// Placing may fail here, for instance before the first bake; the agent is registered anyway, and
// the next step tries again.
void NavMeshAgent::OnEnable() {
  auto& m = NavigationModule::Get();
  m.AddAgent(this);
  m.Place(*this);
}

// Drops path, velocity and placement. The stop flag is kept, so an agent stopped before being
// disabled is still stopped when enabled again.
void NavMeshAgent::OnDisable() {
  if (state_->module) state_->module->RemoveAgent(this);
  state_->hasPath = false;
  state_->status = NavMeshPathStatus::PathInvalid;
  state_->velocity = Vector3();
  state_->desiredVelocity = Vector3();
  state_->generation = 0;
  state_->cornersValid = false;
}

// Not a plain query despite the const: it can run queued bakes and place the agent, which also
// moves its object when updatePosition is set.
bool NavMeshAgent::isOnNavMesh() const {
  NavigationModule* m = state_->module;
  if (!m) return false;
  m->Ready();
  return m->IsPlaced(*this) || m->Place(const_cast<NavMeshAgent&>(*this));
}

// True means a complete or a partial path was found; pathStatus() tells which. If planning fails,
// the previous path is lost too.
bool NavMeshAgent::SetDestination(Vector3 target) {
  NavigationModule* m = state_->module;
  if (m) m->Ready();
  if (!m || (!m->IsPlaced(*this) && !m->Place(*this))) {
    Log::Error(kNotPlaced, this);
    return false;
  }
  NavAgentState& st = *state_;
  // Asking again for a target within 0.001 of the last one does not replan, so this can be called
  // every frame.
  if (st.hasPath && st.pathMask == areaMask && (target - st.requested).sqrMagnitude() < 1e-6f) return true;
  st.requested = target;
  return m->Replan(*this);
}

// Infinity marks an agent that is not on the mesh. For a partial path this is the goal itself,
// which lies beyond the end of the path.
Vector3 NavMeshAgent::destination() const {
  if (!isOnNavMesh()) {
    float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, inf};
  }
  return state_->hasPath ? state_->goal : state_->position;
}

// Starts from the agent's position on the mesh and leaves the path it is following alone.
bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
  path.ClearCorners();
  if (state_->module) state_->module->Ready();
  if (!isOnNavMesh()) return false;
  return state_->module->Plan(state_->corridor.getFirstPoly(), state_->position, target, areaMask, path);
}

// Takes over a path made elsewhere. An invalid path clears the current one and returns false. An
// unplaced agent returns false too, without the error SetDestination logs.
bool NavMeshAgent::SetPath(const NavMeshPath& path) {
  NavigationModule* m = state_->module;
  if (m) m->Ready();
  if (!m || (!m->IsPlaced(*this) && !m->Place(*this))) return false;
  NavAgentState& st = *state_;
  if (path.status_ == NavMeshPathStatus::PathInvalid || path.corners_.empty() || path.polys_.empty()) {
    ResetPath();
    return false;
  }
  // For a partial path this is its reachable end, so later replans aim there and not at the
  // original target.
  st.requested = path.corners_.back();
  st.goal = path.corners_.back();
  st.cornersValid = false;
  dtQueryFilter filter;
  m->MakeFilter(areaMask, filter);
  // Follow the path from the agent's own polygon when it lies on the path.
  int from = -1;
  // References can be reused only on the same mesh, and each polygon must still exist and pass the
  // agent's own mask.
  if (path.generation_ == m->generation()) {
    bool valid = true;
    for (uint32_t ref : path.polys_)
      if (!m->query()->isValidPolyRef(ref, &filter)) valid = false;
    if (valid)
      for (size_t i = 0; i < path.polys_.size(); ++i)
        if (path.polys_[i] == st.corridor.getFirstPoly()) {
          // With polygons 7, 9, 12, 15 and the agent on 12, from is 2 and the corridor gets 12 and
          // 15. If the agent's polygon is not on the path, it plans its own way to the path's end.
          from = static_cast<int>(i);
          break;
        }
  }
  if (from < 0) return m->Replan(*this);
  float end[3];
  ToDt(path.corners_.back(), end);
  st.corridor.setCorridor(end, path.polys_.data() + from, static_cast<int>(path.polys_.size()) - from);
  st.status = path.status_;
  st.pathMask = areaMask;
  st.hasPath = true;
  return true;
}

// What is left of the path, starting with the agent's position. It carries the corridor's polygons
// and the generation, so SetPath can take it back without planning.
NavMeshPath NavMeshAgent::path() const {
  NavMeshPath p;
  if (!hasPath() || !isOnNavMesh()) return p;
  state_->module->EnsureCorners(*this, true);
  p.corners_.push_back(state_->position);
  p.corners_.insert(p.corners_.end(), state_->corners.begin(), state_->corners.end());
  const dtPolyRef* polys = state_->corridor.getPath();
  p.polys_.assign(polys, polys + state_->corridor.getPathCount());
  p.status_ = state_->status;
  p.generation_ = state_->module->generation();
  p.areaMask_ = areaMask;
  return p;
}

bool NavMeshAgent::hasPath() const { return state_->hasPath; }

NavMeshPathStatus NavMeshAgent::pathStatus() const { return state_->status; }

// The path flag is cleared before isOnNavMesh(), because that call may place the agent, and
// placing replans while the flag is set. Velocity is kept, so the agent slows down over the next
// steps.
void NavMeshAgent::ResetPath() {
  NavAgentState& st = *state_;
  st.hasPath = false;
  st.status = NavMeshPathStatus::PathInvalid;
  st.cornersValid = false;
  if (isOnNavMesh()) {
    float pos[3];
    ToDt(st.position, pos);
    st.corridor.reset(st.corridor.getFirstPoly(), pos);
  }
}

// 0 also stands for no path or no mesh, so check hasPath() before taking it for arrival. Past the
// corner limit the rest is counted as a straight line, which can only be too short.
float NavMeshAgent::remainingDistance() const {
  if (!hasPath() || !isOnNavMesh()) return 0.0f;
  state_->module->EnsureCorners(*this, true);
  const NavAgentState& st = *state_;
  float d = PathLength(st.position, st.corners);
  if (!st.reachesEnd) d += Vector3::Distance(st.corners.back(), FromDt(st.corridor.getTarget()));
  return d;
}

// Without a path this is the agent's own position.
Vector3 NavMeshAgent::steeringTarget() const {
  if (!hasPath() || !isOnNavMesh()) return state_->position;
  state_->module->EnsureCorners(*this, false);
  return state_->corners.front();
}

Vector3 NavMeshAgent::desiredVelocity() const { return state_->desiredVelocity; }
Vector3 NavMeshAgent::velocity() const { return state_->velocity; }
// Only a starting value: the next step pulls it toward the desired velocity.
void NavMeshAgent::set_velocity(Vector3 v) { state_->velocity = v; }

Vector3 NavMeshAgent::nextPosition() const { return state_->next; }

// A slide along the surface from the present position, not a jump: walls in between stop it. Use
// Warp to get across them.
void NavMeshAgent::set_nextPosition(Vector3 p) {
  if (!isOnNavMesh()) return;
  state_->module->MoveAgentTo(*this, p, updatePosition);
}

bool NavMeshAgent::isStopped() const { return state_->stopped; }
void NavMeshAgent::set_isStopped(bool stopped) { state_->stopped = stopped; }

// Jumps to the mesh point nearest position, whether or not the agent was placed before. If there
// is none, the agent is left as it was. With updatePosition off the caller must move the object as
// well, or the next step pulls the agent back to it.
bool NavMeshAgent::Warp(Vector3 position) {
  NavigationModule* m = state_->module;
  if (m) m->Ready();
  if (!m || !m->hasMesh()) return false;
  dtQueryFilter filter;
  m->MakeFilter(areaMask, filter);
  dtPolyRef ref = 0;
  Vector3 p;
  if (!m->Nearest(position, NavigationModule::AgentExtents(*this), filter, ref, p)) return false;
  NavAgentState& st = *state_;
  float pos[3];
  ToDt(p, pos);
  st.corridor.reset(ref, pos);
  st.position = p;
  st.next = p;
  st.velocity = Vector3();
  st.generation = m->generation();
  st.cornersValid = false;
  if (updatePosition) m->WriteObject(*this);
  // The corridor now holds only the new polygon, so the way to the old request is planned again
  // from here.
  if (st.hasPath) m->Replan(*this);
  return true;
}

void NavMeshAgent::Move(Vector3 offset) {
  if (!isOnNavMesh()) return;
  state_->module->MoveAgentTo(*this, state_->position + offset, updatePosition);
}

// Walks ahead along the path. Returns true when it ends before maxDistance, at an area outside
// mask or at the end of the path, and false when the full distance is clear. With a mask of
// "Walkable" only and "Water" starting after 3 units, hit gets distance 3 and the water bit, 8.
bool NavMeshAgent::SamplePathPosition(int mask, float maxDistance, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  if (!isOnNavMesh()) return false;
  NavigationModule& m = *state_->module;
  const NavAgentState& st = *state_;
  hit.position = st.position;
  hit.mask = m.AreaBitOf(st.corridor.getFirstPoly());
  if (!st.hasPath) {
    hit.hit = true;
    return true;
  }
  std::vector<Vector3> pts;
  std::vector<dtPolyRef> refs;
  // Asks for a point at every polygon border, so each segment lies within one polygon and refs[i]
  // gives its area.
  m.Corners(st.position, FromDt(st.corridor.getTarget()), st.corridor.getPath(), st.corridor.getPathCount(), pts,
            DT_STRAIGHTPATH_ALL_CROSSINGS, &refs);
  float walked = 0.0f;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    int bit = m.AreaBitOf(refs[i]);
    if (!(bit & mask)) {
      hit.position = pts[i];
      hit.distance = walked;
      hit.mask = bit;
      hit.hit = true;
      return true;
    }
    float seg = Vector3::Distance(pts[i], pts[i + 1]);
    if (walked + seg >= maxDistance) {
      // With maxDistance 5, 3 already walked and a segment of 4, the point lies (5 - 3) / 4 = 0.5
      // along the segment.
      hit.position = Vector3::Lerp(pts[i], pts[i + 1], seg > 0.0f ? (maxDistance - walked) / seg : 0.0f);
      hit.distance = std::max(maxDistance, 0.0f);
      hit.mask = bit;
      return false;
    }
    walked += seg;
    hit.mask = bit;
  }
  if (!pts.empty()) hit.position = pts.back();
  hit.distance = walked;
  hit.hit = true;
  return true;
}

}  // namespace engine

// Registers the tunable settings by name. updatePosition and updateRotation are not among them,
// though the copy constructor carries them over.
void engine::NavMeshAgent::Bind() {
  RegisterType<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("areaMask", &NavMeshAgent::areaMask);
}
