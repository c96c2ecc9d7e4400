#pragma once
// Triangle meshes: vertices, triangles, normals, texture coordinates and bounds. Index lists
// that would refer to missing vertices are refused with a logged error and the mesh is left as
// it was.
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/scene/object.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh : public Object {
 public:
  Mesh() = default;
  Mesh(const Mesh& o) = default;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void set_vertices(std::vector<Vector3> v);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Three vertex indices per triangle; setting them recalculates the bounds.
  const std::vector<int>& triangles() const { return triangles_; }
  void set_triangles(std::vector<int> t);
  // One per vertex (or none).
  const std::vector<Vector3>& normals() const { return normals_; }
  void set_normals(std::vector<Vector3> n);
  const std::vector<Vector2>& uv() const { return uv_; }
  void set_uv(std::vector<Vector2> uv);

  const Bounds& bounds() const { return bounds_; }
  void set_bounds(const Bounds& b) {
    bounds_ = b;
    detail::StructureChanged();
  }
  void RecalculateBounds();
  // Smooth normals: the area-weighted face normals around each vertex.
  void RecalculateNormals();
  void Clear();

  // Shared built-in meshes: a unit cube, a sphere of diameter 1, a capsule and a cylinder 2 high
  // and 1 wide, a 10 x 10 plane facing up, a 1 x 1 quad facing -z.
  static Mesh* Primitive(PrimitiveType type);

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  Bounds bounds_;
};

}  // namespace engine
