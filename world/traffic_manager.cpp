#include "world/traffic_manager.h"

#include <algorithm>
#include <stdexcept>

#include "core/sector_manager.h"
#include "engine/math/random.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

namespace Game::Traffic {

TrafficManager& TrafficManager::Instance() {
  TrafficManager* t = instance_.get();
  if (!t) throw std::runtime_error("TrafficManager is not initialized");
  return *t;
}

void TrafficManager::ResetTransformersSpawnTime() { lastTransformersSpawnTime_ = engine::Time::time(); }

const RoadMapPoint* TrafficManager::FindClosestPedestrianPoint(engine::Vector3 position) {
  TrafficManager* t = instance_.get();
  const RoadMap* map = t ? t->m_RoadMapPedestrian.get() : nullptr;
  if (!map || map->m_Details.empty()) return nullptr;
  SectorManager* sectors = SectorManager::instance();
  const RoadMapPoint* best = nullptr;
  float bestD = 0;
  auto consider = [&](const RoadMapPoint& p) {
    float d = (p.Point - position).sqrMagnitude();
    if (!best || d < bestD) {
      best = &p;
      bestD = d;
    }
  };
  if (!sectors) {
    for (const RoadMapPoint& p : map->m_Details) consider(p);
    return best;
  }
  if (!t->sectorsBuilt_ || t->sectorsOf_ != map) {
    t->pointsBySector_.clear();
    for (size_t i = 0; i < map->m_Details.size(); ++i)
      t->pointsBySector_[sectors->GetSector(map->m_Details[i].Point)].push_back(static_cast<int>(i));
    t->sectorsBuilt_ = true;
    t->sectorsOf_ = map;
  }
  auto it = t->pointsBySector_.find(sectors->GetSector(position));
  if (it == t->pointsBySector_.end()) return nullptr;
  for (int i : it->second) consider(map->m_Details[static_cast<size_t>(i)]);
  return best;
}

const RoadMapPoint* TrafficManager::BestDestinationPoint(const RoadMap& map, const RoadMapPoint* point) {
  if (!point || point->links.empty()) return nullptr;
  return map.Linked(point->links[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(point->links.size())))]);
}

void TrafficManager::GetNextRoute(const RoadMap& map, const RoadMapPoint*& from, const RoadMapPoint*& to, int& line) {
  if (!to || to->links.empty()) return;
  int n = static_cast<int>(to->links.size());
  int k = engine::Random::Range(0, n);
  const RoadMapPoint* next = map.Linked(to->links[static_cast<size_t>(k)]);
  if (next == from && n > 1) next = map.Linked(to->links[static_cast<size_t>((k + 1) % n)]);
  if (!next) return;
  from = to;
  to = next;
  if (from->LineCount < to->LineCount || from->links.size() != 2)
    line = engine::Random::Range(1, to->LineCount + 1);
  else
    line = std::min(line, to->LineCount);
}

void TrafficManager::CalcTargetSidewalkPoint(const RoadMap& map, const RoadMapPoint* from, const RoadMapPoint* to,
                                             int line, engine::Vector3& startLine, engine::Vector3& endLine) {
  if (!from || !to) return;
  engine::Vector3 axis = to->Point - from->Point;
  axis.y = 0;
  engine::Vector3 normal = axis.sqrMagnitude() > 1e-8f ? engine::Vector3::Cross(engine::Vector3::up(), axis).normalized()
                                                       : engine::Vector3::zero();
  float offset = map.SpacerWidth + (static_cast<float>(line) - 0.5f) * map.SideWalkLineSize;
  startLine = from->Point + normal * offset;
  endLine = to->Point + normal * offset;
}

void TrafficManager::Awake() {
  if (!instance_) instance_ = this;
}

void TrafficManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

}  // namespace Game::Traffic

void Game::Traffic::TrafficManager::Bind() {
  engine::RegisterType<Game::Traffic::TrafficManager>("Game.Traffic.TrafficManager")
      .Field("MaxCountVehicles", &Game::Traffic::TrafficManager::MaxCountVehicles)
      .Field("MaxCountPedestrians", &Game::Traffic::TrafficManager::MaxCountPedestrians)
      .Field("m_RoadMapPedestrian", &Game::Traffic::TrafficManager::m_RoadMapPedestrian);
}

void Game::Traffic::RoadMapLink::Bind() {
  engine::RegisterType<RoadMapLink>("Game.Traffic.RoadMapLink").Field("Index", &RoadMapLink::Index);
}

void Game::Traffic::RoadMapPoint::Bind() {
  engine::RegisterType<RoadMapPoint>("Game.Traffic.RoadMapPoint")
      .Field("Point", &RoadMapPoint::Point)
      .Field("links", &RoadMapPoint::links)
      .Field("LineCount", &RoadMapPoint::LineCount);
}

void Game::Traffic::RoadMap::Bind() {
  engine::RegisterType<RoadMap>("Game.Traffic.RoadMap")
      .Field("m_Details", static_cast<std::vector<RoadMapPoint> RoadMap::*>(&RoadMap::m_Details))
      .Field("SideWalkLineSize", &RoadMap::SideWalkLineSize)
      .Field("SpacerWidth", &RoadMap::SpacerWidth);
}
