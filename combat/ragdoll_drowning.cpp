/*
 * Registers RagdollDrowning with the type registry by name, listing no fields.
 */
#include "combat/ragdoll_drowning.h"

#include "engine/serialization/type_registry.h"

void RagdollDrowning::Bind() {
  engine::RegisterType<RagdollDrowning>("RagdollDrowning");
}
