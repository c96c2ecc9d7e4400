#pragma once
// The game scene's owner of live traffic and pedestrians in the active sectors. So far: the
// instance, the live limits the quality settings write, the robot spawn timer and the pedestrian
// road map with its route helpers.
#include <unordered_map>
#include <vector>

#include "contracts/i_traffic_manager.h"
#include "contracts/road_map.h"
#include "core/scene_singleton.h"
#include "engine/scene/world.h"

namespace Game::Traffic {

class TrafficManager : public core::SceneSingleton<TrafficManager>, public contracts::ITrafficManager {
 public:
  static void Bind();
  // Live limits of traffic vehicles and pedestrians.
  int MaxCountVehicles = 5;
  int MaxCountPedestrians = 5;

  // The registered manager; throws "TrafficManager is not initialized" when there is none (Find()
  // gives it or null).
  static TrafficManager& Instance() { return Require("TrafficManager"); }

  // Restarts the spawn timer of robot vehicles: now becomes the last spawn time.
  void ResetTransformersSpawnTime() override;
  float LastTransformersSpawnTime() const { return lastTransformersSpawnTime_; }

  // The pedestrian road map.
  engine::Handle<RoadMap> m_RoadMapPedestrian;

  // The nearest sidewalk point of the position's sector (of the whole map without a sector
  // grid); none when that sector has no point.
  static const RoadMapPoint* FindClosestPedestrianPoint(engine::Vector3 position);
  // The point of a random link of point; none when it has no link.
  static const RoadMapPoint* BestDestinationPoint(const RoadMap& map, const RoadMapPoint* point);
  // Moves on by one link: a random link of to (the next one when it leads back to from); the lane
  // is kept where it can be, else drawn again.
  static void GetNextRoute(const RoadMap& map, const RoadMapPoint*& from, const RoadMapPoint*& to, int& line);
  // The walking segment of lane line between two points, beside the road axis.
  static void CalcTargetSidewalkPoint(const RoadMap& map, const RoadMapPoint* from, const RoadMapPoint* to, int line,
                                      engine::Vector3& startLine, engine::Vector3& endLine);

  int GetMaxCountPedestrians() const override { return MaxCountPedestrians; }
  RoadMap* PedestrianRoadMap() const override { return m_RoadMapPedestrian.get(); }
  const RoadMapPoint* ClosestPedestrianPoint(engine::Vector3 position) override {
    return FindClosestPedestrianPoint(position);
  }

  // Registers the manager and connects it as the traffic contract.
  void Awake() override;
  void OnDestroy() override;

 private:
  float lastTransformersSpawnTime_ = 0.0f;
  // Sidewalk point indices by sector, built on first use.
  std::unordered_map<int, std::vector<int>> pointsBySector_;
  bool sectorsBuilt_ = false;
  const RoadMap* sectorsOf_ = nullptr;
};

}  // namespace Game::Traffic
