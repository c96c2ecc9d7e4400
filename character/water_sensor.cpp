/*
 * Tracks whether a body is in water and how high the water and ground near it are. Trigger events
 * keep the count and the water height; CheckSurface combines that count with a downward ray to set
 * the state flags. Awake has to run first, as it settles the water layer that both paths compare
 * against.
 */
#include "character/water_sensor.h"

#include <algorithm>
#include <span>

#include "character/surface_sensor.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

void WaterSensor::Awake() {
  // Here -1 means not set; a layer number given beforehand is kept.
  if (WaterLayerNumber == -1) WaterLayerNumber = engine::LayerMask::NameToLayer("Water");
  waterHeight = defaultSurfaceHeight;
  if (!sensorCollider) sensorCollider = GetComponent<engine::Collider>();
}

void WaterSensor::Reset() {
  lastEnteredTrigger = nullptr;
  waterTriggersCount = 0;
  waterHeight = defaultSurfaceHeight;
  currSurfaceStatePack.SetTypePack(false, false, false);
}

void WaterSensor::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->layer() != WaterLayerNumber || lastEnteredTrigger.get() == &other) return;
  // The surface is taken at the height of the trigger's transform, not at the top of its collider.
  waterHeight = other.transform()->position().y;
  ++waterTriggersCount;
  lastEnteredTrigger = &other;
  if (DebugLog)
    engine::Log::Info("Вошел в триггер: " + std::to_string(waterTriggersCount) + " " + other.gameObject()->name());
}

void WaterSensor::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject()->layer() != WaterLayerNumber) return;
  if (lastEnteredTrigger.get() == &other) lastEnteredTrigger = nullptr;
  // Leaving one of two overlapping triggers gives 1, still in water. The floor of 0 absorbs an
  // exit that arrives after Reset.
  waterTriggersCount = std::max(0, waterTriggersCount - 1);
  if (DebugLog && GameManager::ShowDebugs)
    engine::Log::Info("Вышел из триггера: " + std::to_string(waterTriggersCount));
}

void WaterSensor::OnEnable() {
  if (DebugLog && GameManager::ShowDebugs) engine::Log::Info("Сенсор воды проснулся.");
}

void SurfaceSensor::Awake() {
  WaterSensor::Awake();
  groundHeight = waterHeight;
}

void SurfaceSensor::CheckSurface() {
  currSurfaceStatePack.InWater = waterTriggersCount > 0;
  engine::Vector3 origin = transform()->position() + TransformPositionOffset;
  int n = engine::Physics::RaycastNonAlloc(origin, engine::Vector3::down(), std::span<engine::RaycastHit>(currentHits),
                                           CheckingRayLenght, SurfaceLayerMask);
  // Only the first n entries belong to this cast; the rest of the reused buffer may be older hits.
  surfaceRaycastHits.assign(currentHits.begin(), currentHits.begin() + n);
  currSurfaceStatePack.AboveGround = false;
  currSurfaceStatePack.AboveWater = false;
  bool waterSeen = false, groundSeen = false;
  for (const auto& hit : surfaceRaycastHits) {
    if (hit.collider->gameObject()->layer() == WaterLayerNumber) {
      currSurfaceStatePack.AboveWater = true;
      if (!InWater()) {
        // The first water hit replaces the previous check's height even if lower, and later ones
        // only raise it: hits at 1.5 and 3 give 3. In water, the trigger's height stands.
        if (!waterSeen || hit.point.y > waterHeight) waterHeight = hit.point.y;
        waterSeen = true;
      }
    } else {
      currSurfaceStatePack.AboveGround = true;
      if (!groundSeen || hit.point.y > groundHeight) groundHeight = hit.point.y;
      groundSeen = true;
    }
  }
  // Being in water rules out being above it, even if the ray hit a water surface.
  if (InWater()) currSurfaceStatePack.AboveWater = false;
}

void WaterSensor::Bind() {
  engine::RegisterType<WaterSensor>("WaterSensor").Field("DebugLog", &WaterSensor::DebugLog);
}
