/*
 * Turns scene colliders into build sources and hands them to the navigation module to bake.
 * Collection filters the colliders, resolves an area for each from the modifiers above it, then
 * converts the shape to a box or a triangle mesh in world space. Enabling a surface only requests
 * a bake, while BuildNavMesh bakes at once. The generation number kept after a bake lets a surface
 * recognise its own mesh later, so that disabling it does not clear one that replaced it.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include <algorithm>
#include <cmath>

#include "engine/navigation/nav_internal.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

namespace engine {
namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Copies the primitive's geometry into the source but not a transform; the caller must set one
// that scales the primitive to the collider's size.
void FromPrimitive(NavMeshBuildSource& s, PrimitiveType type) {
  const Mesh* m = Mesh::Primitive(type);
  s.shape = NavMeshBuildSourceShape::Mesh;
  s.vertices = m->vertices();
  s.indices = m->triangles();
  s.convex = true;
}

// The collider as a build source; false for shapes that do not bake.
bool ToSource(const Collider& c, NavMeshBuildSource& s) {
  const Transform* t = c.transform();
  Vector3 scale = t->lossyScale();
  switch (c.kind()) {
    case Collider::Kind::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      s.shape = NavMeshBuildSourceShape::Box;
      // The full matrix already carries the object's scale, so the size below stays in local
      // units.
      s.transform = t->localToWorldMatrix() * Matrix4x4::Translate(b.center());
      s.size = b.size();
      return true;
    }
    case Collider::Kind::Sphere: {
      auto& sp = static_cast<const SphereCollider&>(c);
      // A sphere stays round under uneven scale by taking the largest absolute axis: radius 0.5
      // with scale (1, -3, 2) gives a diameter of 3. Building the matrix from d instead of
      // localToWorldMatrix keeps it from being squashed.
      float d = 2.0f * sp.radius() * std::max(std::fabs(scale.x), MaxAbs(scale.y, scale.z));
      FromPrimitive(s, PrimitiveType::Sphere);
      s.transform = Matrix4x4::TRS(t->TransformPoint(sp.center()), t->rotation(), {d, d, d});
      return true;
    }
    case Collider::Kind::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      int axis = cap.direction();
      float axial = std::fabs(scale[axis]);
      // The radius grows with the larger of the two scales across the capsule's axis, the height
      // with the scale along it.
      float radial = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
      float r = cap.radius() * radial;
      // A capsule cannot be shorter than its two end caps, so the height is at least the diameter.
      float h = std::max(cap.height() * axial, 2.0f * r);
      // The primitive stands along Y; these turns lay it along X or Z.
      Quaternion toAxis = axis == 0 ? Quaternion::Euler(0, 0, 90) : axis == 2 ? Quaternion::Euler(90, 0, 0) : Quaternion::identity();
      FromPrimitive(s, PrimitiveType::Capsule);
      // The primitive is 2 units tall, hence half of h: radius 0.5 and height 2 with scale (1, 3,
      // 1) on the Y axis give h = 6 and a scale of (1, 3, 1).
      s.transform = Matrix4x4::TRS(t->TransformPoint(cap.center()), t->rotation() * toAxis, {2.0f * r, h * 0.5f, 2.0f * r});
      return true;
    }
    case Collider::Kind::Mesh: {
      auto& mc = static_cast<const MeshCollider&>(c);
      const auto& mesh = mc.sharedMesh();
      if (!mesh || mesh->triangles.empty()) return false;
      s.shape = NavMeshBuildSourceShape::Mesh;
      s.transform = t->localToWorldMatrix();
      s.vertices = mesh->vertices;
      s.indices = mesh->triangles;
      s.convex = mc.convex();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::vector<NavMeshBuildSource> CollectColliderSources(const Transform* root, int layerMask, int defaultArea) {
  std::vector<Collider*> colliders =
      root ? root->gameObject()->GetComponentsInChildren<Collider>() : FindObjectsOfType<Collider>();
  std::vector<NavMeshBuildSource> out;
  for (Collider* c : colliders) {
    if (!c->enabled() || c->isTrigger()) continue;
    // Bit n of the mask admits layer n, so a mask of 8 takes layer 3 only and -1 takes every
    // layer. The mask is shifted as unsigned, and & 31 keeps the shift within the width of the
    // int.
    if (!((static_cast<unsigned int>(layerMask) >> (c->gameObject()->layer() & 31)) & 1u)) continue;
    if (c->GetComponentInParent<Rigidbody>()) continue;  // moves: not part of the static mesh
    int area = defaultArea;
    // The nearest enabled modifier above decides.
    for (const Transform* t = c->transform(); t; t = t->parent()) {
      // Disabled modifiers are passed over, but an enabled one ends the search even with neither
      // flag set, and the collider then keeps the default area.
      const NavMeshModifier* m = t->gameObject()->GetComponent<NavMeshModifier>();
      if (!m || !m->enabled()) continue;
      if (m->ignoreFromBuild) area = -1;
      else if (m->overrideArea) area = m->area;
      break;
    }
    // Negative means left out, whether it came from ignoreFromBuild, a modifier's area or
    // defaultArea.
    if (area < 0) continue;
    NavMeshBuildSource s;
    if (!ToSource(*c, s)) continue;
    s.area = area;
    out.push_back(std::move(s));
  }
  return out;
}

NavMeshBuildSettings NavMeshSurface::buildSettings() const {
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentSlope = agentSlope;
  s.agentClimb = agentClimb;
  s.voxelSize = voxelSize;
  s.tileSize = tileSize;
  s.maxObstacles = maxObstacles;
  return s;
}

std::vector<NavMeshBuildSource> NavMeshSurface::CollectSources() const {
  return CollectColliderSources(collectObjects == CollectObjects::Children ? transform() : nullptr, layerMask, defaultArea);
}

bool NavMeshSurface::BuildNavMesh() {
  auto& m = NavigationModule::Get();
  // Drops the bake requested by OnEnable, since this call does the work now.
  m.CancelBake(this);
  if (!m.Build(CollectSources(), buildSettings())) return false;
  generation_ = m.generation();
  return true;
}

void NavMeshSurface::OnEnable() { NavigationModule::Get().RequestBake(this); }

void NavMeshSurface::OnDisable() {
  auto& m = NavigationModule::Get();
  m.CancelBake(this);
  // Clears only when the current mesh is still the one this surface baked; 0 means it has none.
  if (generation_ != 0 && m.generation() == generation_) m.Clear();
  generation_ = 0;
}

}  // namespace engine

void engine::NavMeshModifier::Bind() {
  RegisterType<NavMeshModifier>("NavMeshModifier")
      .Field("overrideArea", &NavMeshModifier::overrideArea)
      .Field("area", &NavMeshModifier::area)
      .Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
}

void engine::NavMeshSurface::Bind() {
  RegisterType<NavMeshSurface>("NavMeshSurface")
      .Field("collectObjects", &NavMeshSurface::collectObjects)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("defaultArea", &NavMeshSurface::defaultArea)
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentSlope", &NavMeshSurface::agentSlope)
      .Field("agentClimb", &NavMeshSurface::agentClimb)
      .Field("voxelSize", &NavMeshSurface::voxelSize)
      .Field("tileSize", &NavMeshSurface::tileSize)
      .Field("maxObstacles", &NavMeshSurface::maxObstacles);
}
