/*
 * Turns the viewer's position into a set of active grid sectors and reports changes to listeners.
 * FixedUpdate drives a slow timer whose callback, SectorStatusUpdate, measures the viewer's
 * velocity, picks the next set, calls the listeners and only then stores the new state. The same
 * velocity sets the timer's next interval and, at high speed, widens the set ahead of the viewer.
 * Awake must run first, since it creates the timer and claims the single instance.
 */
#include "core/sector_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/serialization/type_registry.h"

using engine::Vector3;

namespace {
bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Elements of a not in b, in a's order.
std::vector<int> Minus(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out;
  for (int x : a)
    if (!Contains(b, x)) out.push_back(x);
  return out;
}
}  // namespace

std::string PositionText(Vector3 v) {
  char buf[96];
  // snprintf cuts an overlong result to fit the buffer, so huge coordinates lose their tail
  // instead of overrunning it.
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// Copies the settings and the viewer only. The timer's callback captures its own manager, so a
// copy starts without timer, listeners or active set and gets its own in Awake.
SectorManager::SectorManager(const SectorManager& o)
    : engine::Behaviour(o),
      SectorUpdateTime(o.SectorUpdateTime),
      SectorUpdateTimeSpeedFactor(o.SectorUpdateTimeSpeedFactor),
      SectorSize(o.SectorSize),
      SectorLineCount(o.SectorLineCount),
      IsDebug(o.IsDebug),
      dynamicWorldCenter(o.dynamicWorldCenter) {}

SectorManager& SectorManager::Instance() {
  SectorManager* m = instance_.get();
  if (!m) throw std::runtime_error("SectorManager is not initialized");
  return *m;
}

// The low x/z corner of the grid; y is the manager's own. With 10 sectors of 100 the half width is
// 500, so a manager at the origin gives -500 on both axes.
Vector3 SectorManager::StartPoint() const {
  Vector3 c = transform()->position();
  float h = SectorSize * static_cast<float>(SectorLineCount) / 2.0f;
  return {c.x - h, c.y, c.z - h};
}

Vector3 SectorManager::EndPoint() const {
  Vector3 c = transform()->position();
  float h = SectorSize * static_cast<float>(SectorLineCount) / 2.0f;
  return {c.x + h, c.y, c.z + h};
}

int SectorManager::GetSector(Vector3 position) const {
  Vector3 start = StartPoint();
  Vector3 end = EndPoint();
  // This check has to precede the casts: they truncate toward zero, so a position just below the
  // start would otherwise land in column or row 0.
  if (position.z > end.z || position.x < start.x || position.z < start.z || position.x > end.x) {
    engine::Log::Error("Out of sector net for Position: " + PositionText(position));
    return -1;
  }
  int x = static_cast<int>((position.x - start.x) / SectorSize);
  int z = static_cast<int>((position.z - start.z) / SectorSize);
  // With the grid from -500 to 500, x 120 and z -30 give column 6 and row 4, so sector 46. A
  // position exactly on a far edge gives column or row 10, which becomes -1 here.
  return SectorByCoords(x, z);
}

int SectorManager::SectorByCoords(int x, int z) const {
  if (x < 0 || z < 0 || x >= SectorLineCount || z >= SectorLineCount) return -1;
  return x + z * SectorLineCount;
}

void SectorManager::GetSectorCoords(int sector, int& x, int& z) const {
  x = sector % SectorLineCount;
  z = sector / SectorLineCount;
}

// Inverse of GetSector up to the middle of the cell: sector 46 in a default grid at the origin
// gives x 150, z -50. The index is not checked.
Vector3 SectorManager::GetSectorCenter(int sector) const {
  int x = 0, z = 0;
  GetSectorCoords(sector, x, z);
  Vector3 s = StartPoint();
  return {s.x + (static_cast<float>(x) + 0.5f) * SectorSize, s.y, s.z + (static_cast<float>(z) + 0.5f) * SectorSize};
}

float SectorManager::DistanceInSectors(int a, int b) const {
  int ax = 0, az = 0, bx = 0, bz = 0;
  GetSectorCoords(a, ax, az);
  GetSectorCoords(b, bx, bz);
  float dx = static_cast<float>(ax - bx), dz = static_cast<float>(az - bz);
  return std::sqrt(dx * dx + dz * dz);
}

std::vector<int> SectorManager::GetAroundSectors(int centre) const {
  const int n = SectorLineCount;
  std::vector<int> out;
  if (centre < 0 || centre > n * n - 1) return out;
  int x = 0, z = 0;
  GetSectorCoords(centre, x, z);
  out.reserve(9);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dz = -1; dz <= 1; ++dz) {
      if (dx == 0 && dz == 0) continue;
      // Going through coordinates keeps a block at the border from wrapping into the next row.
      // Corner sector 0 of a 10-wide grid yields 10, 1, 11 and then 0.
      int s = SectorByCoords(x + dx, z + dz);
      if (s >= 0) out.push_back(s);
    }
  out.push_back(centre);
  return out;
}

std::vector<int> SectorManager::GetAllActiveSectors() const {
  std::vector<int> out;
  GetAllActiveSectorsNonAlloc(out);
  return out;
}

// A filled active set normally contains the viewer's sector already, so callers must expect it
// twice.
void SectorManager::GetAllActiveSectorsNonAlloc(std::vector<int>& list) const {
  list.insert(list.end(), activeSectors.begin(), activeSectors.end());
  list.push_back(viewerSector);
}

bool SectorManager::IsInActiveSector(Vector3 position) const {
  int s = GetSector(position);
  return s == viewerSector || Contains(activeSectors, s);
}

// Listeners cannot be removed, so whatever a callback captures must outlive the manager or be
// checked inside it.
void SectorManager::AddOnActivateListener(SectorStatusChange callback) {
  activateSectors.push_back(std::move(callback));
}

void SectorManager::AddOnDeactivateListener(SectorStatusChange callback) {
  deactivateSectors.push_back(std::move(callback));
}

engine::Transform* SectorManager::Viewer(bool warn) {
  if (!dynamicWorldCenter) {
    if (engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera")) dynamicWorldCenter = cam->transform();
  }
  if (!dynamicWorldCenter && warn && !viewerMissingLogged_) {
    engine::Log::Warning("SectorManager: no main camera to follow", this);
    viewerMissingLogged_ = true;
  }
  return dynamicWorldCenter.get();
}

// Does not search for the camera; gives the origin until a viewer is set or found.
Vector3 SectorManager::DynamicWorldCenter() const {
  engine::Transform* v = dynamicWorldCenter.get();
  return v ? v->position() : Vector3::zero();
}

void SectorManager::Awake() {
  // A second manager stops here and gets no timer, so its FixedUpdate does nothing.
  if (instance_) return;
  instance_ = this;
  sectorUpdateProc = std::make_unique<SlowUpdateProc>([this] { SectorStatusUpdate(); }, 1.0f);
  // The camera may wake later in the scene; the first update looks again.
  engine::Transform* viewer = Viewer(false);
  if (viewer) {
    dynamicWorldCenterOld = viewer->position();
    haveOldCenter_ = true;
    viewerSector = GetSector(viewer->position());
  }
  // Listeners are not told of this initial set. Without a viewer it is empty, which makes the
  // first update that finds one activate its whole block.
  activeSectors = GetAroundSectors(viewerSector);
  if (IsDebug) {
    AddOnActivateListener([this](const std::vector<int>& s) { debugActiveSectors = s; });
    AddOnDeactivateListener([this](const std::vector<int>& s) { debugDeactiveSectors = s; });
  }
}

void SectorManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void SectorManager::FixedUpdate() {
  if (sectorUpdateProc) sectorUpdateProc->ProceedOnFixedUpdate();
}

void SectorManager::SectorStatusUpdate() {
  engine::Transform* viewer = Viewer(true);
  if (!viewer) return;
  Vector3 now = viewer->position();
  // Without an earlier position the first update would take the whole way from the origin for
  // movement.
  if (!haveOldCenter_) {
    dynamicWorldCenterOld = now;
    haveOldCenter_ = true;
  }

  float elapsed = sectorUpdateProc ? sectorUpdateProc->DeltaTime() : 0.0f;
  Vector3 velocity;
  if (elapsed > 0.0f)
    velocity = Vector3((dynamicWorldCenterOld.x - now.x) / elapsed, 0.0f, (dynamicWorldCenterOld.z - now.z) / elapsed);
  // Tiny movements count as standing still.
  if (velocity.magnitude() < VelocityEpsilon) velocity = Vector3::zero();
  dynamicCenterVelocity = velocity;
  // Faster movement shortens the interval: with the defaults, speed 20 gives 2 / (20 * 0.2 + 1) =
  // 0.4, and standing still gives 2.
  if (sectorUpdateProc)
    sectorUpdateProc->UpdateTime(SectorUpdateTime / (velocity.magnitude() * SectorUpdateTimeSpeedFactor + 1.0f));

  int centre = GetSector(now);
  // A change of speed alone does not alter the set; the viewer must enter another sector or the
  // set must be empty. Outside the grid the centre is -1 and the next set is empty.
  if (activeSectors.empty() || centre != viewerSector) {
    std::vector<int> next = GetAroundSectors(centre);
    if (velocity.magnitude() > ExtraSectorsAtVelocity) {
      float m = velocity.magnitude();
      Vector3 dir = m > 0.00001f ? Vector3(velocity.x / m, velocity.y / m, velocity.z / m) : Vector3::zero();
      // The stored velocity points against the movement.
      int dx = dir.x > 0.3f ? -1 : (dir.x < -0.3f ? 1 : 0);
      int dz = dir.z > 0.3f ? -1 : (dir.z < -0.3f ? 1 : 0);
      int cx = 0, cz = 0;
      GetSectorCoords(centre, cx, cz);
      int ahead = centre < 0 ? -1 : SectorByCoords(cx + dx, cz + dz);
      // Adds the block around the sector ahead. Moving along +x from sector 46, ahead is 47 and
      // the new sectors are 38, 48 and 58, making 12.
      if (ahead >= 0)
        for (int s : GetAroundSectors(ahead))
          if (!Contains(next, s)) next.push_back(s);
    }
    std::vector<int> toActivate = Minus(next, activeSectors);
    std::vector<int> toDeactivate = Minus(activeSectors, next);
    // With a refresh pending, activation is skipped because the whole set is deactivated below.
    if (!refreshSectors) {
      // The list is copied because a callback may add a listener, which could reallocate the
      // vector during the loop. Callbacks still see the old active set and may receive an empty
      // list.
      auto listeners = activateSectors;
      for (auto& l : listeners) l(toActivate);
    }
    {
      auto listeners = deactivateSectors;
      for (auto& l : listeners) l(toDeactivate);
    }
    activeSectors = std::move(next);
    viewerSector = centre;
  }

  if (refreshSectors) {
    refreshSectors = false;
    std::vector<int> all = activeSectors;
    auto listeners = deactivateSectors;
    for (auto& l : listeners) l(all);
    // The empty set makes the next update activate the block again even if the viewer has not
    // changed sector.
    activeSectors.clear();
  }
  dynamicWorldCenterOld = now;
}

// The viewer is not a registered field; it is set from code or found by tag.
void SectorManager::Bind() {
  engine::RegisterType<SectorManager>("SectorManager")
      .Field("SectorUpdateTime", &SectorManager::SectorUpdateTime)
      .Field("SectorUpdateTimeSpeedFactor", &SectorManager::SectorUpdateTimeSpeedFactor)
      .Field("SectorSize", &SectorManager::SectorSize)
      .Field("SectorLineCount", &SectorManager::SectorLineCount)
      .Field("IsDebug", &SectorManager::IsDebug);
}
