#pragma once
// Primitive objects: a named object with a mesh filter holding the shared primitive mesh, a mesh
// renderer with the default material and the matching collider (box, sphere, capsule; a mesh
// collider for the plane and the quad).
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"

namespace engine {

class Material;

GameObject* CreatePrimitive(PrimitiveType type);
// The material new primitives draw with (shader "Standard"); one per world.
Material* DefaultMaterial();

}  // namespace engine
