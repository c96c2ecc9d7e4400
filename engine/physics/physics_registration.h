#pragma once

namespace engine {

// Registers the physics components and records (materials, springs, limits, friction curves,
// collision meshes) with the type registry so that documents can hold them.
void RegisterPhysicsTypes();

}  // namespace engine
