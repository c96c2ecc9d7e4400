/*
 * Keeps a mesh's arrays consistent as they are replaced, and builds the built-in shapes. Setters
 * validate before they store, so a refused array changes nothing. Vertices have to be set first,
 * because triangles, normals and texture coordinates are checked against their count. Built-in
 * shapes are assembled from quads or from a profile turned about y, pass through one build step
 * that follows this order, and are cached for later callers.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/base/log.h"

namespace engine {

void Mesh::set_vertices(std::vector<Vector3> v) {
  // Only the upper end needs testing, since set_triangles refuses negative indices.
  for (int i : triangles_)
    if (i >= static_cast<int>(v.size())) {
      Log::Error("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.", this);
      return;
    }
  vertices_ = std::move(v);
  // Per-vertex arrays of another length no longer match and are dropped. The bounds are not
  // refreshed here; call RecalculateBounds after moving vertices.
  if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
  if (!uv_.empty() && uv_.size() != vertices_.size()) uv_.clear();
}

void Mesh::set_triangles(std::vector<int> t) {
  if (t.size() % 3 != 0) {
    Log::Error("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", this);
    return;
  }
  for (int i : t)
    if (i < 0 || i >= static_cast<int>(vertices_.size())) {
      Log::Error("Failed setting triangles. Some indices are referencing out of bounds vertices.", this);
      return;
    }
  triangles_ = std::move(t);
  RecalculateBounds();
}

void Mesh::set_normals(std::vector<Vector3> n) {
  // An empty array is accepted and removes the normals.
  if (!n.empty() && n.size() != vertices_.size()) {
    Log::Error("Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", this);
    return;
  }
  normals_ = std::move(n);
}

void Mesh::set_uv(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) {
    Log::Error("Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", this);
    return;
  }
  uv_ = std::move(uv);
}

void Mesh::RecalculateBounds() {
  detail::StructureChanged();
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin from stretching the box.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (Vector3 v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more in
    // the sums.
    Vector3 f = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    n[a] += f;
    n[b] += f;
    n[c] += f;
  }
  for (Vector3& v : n) v = v.normalized();
  normals_ = std::move(n);
}

void Mesh::Clear() {
  detail::StructureChanged();
  vertices_.clear();
  triangles_.clear();
  normals_.clear();
  uv_.clear();
  bounds_ = Bounds();
}

namespace {

// Appends a quad a-b-c-d (clockwise seen from its front).
void Quad(std::vector<Vector3>& v, std::vector<int>& t, std::vector<Vector2>& uv, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  // Taken before the insert, so the indices refer to the four new vertices.
  int base = static_cast<int>(v.size());
  v.insert(v.end(), {a, b, c, d});
  uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // The two triangles share the diagonal a-c: base 4 gives 4-5-6 and 4-6-7.
  t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::unique_ptr<Mesh> Build(std::vector<Vector3> v, std::vector<int> t, std::vector<Vector2> uv, const char* name) {
  auto m = std::make_unique<Mesh>();
  m->set_name(name);
  // Vertices go first, or the next two setters would refuse their arrays; normals need both
  // vertices and triangles.
  m->set_vertices(std::move(v));
  m->set_uv(std::move(uv));
  m->set_triangles(std::move(t));
  m->RecalculateNormals();
  return m;
}

// A surface of revolution about y: rings of (radius, height) from bottom to top.
std::unique_ptr<Mesh> Lathe(const std::vector<std::pair<float, float>>& profile, int segments, const char* name) {
  std::vector<Vector3> v;
  std::vector<int> t;
  std::vector<Vector2> uv;
  // Each ring repeats its first position at the end so that u reaches 1 at the seam instead of
  // running back to 0; 24 segments give 25 vertices.
  for (size_t r = 0; r < profile.size(); ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Mathf::PI * s / segments;
      v.emplace_back(std::sin(a) * profile[r].first, profile[r].second, std::cos(a) * profile[r].first);
      uv.emplace_back(static_cast<float>(s) / segments, static_cast<float>(r) / (profile.size() - 1));
    }
  int row = segments + 1;
  for (size_t r = 0; r + 1 < profile.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      // b lies directly above a on the next ring. With 24 segments, r = 1 and s = 2 give a = 27
      // and b = 52, so the triangles are 27-53-52 and 27-28-53.
      int a = static_cast<int>(r) * row + s, b = a + row;
      t.insert(t.end(), {a, b + 1, b, a, a + 1, b + 1});
    }
  return Build(std::move(v), std::move(t), std::move(uv), name);
}

std::vector<std::pair<float, float>> Hemisphere(float radius, float centreY, bool top, int rings) {
  std::vector<std::pair<float, float>> p;
  for (int i = 0; i <= rings; ++i) {
    // The bottom half sweeps -90 to 0 degrees and the top half 0 to 90, so heights rise in the
    // order Lathe expects.
    float a = (top ? 0.0f : -0.5f * Mathf::PI) + 0.5f * Mathf::PI * i / rings;
    p.emplace_back(std::cos(a) * radius, centreY + std::sin(a) * radius);
  }
  return p;
}

std::unique_ptr<Mesh> MakePrimitive(PrimitiveType type) {
  std::vector<Vector3> v;
  std::vector<int> t;
  std::vector<Vector2> uv;
  switch (type) {
    case PrimitiveType::Cube: {
      const float h = 0.5f;
      // Bit 0 of the index selects +x, bit 1 +y and bit 2 +z: p[5] is (h, -h, h).
      Vector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {-h, h, -h}, {h, h, -h}, {-h, -h, h}, {h, -h, h}, {-h, h, h}, {h, h, h}};
      // Each face gets its own four corners, 24 in all, so RecalculateNormals does not blend
      // normals across edges.
      Quad(v, t, uv, p[0], p[2], p[3], p[1]);  // -z
      Quad(v, t, uv, p[5], p[7], p[6], p[4]);  // +z
      Quad(v, t, uv, p[4], p[6], p[2], p[0]);  // -x
      Quad(v, t, uv, p[1], p[3], p[7], p[5]);  // +x
      Quad(v, t, uv, p[2], p[6], p[7], p[3]);  // +y
      Quad(v, t, uv, p[4], p[0], p[1], p[5]);  // -y
      return Build(std::move(v), std::move(t), std::move(uv), "Cube");
    }
    case PrimitiveType::Quad:
      Quad(v, t, uv, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
      return Build(std::move(v), std::move(t), std::move(uv), "Quad");
    case PrimitiveType::Plane:
      Quad(v, t, uv, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
      return Build(std::move(v), std::move(t), std::move(uv), "Plane");
    case PrimitiveType::Sphere: {
      auto p = Hemisphere(0.5f, 0.0f, false, 8);
      auto q = Hemisphere(0.5f, 0.0f, true, 8);
      // Both halves contain the equator, so the second one's first ring is skipped: 9 + 8 = 17
      // rings.
      p.insert(p.end(), q.begin() + 1, q.end());
      return Lathe(p, 24, "Sphere");
    }
    case PrimitiveType::Capsule: {
      auto p = Hemisphere(0.5f, -0.5f, false, 6);
      auto q = Hemisphere(0.5f, 0.5f, true, 6);
      // Here the equators lie at y = -0.5 and 0.5; both are kept, and the band between them is the
      // straight side.
      p.insert(p.end(), q.begin(), q.end());
      return Lathe(p, 24, "Capsule");
    }
    case PrimitiveType::Cylinder:
      // The zero-radius ends close the caps.
      return Lathe({{0.0f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}}, 24, "Cylinder");
  }
  return std::make_unique<Mesh>();
}

}  // namespace

Mesh* Mesh::Primitive(PrimitiveType type) {
  // The cache owns the meshes until the program ends. Callers share them, so an edit shows
  // everywhere, and they must not delete them.
  static std::array<std::unique_ptr<Mesh>, 6> cache;
  int i = static_cast<int>(type);
  // Guards the array against values cast from outside the enum; its size must follow the enum.
  if (i < 0 || i >= 6) return nullptr;
  if (!cache[i]) cache[i] = MakePrimitive(type);
  return cache[i].get();
}

}  // namespace engine
