#include "world/traffic_manager.h"

#include <stdexcept>

#include "engine/scene/time.h"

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
