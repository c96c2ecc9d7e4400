/*
 * Builds a flat elliptic ring in the xz plane and puts it on a scene object. Create assembles the
 * object, its renderer and material, then hands it to Generate, which finds or adds the mesh
 * filter and passes the filter's mesh to GenerateGeometry. That last step replaces the mesh's
 * contents, so a ring can be rebuilt with new sizes on the same object.
 */
#include "camera/utils/ring_primitive.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/material.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace Game::Character::Utils {

void RingPrimitive::GenerateGeometry(engine::Mesh& mesh, float radiusA, float radiusB, float thickness, int segments) {
  radiusA = std::clamp(radiusA, 0.0f, 100.0f);
  radiusB = std::clamp(radiusB, 0.0f, 100.0f);
  thickness = std::max(thickness, 0.0f);
  segments = std::clamp(segments, 3, 100);
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<int> triangles;
  vertices.reserve(segments * 2);
  uv.reserve(segments * 2);
  triangles.reserve(segments * 6);
  auto toUv = [&](float x, float z) {
    // Maps the outer ellipse's bounding box onto the unit square: with radiusA 2, x = 2 gives 1
    // and x = -2 gives 0. A zero radius yields 0.5 instead of dividing by zero.
    return engine::Vector2(0.5f + (radiusA > 0 ? 0.5f * x / radiusA : 0.0f), 0.5f + (radiusB > 0 ? 0.5f * z / radiusB : 0.0f));
  };
  for (int i = 0; i < segments; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const float s = std::sin(angle), c = std::cos(angle);
    engine::Vector3 outer(radiusA * s, 0.0f, radiusB * c);
    engine::Vector3 inner((radiusA - thickness) * s, 0.0f, (radiusB - thickness) * c);
    vertices.push_back(outer);
    vertices.push_back(inner);
    uv.push_back(toUv(outer.x, outer.z));
    uv.push_back(toUv(inner.x, inner.z));
    const int o = 2 * i, in = o + 1;
    // The modulo closes the ring: with 4 segments, i = 3 has o = 6 and in = 7 and joins nextO = 0
    // and nextIn = 1.
    const int nextO = 2 * ((i + 1) % segments), nextIn = nextO + 1;
    triangles.insert(triangles.end(), {o, in, nextO, in, nextIn, nextO});
  }
  // The old triangles go before the vertices change, since they could index past a shorter list.
  // Normals and bounds derive from the new geometry, so they come last.
  mesh.Clear();
  mesh.set_vertices(std::move(vertices));
  mesh.set_uv(std::move(uv));
  mesh.set_triangles(std::move(triangles));
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
}

void RingPrimitive::Generate(engine::GameObject* object, float radiusA, float radiusB, float thickness, int segments) {
  if (!object) return;
  auto* filter = object->GetComponent<engine::MeshFilter>();
  if (!filter) filter = object->AddComponent<engine::MeshFilter>();
  GenerateGeometry(*filter->mesh(), radiusA, radiusB, thickness, segments);
}

engine::GameObject* RingPrimitive::Create(float radiusA, float radiusB, float thickness, int segments, engine::Color colour) {
  engine::GameObject* go = engine::GameObject::Create("DebugRing");
  go->AddComponent<engine::MeshFilter>();
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  auto* material = engine::RenderModule::Get().Create<engine::Material>(engine::Shader::Find("VertexLit"));
  material->set_color(colour);
  renderer->set_material(material);
  Generate(go, radiusA, radiusB, thickness, segments);
  go->transform()->set_localRotation(engine::Quaternion::Euler(180.0f, 0.0f, 0.0f));
  return go;
}

}  // namespace Game::Character::Utils
