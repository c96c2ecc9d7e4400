/*
 * A single call registers the body, sensor, stat and player management types with the engine's
 * type registry, so the work lies in the template argument list.
 */
#include "character/animation_controller.h"
#include "contracts/character_stat_display.h"
#include "character/human.h"
#include "character/player_die_manager.h"
#include "character/player_action_controller.h"
#include "character/player_interactions_manager.h"
#include "character/install.h"
#include "character/surface_sensor.h"
#include "character/character_sensor.h"
#include "character/character_sensor_light.h"
#include "character/character_source.h"
#include "character/character_water_sensor.h"
#include "contracts/force_multipliers.h"
#include "character/player_detector.h"
#include "character/player_surface_sensor.h"
#include "character/transformer.h"
#include "engine/serialization/type_registry.h"

void character::RegisterBodyTypes() {
  // Nested types stand before the class that encloses them, as DefencePrimitive does before
  // Defence and UILinks before PlayerDieManager. A class added here needs its full definition, so
  // its header has to be reachable from the includes above.
  engine::RegisterTypes<
      Defence::DefencePrimitive,
      Defence,
      CharacterStat,
      CharacterStatDisplay,
      HitEntity,
      Human,
      WaterSensor,
      SurfaceSensor,
      PlayerSurfaceSensor,
      CharacterWaterSensor,
      CharacterSensor,
      CharacterSensorLight,
      CharacterSource,
      PlayerDetector,
      ForceMultipliers,
      Transformer,
      PlayerInteractionsManager,
      BasePlayerAction,
      PlayerActionTrigger,
      PlayerActionController,
      PlayerDieManager::UILinks,
      PlayerDieManager::RagdolChanger,
      PlayerDieManager>();
}
