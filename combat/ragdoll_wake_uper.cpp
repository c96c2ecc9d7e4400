/*
 * Registers RagdollWakeUper with the type registry by name, listing no fields.
 */
#include "combat/ragdoll_wake_uper.h"

#include "engine/serialization/type_registry.h"

void RagdollWakeUper::Bind() {
  engine::RegisterType<RagdollWakeUper>("RagdollWakeUper");
}
