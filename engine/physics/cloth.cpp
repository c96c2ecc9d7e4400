/*
 * Registers the public settings of Cloth with the type registry as plain fields, with no setter in
 * between.
 */
#include "engine/physics/cloth.h"

#include "engine/serialization/type_registry.h"

void engine::Cloth::Bind() {
  RegisterType<Cloth>("Cloth")
      .Field("stretchingStiffness", &Cloth::stretchingStiffness)
      .Field("bendingStiffness", &Cloth::bendingStiffness)
      .Field("damping", &Cloth::damping)
      .Field("useGravity", &Cloth::useGravity);
}
