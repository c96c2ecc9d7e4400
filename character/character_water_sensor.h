#pragma once
// The water sensor of an NPC body or ragdoll: four times a second it tells its entity whether it
// is out of the water or drowning, and plays a splash where the body is under the surface.
#include <memory>

#include "character/water_sensor.h"
#include "core/slow_update_proc.h"
#include "engine/particles/particle_system.h"

class HitEntity;

class CharacterWaterSensor : public WaterSensor {
 public:
  static void Bind();
  static constexpr float slowUpdateTime = 0.25f;
  bool CWS_DebugLog = false;
  engine::Handle<engine::ParticleSystem> WaterEffect;
  float DepthForDrowning = 1.6f;
  float DrowningDamageMult = 1;
  engine::Handle<HitEntity> currentHitEntity;

  CharacterWaterSensor() = default;
  CharacterWaterSensor(const CharacterWaterSensor& o);

  void Init(HitEntity* entity);
  void Awake() override;
  void FixedUpdate() override;

 private:
  void SlowUpdate();
  std::unique_ptr<SlowUpdateProc> slowUpdateProc_;
};
