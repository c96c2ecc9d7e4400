/*
 * Connects the player's and other bodies' sensors to the rest of the game. A body's water sensor
 * refreshes its surface data on every physics step and, on a slower beat, turns the water height
 * into a cleared water flag or a drowning call on its entity. The player's trigger greets talking
 * objects as their colliders enter and reports colliders that stay to the interactions manager.
 * Detector volumes recognise the player by that same trigger component.
 */
#include <algorithm>

#include "character/player_interactions_manager.h"
#include "character/character_sensor.h"
#include "character/character_sensor_light.h"
#include "character/character_source.h"
#include "character/character_water_sensor.h"
#include "contracts/hit_entity.h"
#include "contracts/i_talking_object.h"
#include "character/player.h"
#include "character/player_detector.h"
#include "character/player_die_manager.h"
#include "character/player_surface_sensor.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::Vector3;

// ---- the player's surface sensor ----

void PlayerSurfaceSensor::Init() {
  CheckSurface();
  if (!player) player = GetComponentInParent<::Player>();
  if (!player) return;
  // Clear drops every handler already on the event, so a repeated Init leaves one subscription,
  // and any other listener has to subscribe after this point.
  if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
    deaths->PlayerResurrectEvent.Clear();
    deaths->PlayerResurrectEvent.Add(this, &PlayerSurfaceSensor::OnResurrect);
  }
}

void PlayerSurfaceSensor::OnResurrect(float) { CheckWaterTriggers(); }

void PlayerSurfaceSensor::FixedUpdate() {
  CheckSurface();
}

void PlayerSurfaceSensor::Bind() {
  engine::RegisterType<PlayerSurfaceSensor>("PlayerSurfaceSensor")
      .Base<SurfaceSensor>()
      .Field("player", &PlayerSurfaceSensor::player);
}

// ---- the water sensor of NPC bodies and ragdolls ----

CharacterWaterSensor::CharacterWaterSensor(const CharacterWaterSensor& o)
    : WaterSensor(o),
      CWS_DebugLog(o.CWS_DebugLog),
      WaterEffect(o.WaterEffect),
      DepthForDrowning(o.DepthForDrowning),
      DrowningDamageMult(o.DrowningDamageMult) {}

void CharacterWaterSensor::Awake() {
  WaterSensor::Awake();
  if (WaterEffect) WaterEffect->Stop();
  // The callback captures this, and the sensor owns the timer, so the callback goes away with the
  // sensor. The copy constructor leaves the timer out; a copy builds its own here.
  slowUpdateProc_ = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, slowUpdateTime);
}

void CharacterWaterSensor::Init(HitEntity* entity) {
  CheckSurface();
  currentHitEntity = entity;
}

void CharacterWaterSensor::FixedUpdate() {
  CheckSurface();
  if (slowUpdateProc_) slowUpdateProc_->ProceedOnFixedUpdate();
}

void CharacterWaterSensor::SlowUpdate() {
  // Until Init has supplied an entity, both the drowning check and the splash are skipped.
  HitEntity* entity = currentHitEntity.get();
  if (!entity) return;
  float height = entity->transform()->position().y;
  // With water at 10 and a depth of 1.6, an entity at height 9 reaches 10.6 and counts as out of
  // the water; at height 8 it reaches 9.6 and drowns, with 8.4 passed as the limit.
  if (height + DepthForDrowning > waterHeight)
    entity->IsInWater = false;
  else
    entity->Drowning(waterHeight - DepthForDrowning, 1);
  if (!WaterEffect) return;
  // The splash has its own, shallower threshold: at height 9 in water at 10 it plays although the
  // entity is not drowning yet.
  if (height + 0.2f <= waterHeight) {
    Vector3 own = transform()->position();
    // Follows the sensor sideways but stays at the surface height, however deep the body sinks.
    WaterEffect->transform()->set_position({own.x, waterHeight, own.z});
    if (!WaterEffect->isPlaying()) WaterEffect->Play();
  } else if (WaterEffect->isPlaying()) {
    WaterEffect->Stop();
  }
}

void CharacterWaterSensor::Bind() {
  engine::RegisterType<CharacterWaterSensor>("CharacterWaterSensor")
      .Base<WaterSensor>()
      .Field("CWS_DebugLog", &CharacterWaterSensor::CWS_DebugLog)
      .Field("WaterEffect", &CharacterWaterSensor::WaterEffect)
      .Field("DepthForDrowning", &CharacterWaterSensor::DepthForDrowning)
      .Field("DrowningDamageMult", &CharacterWaterSensor::DrowningDamageMult);
}

// ---- the player's trigger ----

void CharacterSensor::Awake() {
  if (!player) player = GetComponentInParent<::Player>();
}

// The talking object may sit on any parent of the collider. Returns true only if a greeting was
// actually requested.
bool CharacterSensor::Greet(engine::Collider& other) {
  auto* voice = other.GetComponentInParent<contracts::ITalkingObject>();
  if (!voice || !voice->IsGreetingAvaible()) return false;
  voice->TalkPhraseOfType(npc_types::PhraseType::Greeting);
  return true;
}

void CharacterSensor::ProceedOnEnter(engine::Collider& other) { Greet(other); }

void CharacterSensor::ProceedOnStay(engine::Collider& other) {
  // Repeats the lookup in case Awake found no player above this object.
  if (!player) player = GetComponentInParent<::Player>();
  bool walkingToCar = player && player->MoveToCar;
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Find()) pim->VehicleInSensor(other, walkingToCar);
}

void CharacterSensor::Bind() {
  engine::RegisterType<CharacterSensor>("CharacterSensor").Field("player", &CharacterSensor::player);
}
void CharacterSensorLight::Bind() {
  engine::RegisterType<CharacterSensorLight>("CharacterSensorLight").Base<CharacterSensor>();
}
void CharacterSource::Bind() { engine::RegisterType<CharacterSource>("CharacterSource"); }

// ---- trigger volumes that react to the player ----

bool PlayerDetector::IsPlayer(engine::Collider& other) { return other.GetComponent<CharacterSensor>() != nullptr; }

// The sensor must be on the same object as the collider; one on a parent does not count.
void PlayerDetector::OnTriggerEnter(engine::Collider& other) {
  if (IsPlayer(other)) onCharacterEnter.Invoke();
}

void PlayerDetector::Bind() { engine::RegisterType<PlayerDetector>("PlayerDetector"); }
