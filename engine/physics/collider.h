#pragma once
// Collision shapes on scene objects. A collider belongs to the nearest rigid body in its object's
// parents (the body's compound shape); without one it is static. Triggers report overlaps and
// take no part in contacts.
#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

namespace engine {

namespace physics_detail {
struct ColliderRec;
class PhysicsScene;
}  // namespace physics_detail

class Collider : public Behaviour {
 public:
  static void Bind();
  enum class Kind { Box, Sphere, Capsule, Mesh, Wheel };

  Collider() = default;
  Collider(const Collider& o);
  ~Collider() override;

  virtual Kind kind() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool on);
  // Shared surface material; none reads as the default material.
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::shared_ptr<PhysicMaterial> m);
  // This collider's own material: the shared one is copied on first use, so changing it affects
  // this collider only.
  std::shared_ptr<PhysicMaterial> material();
  void set_material(std::shared_ptr<PhysicMaterial> m);

  // The body this collider is part of; none for a static collider or a disabled one.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider; empty while disabled.
  Bounds bounds() const;
  // The point on the collider nearest to position (position itself when inside). Box, sphere,
  // capsule and convex mesh colliders only; others return position with a warning.
  Vector3 ClosestPoint(Vector3 position) const;
  Vector3 ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Geometry changed: the shape is rebuilt before the next step or query.
  void MarkShapeDirty();

 private:
  friend class physics_detail::PhysicsScene;
  friend struct physics_detail::ColliderRec;
  bool isTrigger_ = false;
  bool ownMaterial_ = false;
  std::shared_ptr<PhysicMaterial> material_;
  physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Box; }
  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; MarkShapeDirty(); }
  Vector3 size() const { return size_; }
  void set_size(Vector3 s) { size_ = s; MarkShapeDirty(); }

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Sphere; }
  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; MarkShapeDirty(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; MarkShapeDirty(); }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Capsule; }
  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; MarkShapeDirty(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; MarkShapeDirty(); }
  // Total height, caps included.
  float height() const { return height_; }
  void set_height(float h) { height_ = h; MarkShapeDirty(); }
  // Axis of the capsule: 0 = x, 1 = y, 2 = z.
  int direction() const { return direction_; }
  void set_direction(int d);

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// Triangles for a mesh collider, in the collider object's local space.
struct CollisionMesh {
  static void Bind();
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
};

class MeshCollider : public Collider {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Mesh; }
  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
  void set_sharedMesh(std::shared_ptr<const CollisionMesh> m) { mesh_ = std::move(m); MarkShapeDirty(); }
  // A convex collider uses the hull of the vertices. A non-convex mesh on a rigid body is used as
  // its hull as well (a warning is logged).
  bool convex() const { return convex_; }
  void set_convex(bool c) { convex_ = c; MarkShapeDirty(); }

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
