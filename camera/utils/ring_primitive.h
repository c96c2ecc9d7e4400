#pragma once
// A flat elliptic ring mesh the camera modes show for debugging.
#include "engine/math/color.h"
#include "engine/render/mesh.h"
#include "engine/scene/world.h"

namespace Game::Character::Utils {

class RingPrimitive {
 public:
  // A new object "DebugRing" with the ring mesh and a "VertexLit" material tinted with the
  // colour, turned 180 degrees about its x axis.
  static engine::GameObject* Create(float radiusA, float radiusB, float thickness, int segments, engine::Color colour);
  // Rebuilds the object's ring mesh.
  static void Generate(engine::GameObject* object, float radiusA, float radiusB, float thickness, int segments);
  // Radii clamped to [0, 100], thickness to at least 0, segments to [3, 100]; an outer and an
  // inner vertex per segment, two triangles joining each segment to the next, the last one to
  // the first.
  static void GenerateGeometry(engine::Mesh& mesh, float radiusA, float radiusB, float thickness, int segments);
};

}  // namespace Game::Character::Utils
