/*
 * Gives renderers their material slots, their world-space boxes and their registration with the
 * render module. Enabling a renderer puts it on the module's list; the module's culling pass then
 * has a trail record its point first, asks bounds() for the box and stores the answer in visible_.
 * Each material slot has a flag saying whether the renderer owns its material, which decides if
 * material() must copy before handing it out. The Bind functions at the end expose the settings
 * for serialization through the shared accessors, so that saving makes no copies.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"
#include "engine/render/render_module.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

namespace engine {

// ---- Renderer ----

Renderer::Renderer(const Renderer& o)
    : Behaviour(o),
      shadowCastingMode(o.shadowCastingMode),
      receiveShadows(o.receiveShadows),
      sortingOrder(o.sortingOrder),
      materials_(o.materials_),
      own_(o.materials_.size(), false),
      block_(o.block_),
      isTrail_(o.isTrail_) {}

Renderer::~Renderer() = default;

// Copies a shared material on first access, so that changing it leaves other users of the original
// alone. The copy replaces the slot's content, so sharedMaterial() returns it too from then on,
// and later calls find the flag set and copy nothing. An empty slot stays null. The index must be
// in range.
Material* Renderer::Instance(size_t i) {
  Material* m = materials_[i].get();
  if (!m || own_[i]) return m;
  // The render module owns the copy; the slot only holds a handle.
  Material* copy = RenderModule::Get().Create<Material>(*m);
  copy->set_name(m->name() + " (Instance)");
  materials_[i] = copy;
  own_[i] = true;
  return copy;
}

Material* Renderer::material() { return materials_.empty() ? nullptr : Instance(0); }

void Renderer::set_material(Material* m) {
  if (materials_.empty()) {
    materials_.resize(1);
    own_.resize(1);
  }
  materials_[0] = m;
  // A material assigned here counts as the renderer's own, so material() returns this very object
  // instead of a copy.
  own_[0] = m != nullptr;
}

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }

void Renderer::set_sharedMaterial(Material* m) {
  if (materials_.empty()) {
    materials_.resize(1);
    own_.resize(1);
  }
  materials_[0] = m;
  // Clearing the flag makes the next material() call copy, even if the slot held an owned material
  // before.
  own_[0] = false;
}

// Reading this list copies every material still shared; sharedMaterials() looks without copying.
std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < materials_.size(); ++i) out.push_back(Instance(i));
  return out;
}

void Renderer::set_materials(const std::vector<Material*>& m) {
  materials_.assign(m.begin(), m.end());
  // The flags must have the same length as the slots, since Instance() indexes both with one
  // number.
  own_.assign(m.size(), true);
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (auto& h : materials_) out.push_back(h.get());
  return out;
}

void Renderer::set_sharedMaterials(const std::vector<Material*>& m) {
  materials_.assign(m.begin(), m.end());
  own_.assign(m.size(), false);
}

void Renderer::OnEnable() { RenderModule::Get().AddRenderer(this); }

void Renderer::OnDisable() {
  // Once off the list the renderer is not culled again, so a true value left here would stay.
  visible_ = false;
  RenderModule::Get().RemoveRenderer(this);
}

Bounds Renderer::LocalToWorld(const Bounds& local, const Transform* t) const {
  const Matrix4x4& m = t->localToWorldMatrix();
  Vector3 c = m.MultiplyPoint3x4(local.center());
  Vector3 e = local.extents();
  // Extents of the turned and scaled box along the world axes.
  Vector3 we;
  // Absolute values keep opposite signs from cancelling. With half sizes (1, 2, 0) turned 90
  // degrees about z, the rows give (2, 1, 0); doubled below, because Bounds takes the full size.
  for (int r = 0; r < 3; ++r) we[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
  return Bounds(c, we * 2.0f);
}

// ---- MeshFilter, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer ----

Mesh* MeshFilter::mesh() {
  // The first call gives the filter a mesh of its own: a copy of the shared one, or an empty mesh
  // if there was none. Later calls return that same mesh.
  Mesh* m = mesh_.get();
  if (own_) return m;
  Mesh* copy = m ? RenderModule::Get().Create<Mesh>(*m) : RenderModule::Get().Create<Mesh>();
  if (m) copy->set_name(m->name() + " Instance");
  mesh_ = copy;
  own_ = true;
  // The filter now points at another mesh; the new structure version makes MeshRenderer::bounds()
  // look it up again.
  detail::StructureChanged();
  return copy;
}

// Works in three steps of rising cost: return the cached box, move the cached mesh box to the new
// pose, or find the mesh again through the filter. Code that rebinds a mesh or changes its box
// must raise the structure version, or the first two steps go on using the old one.
Bounds MeshRenderer::bounds() const {
  // Nothing that the box depends on changed: no object died, no component list, mesh binding or
  // mesh box changed, and the transform kept its pose.
  const Transform* self = gameObject()->transform();
  if (cachedStructure_ == detail::structureVersion && cacheValid_) {
    if (self->poseVersion() == cachedPose_) return cached_;
    // Only the pose changed: the same mesh box (or none) in the new pose.
    cached_ = cachedMesh_ ? LocalToWorld(cachedLocal_, self) : Bounds(self->position(), Vector3::zero());
    cachedPose_ = self->poseVersion();
    return cached_;
  }
  const MeshFilter* f = GetComponent<MeshFilter>();
  const Mesh* m = f ? f->sharedMesh() : nullptr;
  const Transform* t = transform();
  if (!m) {
    // A point at the object.
    cached_ = Bounds(t->position(), Vector3::zero());
    // Null tells the pose-only path above to make a point again, not to use an old mesh box.
    cachedMesh_ = nullptr;
    cachedPose_ = t->poseVersion();
    cachedStructure_ = detail::structureVersion;
    cacheValid_ = true;
    return cached_;
  }
  const Bounds& local = m->bounds();
  // The structure version also rises for changes elsewhere in the world, so the inputs are
  // compared before the box is worked out again. The byte comparison catches a mesh whose box
  // changed while its pointer stayed the same.
  if (m != cachedMesh_ || t->poseVersion() != cachedPose_ || std::memcmp(&local, &cachedLocal_, sizeof(Bounds)) != 0) {
    cached_ = LocalToWorld(local, t);
    cachedLocal_ = local;
    cachedMesh_ = m;
    cachedPose_ = t->poseVersion();
  }
  // Stamped even when the box was kept, so that the next call can take the short path.
  cachedStructure_ = detail::structureVersion;
  cacheValid_ = true;
  return cached_;
}

// A box set explicitly wins over the mesh's own.
Bounds SkinnedMeshRenderer::localBounds() const {
  if (hasLocalBounds_) return localBounds_;
  return sharedMesh ? sharedMesh->bounds() : Bounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
  // With a root bone the local box is placed by that bone, so it follows the skeleton and not this
  // object's transform.
  const Transform* t = rootBone ? rootBone.get() : transform();
  if (!hasLocalBounds_ && !sharedMesh) return Bounds(t->position(), Vector3::zero());
  return LocalToWorld(localBounds(), t);
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Bounds(transform()->position(), Vector3::zero());
  Vector2 size = sprite->size();
  Vector2 pivot = sprite->pivot;
  // The pivot is a fraction of the size and sits at the local origin. For size (2, 4), pivot (0,
  // 0) puts the centre at (1, 2) and pivot (0.5, 0.5) puts it at the origin.
  Vector3 centre((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f);
  // Flipping mirrors about the pivot, so only the centre changes sides; a centred sprite keeps its
  // box.
  if (flipX) centre.x = -centre.x;
  if (flipY) centre.y = -centre.y;
  return LocalToWorld(Bounds(centre, Vector3(size.x, size.y, 0.0f)), transform());
}

// ---- LineRenderer ----

void LineRenderer::set_positionCount(int n) {
  if (n < 0) {
    Log::Error("LineRenderer.positionCount cannot be negative", this);
    return;
  }
  // Shrinking drops points from the end; growing keeps the existing ones.
  positions_.resize(static_cast<size_t>(n));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
  // Setting a point never lengthens the line: the count has to be raised first.
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition index " + std::to_string(index) + " out of bounds (" +
                   std::to_string(positionCount()) + " positions)",
               this);
    return;
  }
  positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.GetPosition index " + std::to_string(index) + " out of bounds (" +
                   std::to_string(positionCount()) + " positions)",
               this);
    return {};
  }
  return positions_[static_cast<size_t>(index)];
}

namespace {
// The list must not be empty, as its first point seeds the box; both callers return early in that
// case. Starting from a real point keeps the world origin out of the box.
Bounds AroundPoints(const std::vector<Vector3>& pts, float halfWidth) {
  Bounds b(pts.front(), Vector3::zero());
  for (Vector3 p : pts) b.Encapsulate(p);
  b.Expand(halfWidth * 2.0f);
  return b;
}
}  // namespace

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return Bounds(transform()->position(), Vector3::zero());
  // A copy, so that the stored points stay in local space.
  std::vector<Vector3> world = positions_;
  if (!useWorldSpace)
    for (Vector3& p : world) p = transform()->TransformPoint(p);
  // The wider end sets the margin for the whole line: widths 0.2 and 0.6 with multiplier 2 give a
  // half width of 0.6. Absolute values keep a negative width from shrinking the box.
  return AroundPoints(world, std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier) * 0.5f);
}

// ---- TrailRenderer ----

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("TrailRenderer.GetPosition index " + std::to_string(index) + " out of bounds", this);
    return {};
  }
  return points_[static_cast<size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
  std::vector<Vector3> out;
  for (auto& p : points_) out.push_back(p.position);
  return out;
}

// Points are recorded in world space, so unlike a line's they need no transform here.
Bounds TrailRenderer::bounds() const {
  if (points_.empty()) return Bounds(transform()->position(), Vector3::zero());
  return AroundPoints(GetPositions(), std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier) * 0.5f);
}

// Points are appended in time order, so the expired ones form the front of the list: with time 5
// and now 12, everything before 7 goes. This runs before the emitting test, so a trail that
// stopped emitting still fades away.
void TrailRenderer::Record(double now) {
  auto old = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.time >= now - time; });
  points_.erase(points_.begin(), old);
  if (!emitting) return;
  Vector3 pos = transform()->position();
  // Distance is measured from the last recorded point, which is remembered even after it expires,
  // so an object at rest adds no new points once its trail is gone. The first point needs no
  // distance.
  if (!hasLast_ || Vector3::Distance(last_, pos) >= minVertexDistance) {
    points_.push_back({pos, now});
    last_ = pos;
    hasLast_ = true;
  }
}

}  // namespace engine

void engine::Renderer::Bind() {
  RegisterType<Renderer>("Renderer")
      .Property(
          "sharedMaterials",
          [](const Renderer* r) {
            std::vector<Handle<Material>> out;
            for (Material* m : r->sharedMaterials()) out.emplace_back(m);
            return out;
          },
          [](Renderer* r, std::vector<Handle<Material>> v) {
            std::vector<Material*> mats;
            for (auto& h : v) mats.push_back(h.get());
            // Going through the setter also resets the ownership flags, so loaded materials count
            // as shared.
            r->set_sharedMaterials(mats);
          })
      .Field("shadowCastingMode", &Renderer::shadowCastingMode)
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Field("sortingOrder", &Renderer::sortingOrder);
}

void engine::MeshFilter::Bind() {
  // Reads sharedMesh(), since mesh() would give the filter its own copy just by being saved.
  RegisterType<MeshFilter>("MeshFilter")
      .Property(
          "sharedMesh", [](const MeshFilter* f) { return Handle<Mesh>(f->sharedMesh()); },
          [](MeshFilter* f, Handle<Mesh> m) { f->set_sharedMesh(m.get()); });
}

// Adds no fields of its own to those of Renderer.
void engine::MeshRenderer::Bind() {
  RegisterType<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

void engine::SkinnedMeshRenderer::Bind() {
  RegisterType<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Base<Renderer>()
      .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone)
      .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

void engine::SpriteRenderer::Bind() {
  RegisterType<SpriteRenderer>("SpriteRenderer")
      .Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

// The points travel as one list, so their count needs no separate field.
void engine::LineRenderer::Bind() {
  RegisterType<LineRenderer>("LineRenderer")
      .Base<Renderer>()
      .Property(
          "positions", [](const LineRenderer* l) { return l->GetPositions(); },
          [](LineRenderer* l, std::vector<Vector3> p) { l->SetPositions(p); })
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
}

// Only settings are registered; recorded points are run-time state and are left out.
void engine::TrailRenderer::Bind() {
  RegisterType<TrailRenderer>("TrailRenderer")
      .Base<Renderer>()
      .Field("time", &TrailRenderer::time)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor);
}
