/*
 * Registers the surface sensor's four settings on top of its water sensor base, leaving the ray
 * hits and the ground height as run-time state.
 */
#include "character/surface_sensor.h"

#include "engine/serialization/type_registry.h"

void SurfaceSensor::Bind() {
  engine::RegisterType<SurfaceSensor>("SurfaceSensor")
      .Base<WaterSensor>()
      .Field("PSS_DebugLog", &SurfaceSensor::PSS_DebugLog)
      .Field("SurfaceLayerMask", &SurfaceSensor::SurfaceLayerMask)
      .Field("TransformPositionOffset", &SurfaceSensor::TransformPositionOffset)
      .Field("CheckingRayLenght", &SurfaceSensor::CheckingRayLenght);
}
