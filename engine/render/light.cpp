/*
 * Registers the light's settings with the type registry, tying each string name to its member, so
 * renaming a string changes the registered name.
 */
#include "engine/render/light.h"
#include "engine/serialization/type_registry.h"

void engine::Light::Bind() {
  RegisterType<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("cullingMask", &Light::cullingMask);
}
