/*
 * Extends the water sensor with a ground test: settings for the ray, buffers for its hits, and a
 * ground height and state pack that callers read through the accessors.
 */
#pragma once
// A water sensor that also looks straight down for ground and water surfaces.
#include <array>
#include <vector>

#include "character/water_sensor.h"
#include "engine/physics/physics_types.h"

class SurfaceSensor : public WaterSensor {
 public:
  static void Bind();
  bool PSS_DebugLog = false;
  int SurfaceLayerMask = -1;
  engine::Vector3 TransformPositionOffset;
  float CheckingRayLenght = 3;
  std::vector<engine::RaycastHit> surfaceRaycastHits;
  std::array<engine::RaycastHit, 10> currentHits{};
  // Starts at the default height, so readers get a defined value before the first check.
  float groundHeight = defaultSurfaceHeight;

  bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
  void AboveGround(bool on) { currSurfaceStatePack.AboveGround = on; }
  float CurrGroundSurfaceHeight() const { return groundHeight; }
  const SurfaceStatePack& CurrSurfaceStatePack() const { return currSurfaceStatePack; }

  void Awake() override;
  void CheckSurface() override;
};
