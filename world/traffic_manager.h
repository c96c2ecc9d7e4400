#pragma once
// The game scene's owner of live traffic and pedestrians in the active sectors. So far: the
// instance, the live limits the quality settings write and the robot spawn timer.
#include "engine/scene/world.h"

namespace Game::Traffic {

class TrafficManager : public engine::Behaviour {
 public:
  static void Bind();
  // Live limits of traffic vehicles and pedestrians.
  int MaxCountVehicles = 5;
  int MaxCountPedestrians = 5;

  // The registered manager; throws "TrafficManager is not initialized" when there is none.
  static TrafficManager& Instance();

  // Restarts the spawn timer of robot vehicles: now becomes the last spawn time.
  void ResetTransformersSpawnTime();
  float LastTransformersSpawnTime() const { return lastTransformersSpawnTime_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  float lastTransformersSpawnTime_ = 0.0f;
  static inline engine::Handle<TrafficManager> instance_;
};

}  // namespace Game::Traffic
