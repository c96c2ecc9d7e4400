#pragma once
// The traffic manager (Game::Traffic::TrafficManager), as other subsystems see it.
#include "contracts/road_map.h"
#include "core/seam.h"
#include "engine/math/vector3.h"

namespace contracts {

class ITrafficManager {
 public:
  class Unconnected;
  virtual ~ITrafficManager() = default;
  // The live limit of pedestrians.
  virtual int GetMaxCountPedestrians() const = 0;
  // The pedestrian road map, or none.
  virtual Game::Traffic::RoadMap* PedestrianRoadMap() const = 0;
  // Restarts the spawn timer of robot vehicles.
  virtual void ResetTransformersSpawnTime() = 0;
  // The nearest sidewalk point of the position's sector (of the whole map without a sector
  // grid); none when that sector has no point.
  virtual const Game::Traffic::RoadMapPoint* ClosestPedestrianPoint(engine::Vector3 position) = 0;
};

class ITrafficManager::Unconnected final : public ITrafficManager {
 public:
  int GetMaxCountPedestrians() const override { return Skip(), 0; }
  void ResetTransformersSpawnTime() override { Skip(); }
  Game::Traffic::RoadMap* PedestrianRoadMap() const override { return Skip(), nullptr; }
  const Game::Traffic::RoadMapPoint* ClosestPedestrianPoint(engine::Vector3) override { return Skip(), nullptr; }

 private:
  void Skip() const { core::seam_detail::NotConnected(logged_, "TrafficManager", core::seam_detail::Level::Info); }
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
