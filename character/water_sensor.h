#pragma once
// Counts the water trigger volumes a body is inside and keeps the height of the last one entered.
#include "character/surface_state_pack.h"
#include "contracts/i_water_sensor.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

class WaterSensor : public engine::Behaviour, public contracts::IWaterSensor {
 public:
  static void Bind();
  static constexpr float defaultSurfaceHeight = -1000;
  // The number of the layer named "Water"; -1 until a sensor wakes.
  static inline int WaterLayerNumber = -1;

  bool DebugLog = false;
  engine::Handle<engine::Collider> sensorCollider;
  float waterHeight = defaultSurfaceHeight;
  SurfaceStatePack currSurfaceStatePack;
  int waterTriggersCount = 0;
  engine::Handle<engine::Collider> lastEnteredTrigger;
  bool gameIsStarted = false;

  bool InWater() const override { return currSurfaceStatePack.InWater; }
  bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
  float CurrWaterSurfaceHeight() const override { return waterHeight; }

  void Awake() override;
  void Start() override { gameIsStarted = true; }
  void OnEnable() override;
  void Init() override { CheckSurface(); }
  virtual void Reset();
  void FixedUpdate() override { CheckSurface(); }
  virtual void CheckSurface() { currSurfaceStatePack.InWater = waterTriggersCount > 0; }
  void CheckWaterTriggers() {}

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
