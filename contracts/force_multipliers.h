#pragma once
// Push factors by target kind, shared by the super kick, the rope drag and explosions.
#include "engine/serialization/type_registry.h"

class ForceMultipliers {
 public:
  float car = 2;
  float motorcycle = 1.5f;
  float human = 5;
  float ragdoll = 5;
  float PDO = 1.5f;
  float hevyVehicle = 0.3f;

  static void Bind() {
    engine::RegisterType<ForceMultipliers>("ForceMultipliers")
        .Field("car", &ForceMultipliers::car)
        .Field("motorcycle", &ForceMultipliers::motorcycle)
        .Field("human", &ForceMultipliers::human)
        .Field("ragdoll", &ForceMultipliers::ragdoll)
        .Field("PDO", &ForceMultipliers::PDO)
        .Field("hevyVehicle", &ForceMultipliers::hevyVehicle);
  }
};
