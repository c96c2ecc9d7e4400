#pragma once
// A body's water sensor (WaterSensor), found on objects.

namespace contracts {

class IWaterSensor {
 public:
  virtual ~IWaterSensor() = default;
  // Reads the surface again.
  virtual void Init() = 0;
  virtual bool InWater() const = 0;
  virtual float CurrWaterSurfaceHeight() const = 0;
};

}  // namespace contracts
