/*
 * Holds three independent flags, all false by default; SetTypePack overwrites all three at once,
 * so no flag from an earlier state survives.
 */
#pragma once
// What lies below a sensor.
struct SurfaceStatePack {
  bool AboveGround = false;
  bool AboveWater = false;
  bool InWater = false;

  SurfaceStatePack() = default;
  SurfaceStatePack(bool aboveGround, bool aboveWater, bool inWater) { SetTypePack(aboveGround, aboveWater, inWater); }
  void SetTypePack(bool aboveGround, bool aboveWater, bool inWater) {
    AboveGround = aboveGround;
    AboveWater = aboveWater;
    InWater = inWater;
  }
};
