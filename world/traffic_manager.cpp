#include "world/traffic_manager.h"

#include <stdexcept>

#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

namespace Game::Traffic {

TrafficManager& TrafficManager::Instance() {
  TrafficManager* t = instance_.get();
  if (!t) throw std::runtime_error("TrafficManager is not initialized");
  return *t;
}

void TrafficManager::ResetTransformersSpawnTime() { lastTransformersSpawnTime_ = engine::Time::time(); }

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
      .Field("MaxCountPedestrians", &Game::Traffic::TrafficManager::MaxCountPedestrians);
}
