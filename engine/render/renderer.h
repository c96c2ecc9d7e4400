#pragma once
// Renderers: what draws an object (mesh, skinned mesh, sprite, line, trail) with which materials.
// Headless they keep their state and their world bounds, and learn each frame whether a camera
// sees them; the desktop front end draws them.
#include <cstdint>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/math/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
ENUM_NAMES(ShadowCastingMode, "Rendering.ShadowCastingMode", {ShadowCastingMode::Off, "Off"},
           {ShadowCastingMode::On, "On"}, {ShadowCastingMode::TwoSided, "TwoSided"},
           {ShadowCastingMode::ShadowsOnly, "ShadowsOnly"});

class Renderer : public Behaviour {
 public:
  static void Bind();
  Renderer() = default;
  // A copy draws with the same materials (instances included) and makes its own instances.
  Renderer(const Renderer& o);
  ~Renderer() override;

  // Seen by an enabled camera in the last frame.
  bool isVisible() const { return visible_; }
  // World-space box around what is drawn.
  virtual Bounds bounds() const = 0;

  // The first material. material() gives this renderer's own copy, made from the shared
  // material on first use (named name + " (Instance)"); sharedMaterial() does not copy.
  Material* material();
  void set_material(Material* m);
  Material* sharedMaterial() const;
  void set_sharedMaterial(Material* m);
  std::vector<Material*> materials();
  void set_materials(const std::vector<Material*>& m);
  std::vector<Material*> sharedMaterials() const;
  void set_sharedMaterials(const std::vector<Material*>& m);

  // Values drawn on top of the materials' own, for this renderer only.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  // Fills block with this renderer's values (empty when none were set).
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A box in local space turned into a world box through the object's transform.
  Bounds LocalToWorld(const Bounds& local, const class Transform* t) const;

 private:
  friend class RenderModule;
  Material* Instance(size_t i);
  std::vector<Handle<Material>> materials_;
  std::vector<bool> own_;  // materials_[i] is this renderer's own instance
  MaterialPropertyBlock block_;
  bool visible_ = false;
  int64_t registrySlot_ = -1;  // place in the render module's list
  int64_t everyFrameSlot_ = -1;  // place in its list of renderers looked at every frame
  // The last culling answer and what it was worked out from (epoch 0: none).
  uint64_t cullEpoch_ = 0;
  Bounds cullBounds_;
  int cullLayer_ = 0;
  bool cullSeen_ = false;

 protected:
  bool isTrail_ = false;
  // The box changes only with the transform's pose or the structure version (see
  // detail::structureVersion): culling looks again only when either changed.
  bool boxFollowsPose_ = false;
};

// Holds the mesh a mesh renderer draws.
class MeshFilter : public Component {
 public:
  static void Bind();
  MeshFilter() = default;
  MeshFilter(const MeshFilter& o) : Component(o), mesh_(o.mesh_) {}
  Mesh* sharedMesh() const { return mesh_.get(); }
  void set_sharedMesh(Mesh* m) {
    mesh_ = m;
    own_ = false;
    detail::StructureChanged();
  }
  // This filter's own copy of the mesh, made on first use; setting one makes it the own copy.
  Mesh* mesh();
  void set_mesh(Mesh* m) {
    mesh_ = m;
    own_ = true;
    detail::StructureChanged();
  }

 private:
  Handle<Mesh> mesh_;
  bool own_ = false;
};

class MeshRenderer : public Renderer {
 public:
  static void Bind();
  MeshRenderer() { boxFollowsPose_ = true; }
  MeshRenderer(const MeshRenderer& o) : Renderer(o) { boxFollowsPose_ = true; }
  // Kept until the object moves or the mesh or its box changes.
  Bounds bounds() const override;

 private:
  mutable Bounds cached_;
  mutable Bounds cachedLocal_;
  mutable const Mesh* cachedMesh_ = nullptr;
  mutable uint64_t cachedPose_ = 0;
  mutable uint64_t cachedStructure_ = 0;
  mutable bool cacheValid_ = false;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  static void Bind();
  Handle<Mesh> sharedMesh;
  std::vector<Handle<Transform>> bones;
  Handle<Transform> rootBone;
  bool updateWhenOffscreen = false;
  // The box around the mesh in the root bone's space (the mesh's own bounds until set).
  Bounds localBounds() const;
  void set_localBounds(const Bounds& b) {
    localBounds_ = b;
    hasLocalBounds_ = true;
  }
  Bounds bounds() const override;

 private:
  Bounds localBounds_;
  bool hasLocalBounds_ = false;
};

class SpriteRenderer : public Renderer {
 public:
  static void Bind();
  Handle<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  Bounds bounds() const override;
};

// A polyline drawn with a width and colour running from its start to its end. Points are in
// world space, or in the object's space when useWorldSpace is off.
class LineRenderer : public Renderer {
 public:
  static void Bind();
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points are at the origin.
  void set_positionCount(int n);
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;

  Bounds bounds() const override;

 private:
  std::vector<Vector3> positions_;
};

// Leaves a trail of the points its object passed through in the last `time` seconds. A point is
// recorded each frame once the object has moved minVertexDistance from the last one.
class TrailRenderer : public Renderer {
 public:
  static void Bind();
  TrailRenderer() { isTrail_ = true; }
  float time = 5.0f;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  void Clear() {
    points_.clear();
    hasLast_ = false;
  }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first.
  Vector3 GetPosition(int index) const;
  std::vector<Vector3> GetPositions() const;

  Bounds bounds() const override;

 private:
  friend class RenderModule;
  void Record(double now);
  struct Point {
    Vector3 position;
    double time;
  };
  std::vector<Point> points_;
  Vector3 last_;  // the newest point recorded (kept after it expired)
  bool hasLast_ = false;
};

}  // namespace engine
