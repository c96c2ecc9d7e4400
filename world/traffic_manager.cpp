/*
 * Finds pedestrian points on the road map for the scene's traffic manager and forwards route
 * questions to the map itself. The closest-point search uses an index of points by sector, built
 * on the first search that has a sector manager and kept for later ones. Awake makes the instance
 * reachable through the singleton and the contract, and OnDestroy undoes both.
 */
#include "world/traffic_manager.h"

#include "core/sector_manager.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

namespace Game::Traffic {

void TrafficManager::ResetTransformersSpawnTime() { lastTransformersSpawnTime_ = engine::Time::time(); }

const RoadMapPoint* TrafficManager::FindClosestPedestrianPoint(engine::Vector3 position) {
  TrafficManager* t = Find();
  const RoadMap* map = t ? t->m_RoadMapPedestrian.get() : nullptr;
  if (!map || map->m_Details.empty()) return nullptr;
  SectorManager* sectors = SectorManager::instance();
  const RoadMapPoint* best = nullptr;
  float bestD = 0;
  auto consider = [&](const RoadMapPoint& p) {
    // Squared distances order the same way as real ones (3 and 4 compare as 9 and 16), which saves
    // the root. On a tie the earlier point stays.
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
  // The index holds positions in one map's m_Details, so a different map needs a rebuild; the old
  // numbers would pick wrong points or run past its end.
  if (!t->sectorsBuilt_ || t->sectorsOf_ != map) {
    t->pointsBySector_.clear();
    for (size_t i = 0; i < map->m_Details.size(); ++i)
      t->pointsBySector_[sectors->GetSector(map->m_Details[i].Point)].push_back(static_cast<int>(i));
    t->sectorsBuilt_ = true;
    t->sectorsOf_ = map;
  }
  auto it = t->pointsBySector_.find(sectors->GetSector(position));
  // Neighbouring sectors are not searched: a point 2 units away across a border loses to one 30
  // units away in the same sector.
  if (it == t->pointsBySector_.end()) return nullptr;
  for (int i : it->second) consider(map->m_Details[static_cast<size_t>(i)]);
  return best;
}

const RoadMapPoint* TrafficManager::BestDestinationPoint(const RoadMap& map, const RoadMapPoint* point) {
  return map.BestDestinationPoint(point);
}

void TrafficManager::GetNextRoute(const RoadMap& map, const RoadMapPoint*& from, const RoadMapPoint*& to, int& line) {
  map.GetNextRoute(from, to, line);
}

void TrafficManager::CalcTargetSidewalkPoint(const RoadMap& map, const RoadMapPoint* from, const RoadMapPoint* to,
                                             int line, engine::Vector3& startLine, engine::Vector3& endLine) {
  map.CalcTargetSidewalkPoint(from, to, line, startLine, endLine);
}

void TrafficManager::Awake() {
  // Registration comes first because ClosestPedestrianPoint, called through the contract, reaches
  // the manager by Find().
  SceneSingleton::Awake();
  core::Seam<contracts::ITrafficManager>::Connect(this);
}

void TrafficManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::ITrafficManager>::Disconnect(this);
}

}  // namespace Game::Traffic

void Game::Traffic::TrafficManager::Bind() {
  engine::RegisterType<Game::Traffic::TrafficManager>("Game.Traffic.TrafficManager")
      .Field("MaxCountVehicles", &Game::Traffic::TrafficManager::MaxCountVehicles)
      .Field("MaxCountPedestrians", &Game::Traffic::TrafficManager::MaxCountPedestrians)
      .Field("m_RoadMapPedestrian", &Game::Traffic::TrafficManager::m_RoadMapPedestrian);
}
