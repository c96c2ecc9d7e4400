// Component side of the physics layer: settings, forces and read-outs forwarded to the scene.
#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/base/log.h"
#include "engine/physics/bullet_private.h"
#include "engine/serialization/type_registry.h"

namespace engine {

using physics_detail::BodyRec;
using physics_detail::CurrentScene;
using physics_detail::FromBt;
using physics_detail::ToBt;

// The curve is symmetric in slip and has three parts: a rise from zero to the extremum, a straight
// blend to the asymptote, then a flat tail. With extremum (0.4, 1) and asymptote (0.8, 0.5), a
// slip of -0.6 becomes 0.6, t is 0.5 and the result 0.75. Stiffness is not applied here.
float WheelFrictionCurve::Evaluate(float slip) const {
  slip = std::fabs(slip);
  // An extremum at zero slip has no rising part, so the peak value is returned instead of dividing
  // by zero.
  if (slip <= extremumSlip) return extremumSlip > 0 ? extremumValue * slip / extremumSlip : extremumValue;
  // The second test catches curves whose asymptote does not lie beyond the extremum; without it
  // the division below could be by zero or a negative width.
  if (slip >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
  float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
  return extremumValue + (asymptoteValue - extremumValue) * t;
}

// ---- Collider ----

Collider::Collider(const Collider& o) : Behaviour(o), isTrigger_(o.isTrigger_), material_(o.material_) {}

// Covers a collider deleted while still registered, since its record holds a raw pointer back to
// it. The derived part is already gone here, so kind() must not be called on this path.
Collider::~Collider() {
  if (rec_) rec_->scene->RemoveCollider(this);
}

// Registration goes to the current scene, but every later call uses rec_->scene, so a collider is
// removed from the scene it was added to even if another one has become current.
void Collider::OnEnable() { CurrentScene().AddCollider(this); }

void Collider::OnDisable() {
  if (rec_) rec_->scene->RemoveCollider(this);
}

// Setting the same value again returns early, which spares the scene a needless re-attach.
void Collider::set_isTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  if (rec_) rec_->scene->ColliderFilterChanged(rec_);
}

// Clearing ownMaterial_ makes the next material() call clone the new shared asset rather than hand
// it out for editing.
void Collider::set_sharedMaterial(std::shared_ptr<PhysicMaterial> m) {
  material_ = std::move(m);
  ownMaterial_ = false;
  if (rec_) rec_->scene->MaterialsChanged();
}

// Even a caller that only wants to read gets a private clone on the first call; use
// sharedMaterial() to look without copying. Later calls return the same clone.
std::shared_ptr<PhysicMaterial> Collider::material() {
  // The copy constructor leaves ownMaterial_ false, so a duplicated collider shares the source's
  // material until its own first call here.
  if (!ownMaterial_) {
    auto copy = std::make_shared<PhysicMaterial>(material_ ? *material_ : PhysicMaterial("Default"));
    copy->name += " (Instance)";
    material_ = std::move(copy);
    ownMaterial_ = true;
    if (rec_) rec_->scene->MaterialsChanged();
  }
  return material_;
}

// The given object is adopted as this collider's own without a copy. The flag has to be set after
// set_sharedMaterial, which clears it.
void Collider::set_material(std::shared_ptr<PhysicMaterial> m) {
  set_sharedMaterial(std::move(m));
  ownMaterial_ = true;
}

// Without a record there is nothing to rebuild: a new record starts with shapeDirty set, so a
// change made while disabled is picked up once the collider is enabled.
void Collider::MarkShapeDirty() {
  if (rec_) rec_->scene->ColliderShapeChanged(rec_);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!rec_) return nullptr;
  // Pending changes can move the collider to another body, so they are made first, and rec_ is
  // read again afterwards instead of being assumed unchanged.
  rec_->scene->Flush();
  if (!rec_) return nullptr;
  if (rec_->body) return rec_->body->rb;
  // A collider not attached to a body record still gets an answer from the search through its
  // parents; a static one ends with null.
  BodyRec* b = rec_->scene->ResolveBody(this);
  return b ? b->rb : nullptr;
}

// A bad axis is logged and the old one kept. The geometry code relies on this, since it treats
// anything but 0 and 1 as z.
void CapsuleCollider::set_direction(int d) {
  if (d < 0 || d > 2) {
    Log::Error("Capsule direction must be 0 (x), 1 (y) or 2 (z).", this);
    return;
  }
  direction_ = d;
  MarkShapeDirty();
}

namespace {

Vector3 AbsV(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// A sphere cannot be stretched, so its radius follows the largest scale axis: a scale of (1, -3,
// 2) gives 3.
float MaxAbs(Vector3 v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

// Extents of a rotated box.
Vector3 RotatedExtents(Quaternion q, Vector3 half) {
  // The world extent along an axis is the sum of the absolute projections of the three rotated
  // half edges. A box with half size (1, 1, 1) turned 45 degrees about z reaches 0.707 + 0.707 =
  // 1.414 along x and y, and 1 along z.
  Vector3 ax = q * Vector3(half.x, 0, 0), ay = q * Vector3(0, half.y, 0), az = q * Vector3(0, 0, half.z);
  return AbsV(ax) + AbsV(ay) + AbsV(az);
}

// World-space capsule: the centres of the two end caps and the radius around the segment between
// them. When a equals b it is a sphere.
struct CapsuleGeom {
  Vector3 a, b;
  float radius;
};

// Turns the collider's settings into world space. For radius 0.5, height 2, the y axis and scale
// (1, 2, 1), r is 0.5 and half is 2 * 2 * 0.5 - 0.5 = 1.5, so the segment is 3 long and the whole
// capsule 4.
CapsuleGeom Capsule(const CapsuleCollider* c, Vector3 pos, Quaternion rot, Vector3 scale) {
  int d = c->direction();
  Vector3 s = AbsV(scale);
  float axisScale = d == 0 ? s.x : (d == 1 ? s.y : s.z);
  // The cross-section must stay round, so the larger of the two scales across the axis is used for
  // the radius.
  float across = d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  float r = std::fabs(c->radius()) * across;
  // The height includes the caps, so the radius comes off each half. A height below the diameter
  // would go negative; clamping to zero turns the capsule into a sphere.
  float half = std::max(0.0f, std::fabs(c->height()) * axisScale * 0.5f - r);
  Vector3 axis = d == 0 ? Vector3::right() : (d == 1 ? Vector3::up() : Vector3::forward());
  // The centre offset uses the signed scale, so a mirrored object moves its collider to the
  // mirrored side, while the sizes above use absolute values.
  Vector3 center = pos + rot * Vector3::Scale(scale, c->center());
  Vector3 w = rot * axis;
  return {center - w * half, center + w * half, r};
}

// Projects p onto the line and clamps the parameter, so points beyond an end give that end. A
// zero-length segment gives a instead of dividing by zero.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

}  // namespace

namespace physics_detail {

// The pose and scale are arguments, so a caller can ask about a pose other than the current
// transform. The mesh branch ignores scale because its shape was already built with the object's
// scale.
Vector3 ClosestPointOn(const Collider* c, Vector3 pos, Quaternion rot, Vector3 scale, Vector3 p) {
  switch (c->kind()) {
    case Collider::Kind::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      Vector3 center = pos + rot * Vector3::Scale(scale, b->center());
      // Absolute half sizes keep the lower clamp bound at or below the upper one even for negative
      // sizes or scales, which std::clamp requires.
      Vector3 half = AbsV(Vector3::Scale(b->size(), scale)) * 0.5f;
      // In the box's own axes the nearest point is a clamp per component: with half size (1, 1,
      // 1), a local point (3, 0.5, 0) becomes (1, 0.5, 0). A point inside is left where it is.
      Vector3 local = Quaternion::Inverse(rot) * (p - center);
      Vector3 q{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                std::clamp(local.z, -half.z, half.z)};
      return center + rot * q;
    }
    case Collider::Kind::Sphere: {
      auto* s = static_cast<const SphereCollider*>(c);
      Vector3 center = pos + rot * Vector3::Scale(scale, s->center());
      float r = std::fabs(s->radius()) * MaxAbs(scale);
      Vector3 d = p - center;
      float m = d.magnitude();
      // The inside test also handles p at the exact centre, so m is not zero in the division.
      // Outside, the offset is shortened to the radius: r 0.5 at distance 2 scales it by 0.25.
      return m <= r ? p : center + d * (r / m);
    }
    case Collider::Kind::Capsule: {
      CapsuleGeom g = Capsule(static_cast<const CapsuleCollider*>(c), pos, rot, scale);
      // A capsule is a sphere swept along its segment, so once the nearest segment point is known
      // the rest is the sphere case around q.
      Vector3 q = ClosestOnSegment(g.a, g.b, p);
      Vector3 d = p - q;
      float m = d.magnitude();
      return m <= g.radius ? p : q + d * (g.radius / m);
    }
    case Collider::Kind::Mesh: {
      auto* mc = static_cast<const MeshCollider*>(c);
      ColliderRec* r = PhysicsScene::RecOf(c);
      // A disabled mesh collider has no record and an empty mesh has no shape, so both end here.
      // The isConvex test also protects the cast to btConvexShape below.
      if (!mc->convex() || !r || !r->shape || !r->shape->isConvex()) {
        Log::Warning("ClosestPoint needs a box, sphere, capsule or convex mesh collider.", c);
        return p;
      }
      // The query point is modelled as a sphere of radius zero, which turns the question into a
      // GJK distance between two convex shapes.
      btSphereShape point(0);
      btVoronoiSimplexSolver simplex;
      btGjkEpaPenetrationDepthSolver epa;
      btGjkPairDetector gjk(static_cast<btConvexShape*>(r->shape.get()), &point, &simplex, &epa);
      btGjkPairDetector::ClosestPointInput in;
      in.m_transformA = ToBt(pos, rot);
      in.m_transformB = btTransform(btQuaternion::getIdentity(), ToBt(p));
      btPointCollector out;
      gjk.getClosestPoints(in, out, nullptr);
      // No result, or a distance that is not positive, is taken as the point touching or lying
      // inside the hull, so the position itself is returned.
      if (!out.m_hasResult || out.m_distance <= 0) return p;
      // Bullet reports the contact on shape B, here the query point, with a normal pointing
      // towards A. Going the full distance along that normal lands on the hull's surface.
      return FromBt(out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance);
    }
    case Collider::Kind::Wheel:
      Log::Warning("ClosestPoint needs a box, sphere, capsule or convex mesh collider.", c);
      return p;
  }
  return p;
}

}  // namespace physics_detail

Vector3 Collider::ClosestPoint(Vector3 position) const {
  // The mesh branch reads the built shape, so a pending geometry change has to be made first. The
  // other kinds work from the settings and transform alone, even while disabled.
  if (rec_) rec_->scene->Flush();
  const Transform* t = transform();
  return physics_detail::ClosestPointOn(this, t->position(), t->rotation(), t->lossyScale(), position);
}

// Computed from the transform's present pose, not from the pose of the Bullet body. Only the mesh
// case needs the built shape and so flushes; the primitives use the same scaling rules as
// ClosestPointOn, which keeps the two consistent.
Bounds Collider::bounds() const {
  if (!rec_) return Bounds();
  const Transform* t = transform();
  Vector3 pos = t->position(), scale = t->lossyScale();
  Quaternion rot = t->rotation();
  switch (kind()) {
    case Kind::Box: {
      auto* b = static_cast<const BoxCollider*>(this);
      Vector3 center = pos + rot * Vector3::Scale(scale, b->center());
      // RotatedExtents works on half sizes while Bounds takes the full size, hence the doubling on
      // the next line.
      Vector3 ext = RotatedExtents(rot, AbsV(Vector3::Scale(b->size(), scale)) * 0.5f);
      return Bounds(center, ext * 2.0f);
    }
    case Kind::Sphere: {
      auto* s = static_cast<const SphereCollider*>(this);
      float r = std::fabs(s->radius()) * MaxAbs(scale);
      return Bounds(pos + rot * Vector3::Scale(scale, s->center()), Vector3(r, r, r) * 2.0f);
    }
    case Kind::Capsule: {
      CapsuleGeom g = Capsule(static_cast<const CapsuleCollider*>(this), pos, rot, scale);
      Bounds b((g.a + g.b) * 0.5f, Vector3());
      // The box holds both cap spheres: the component-wise minimum and maximum of the segment
      // ends, grown by the radius on each side.
      b.SetMinMax(Vector3::Min(g.a, g.b) - Vector3(g.radius, g.radius, g.radius),
                  Vector3::Max(g.a, g.b) + Vector3(g.radius, g.radius, g.radius));
      return b;
    }
    case Kind::Mesh: {
      rec_->scene->Flush();
      // A mesh collider without a shape gets a box of no size at the object's position, unlike a
      // disabled one, which gets the default Bounds.
      if (!rec_ || !rec_->shape) return Bounds(pos, Vector3());
      btVector3 lo, hi;
      rec_->shape->getAabb(ToBt(pos, rot), lo, hi);
      Bounds b;
      b.SetMinMax(FromBt(lo), FromBt(hi));
      return b;
    }
    case Kind::Wheel: {
      auto* w = static_cast<const WheelCollider*>(this);
      Vector3 p;
      Quaternion q;
      w->GetWorldPose(p, q);
      // A cube of the wheel's radius around its present centre encloses the wheel however it is
      // steered or spun. The radius is taken without the object's scale.
      float r = w->radius();
      return Bounds(p, Vector3(r, r, r) * 2.0f);
    }
  }
  return Bounds();
}

// ---- WheelCollider ----

void WheelCollider::GetWorldPose(Vector3& pos, Quaternion& quat) const {
  const Transform* t = transform();
  Quaternion rot = t->rotation();
  // The wheel hangs travel_ below its centre along the object's down direction. The object's scale
  // moves the centre through TransformPoint but does not stretch the travel, as the rotated up
  // vector has unit length.
  pos = t->TransformPoint(center_) - (rot * Vector3::up()) * travel_;
  // Read from right to left: the wheel spins about its axle, then steers about the up axis, then
  // takes the object's rotation. Swapping the first two would make the spin tilt the steering
  // axis.
  quat = rot * Quaternion::AngleAxis(steerAngle_, Vector3::up()) * Quaternion::AngleAxis(spin_, Vector3::right());
}

// In the air hit is left untouched, so callers must check the result before reading it.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  // The collider is looked up anew on each call and overwrites whatever the stored hit_ carries in
  // that field.
  hit.collider = hitCollider_.get();
  return true;
}

// ---- Rigidbody ----

Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      constraints_(o.constraints_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      customCenterOfMass_(o.customCenterOfMass_),
      centerOfMass_(o.centerOfMass_),
      customInertia_(o.customInertia_),
      inertiaTensor_(o.inertiaTensor_),
      inertiaRotation_(o.inertiaRotation_) {}

// Keeps the scene from holding a record that points to a deleted component; OnDisable does the
// same for one that is only switched off.
Rigidbody::~Rigidbody() {
  if (rec_) rec_->scene->RemoveBody(this);
}

void Rigidbody::OnEnable() { CurrentScene().AddBody(this); }

void Rigidbody::OnDisable() {
  if (rec_) rec_->scene->RemoveBody(this);
}

// Gateway for the members that need the live Bullet body. Flushing first means a change such as a
// new mass takes effect before the force or read that follows it. Null means there is no body, for
// example while disabled, and callers then fall back to stored values or do nothing.
BodyRec* Rigidbody::Rec() const {
  if (!rec_) return nullptr;
  rec_->scene->Flush();
  return rec_ && rec_->body ? rec_ : nullptr;
}

void Rigidbody::set_mass(float m) {
  // Written as a negated comparison so that NaN is caught along with zero and negative masses.
  if (!(m > 0)) {
    Log::Warning("Rigidbody mass must be positive; using 1e-7.", this);
    m = 1e-7f;
  }
  mass_ = m;
  if (rec_) rec_->scene->BodyChanged(rec_);
}

void Rigidbody::set_drag(float d) {
  // With zero as the first argument std::max also turns NaN into 0, because the comparison with
  // NaN is false.
  drag_ = std::max(0.0f, d);
  if (rec_) rec_->scene->ApplyBodySettings(rec_);
}

void Rigidbody::set_angularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  if (rec_) rec_->scene->ApplyBodySettings(rec_);
}

void Rigidbody::set_useGravity(bool on) {
  useGravity_ = on;
  if (BodyRec* b = Rec()) {
    rec_->scene->ApplyBodySettings(b);
    // A body at rest may be asleep and would not react to the new gravity setting until something
    // else woke it.
    b->body->activate(true);
  }
}

void Rigidbody::set_isKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (rec_) rec_->scene->BodyChanged(rec_);
}

void Rigidbody::set_constraints(int c) {
  // Bits outside the known freeze flags are dropped.
  constraints_ = c & RigidbodyConstraints_FreezeAll;
  if (rec_) rec_->scene->ApplyBodySettings(rec_);
}

// Changes only the rotation bits, so frozen positions stay as they are, and goes through
// set_constraints to reach the body.
void Rigidbody::set_freezeRotation(bool on) {
  set_constraints(on ? (constraints_ | RigidbodyConstraints_FreezeRotation)
                     : (constraints_ & ~RigidbodyConstraints_FreezeRotation));
}

// Only the limit is stored here; set_angularVelocity applies it to the values it is given.
void Rigidbody::set_maxAngularVelocity(float w) { maxAngularVelocity_ = std::max(0.0f, w); }

Vector3 Rigidbody::velocity() const {
  if (BodyRec* b = Rec()) return FromBt(b->body->getLinearVelocity());
  return velocity_;
}

// With a live body the value goes to Bullet, and a kinematic body ignores it. Without one it is
// kept in velocity_, where velocity() reads it back.
void Rigidbody::set_velocity(Vector3 v) {
  if (BodyRec* b = Rec()) {
    if (isKinematic_) return;
    // The linear factor is a multiplier per axis, so an axis with factor 0 takes no velocity.
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
    // Setting a zero velocity does not wake a sleeping body.
    if (v.sqrMagnitude() > 0) b->body->activate(true);
  } else {
    velocity_ = v;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (BodyRec* b = Rec()) return FromBt(b->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::set_angularVelocity(Vector3 w) {
  // The limit comes before the branch, so it holds for live and stored values alike. It keeps the
  // direction: with a limit of 7, (0, 10, 0) becomes (0, 7, 0).
  if (w.sqrMagnitude() > maxAngularVelocity_ * maxAngularVelocity_) w = w.normalized() * maxAngularVelocity_;
  if (BodyRec* b = Rec()) {
    if (isKinematic_) return;
    b->body->setAngularVelocity(ToBt(w) * b->body->getAngularFactor());
    if (w.sqrMagnitude() > 0) b->body->activate(true);
  } else {
    angularVelocity_ = w;
  }
}

// A custom centre is returned without a flush. The automatic one comes from the body record, so it
// needs Rec() to bring that up to date.
Vector3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_) return centerOfMass_;
  BodyRec* b = Rec();
  return b ? b->autoCenter : Vector3();
}

void Rigidbody::set_centerOfMass(Vector3 c) {
  customCenterOfMass_ = true;
  centerOfMass_ = c;
  if (rec_) rec_->scene->BodyChanged(rec_);
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  if (rec_) rec_->scene->BodyChanged(rec_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (BodyRec* b = Rec()) return FromBt(b->body->getCenterOfMassPosition());
  // Without a body the local centre is rotated and moved but not scaled, in line with the body's
  // frame, which also ignores scale.
  return transform()->position() + transform()->rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
  if (customInertia_) return inertiaTensor_;
  BodyRec* b = Rec();
  return b ? b->autoInertia : Vector3::one();
}

void Rigidbody::set_inertiaTensor(Vector3 t) {
  customInertia_ = true;
  // The floor keeps each axis positive, since Bullet works with the inverse of the inertia.
  inertiaTensor_ = Vector3::Max(t, Vector3(1e-7f, 1e-7f, 1e-7f));
  if (rec_) rec_->scene->BodyChanged(rec_);
}

Quaternion Rigidbody::inertiaTensorRotation() const { return inertiaRotation_; }

void Rigidbody::set_inertiaTensorRotation(Quaternion q) {
  // Normalized because a quaternion that is not of unit length would not be a pure rotation.
  // Setting it does not switch on the custom tensor.
  inertiaRotation_ = q.normalized();
  if (rec_) rec_->scene->BodyChanged(rec_);
}

void Rigidbody::ResetInertiaTensor() {
  customInertia_ = false;
  inertiaRotation_ = Quaternion::identity();
  if (rec_) rec_->scene->BodyChanged(rec_);
}

Vector3 Rigidbody::position() const {
  if (BodyRec* b = Rec()) {
    // Bullet tracks the centre of mass, and its pose is the object's pose times frame; multiplying
    // by the inverse undoes that. With an unrotated body at (0, 5, 0) and a frame offset of (0, 1,
    // 0), the object is at (0, 4, 0).
    btTransform xf = b->body->getWorldTransform() * b->frame.inverse();
    return FromBt(xf.getOrigin());
  }
  return transform()->position();
}

Quaternion Rigidbody::rotation() const {
  if (BodyRec* b = Rec()) {
    btTransform xf = b->body->getWorldTransform() * b->frame.inverse();
    return FromBt(xf.getRotation());
  }
  return transform()->rotation();
}

// Teleports both sides at once: the transform first, then the Bullet body placed from it, so that
// position() and the transform agree immediately.
void Rigidbody::set_position(Vector3 p) {
  transform()->set_position(p);
  if (BodyRec* b = Rec()) {
    Transform* t = transform();
    b->body->setCenterOfMassTransform(ToBt(t->position(), t->rotation()) * b->frame);
    // Both halves of the pose are recorded although only the position was set, because the body
    // was just placed from both.
    b->lastPos = t->position();
    b->lastRot = t->rotation();
    // Drops a target left by an earlier MovePosition, which would otherwise still be pending after
    // the teleport. A rotation target is kept.
    b->hasTargetPos = false;
    if (!isKinematic_) b->body->activate(true);
  }
}

// Mirrors set_position: turning the object also swings an off-centre centre of mass, so the whole
// body pose is recomputed, and only the rotation target is dropped.
void Rigidbody::set_rotation(Quaternion q) {
  transform()->set_rotation(q);
  if (BodyRec* b = Rec()) {
    Transform* t = transform();
    b->body->setCenterOfMassTransform(ToBt(t->position(), t->rotation()) * b->frame);
    b->lastPos = t->position();
    b->lastRot = t->rotation();
    b->hasTargetRot = false;
    if (!isKinematic_) b->body->activate(true);
  }
}

// For a live kinematic body this only records a target and moves nothing yet, so position() still
// gives the old place right after the call. Any other body is teleported at once.
void Rigidbody::MovePosition(Vector3 p) {
  BodyRec* b = Rec();
  if (b && isKinematic_) {
    b->hasTargetPos = true;
    b->targetPos = p;
  } else {
    set_position(p);
  }
}

void Rigidbody::MoveRotation(Quaternion q) {
  BodyRec* b = Rec();
  if (b && isKinematic_) {
    b->hasTargetRot = true;
    b->targetRot = q.normalized();
  } else {
    set_rotation(q);
  }
}

void Rigidbody::Sleep() {
  if (BodyRec* b = Rec(); b && !isKinematic_) {
    // The velocities are cleared first, so the body does not carry on with its old motion when it
    // wakes.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant is used because Bullet's ordinary setter leaves the state alone when
    // deactivation or simulation is disabled for the body.
    b->body->forceActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (BodyRec* b = Rec(); b && !isKinematic_) b->body->activate(true);
}

// False for a kinematic body and for one without a live body, so it does not tell whether the body
// is simulated at all.
bool Rigidbody::IsSleeping() const {
  BodyRec* b = Rec();
  return b && !isKinematic_ && !b->body->isActive();
}

namespace {

// World inertia times a vector.
btVector3 InertiaTimes(const btRigidBody* body, const btVector3& v) {
  // The inertia is diagonal only in the body's own axes, so the vector is rotated into them,
  // scaled and rotated back.
  const btMatrix3x3& R = body->getWorldTransform().getBasis();
  btVector3 local = R.transpose() * v;
  btVector3 inv = body->getInvInertiaDiagLocal();
  // Bullet stores the inverse diagonal. An inverse of 0 marks an axis that cannot turn, and it
  // yields 0 here instead of a division by zero: (0.5, 0, 0.25) gives (2, 0, 4).
  btVector3 I(inv.x() > 0 ? 1.0f / inv.x() : 0, inv.y() > 0 ? 1.0f / inv.y() : 0, inv.z() > 0 ? 1.0f / inv.z() : 0);
  return R * (local * I);
}

}  // namespace

// Forces build up in Bullet until the next step, while impulses change the velocity at once. The
// two modes that ignore mass are scaled by mass_ to cancel Bullet's division by it.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  BodyRec* b = Rec();
  if (isKinematic_) return;
  if (!b) {
    // With no body only the instant modes can be kept, as a change of the stored velocity: an
    // impulse of 10 on mass 2 adds 5. Continuous forces need a step to act on and are dropped.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  btRigidBody* body = b->body.get();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    case ForceMode::Acceleration: body->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body->applyCentralImpulse(f * mass_); break;
  }
  // Without this a sleeping body would not move under the force.
  body->activate(true);
}

// rotation() comes from the live body when there is one, so the local direction follows the
// simulated pose rather than the transform.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  BodyRec* b = Rec();
  // Unlike AddForce, nothing is stored when there is no body; the torque is dropped in every mode.
  if (isKinematic_ || !b) return;
  btRigidBody* body = b->body.get();
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body->applyTorque(t); break;
    // Torque is inertia times angular acceleration, so the request is multiplied by the world
    // inertia that Bullet will divide out again.
    case ForceMode::Acceleration: body->applyTorque(InertiaTimes(body, t)); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      // The velocity is changed directly, so the inertia plays no part; the angular factor must
      // then be applied by hand to keep locked axes still.
      body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
      break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  BodyRec* b = Rec();
  if (isKinematic_ || !b) {
    // Without a body there is no centre of mass to twist around, so only the linear part survives,
    // under AddForce's rules.
    if (!b && !isKinematic_) AddForce(force, mode);
    return;
  }
  btRigidBody* body = b->body.get();
  // Bullet expects the offset from the centre of mass in world axes, not a world position.
  btVector3 rel = ToBt(position) - body->getCenterOfMassPosition();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body->applyForce(f, rel); break;
    // Scaling by mass makes the linear response independent of mass; the turning response still
    // depends on the body's inertia.
    case ForceMode::Acceleration: body->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: body->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body->applyImpulse(f * mass_, rel); break;
  }
  body->activate(true);
}

// Pushes the body at the point of its merged collider box nearest to the blast, so an off-centre
// hit also turns it. Needs a live, non-kinematic body.
void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  BodyRec* b = Rec();
  if (isKinematic_ || !b) return;
  Vector3 com = worldCenterOfMass();
  Vector3 nearest = com;
  bool any = false;
  Bounds all;
  // Only solid colliders count. Their boxes are merged into one, so the nearest point may lie in a
  // gap between them; a body without solids uses its centre of mass.
  for (auto* r : b->solids) {
    Bounds bb = r->collider->bounds();
    if (!any)
      all = bb;
    else
      all.Encapsulate(bb);
    any = true;
  }
  if (any) nearest = all.ClosestPoint(explosionPosition);
  float distance = Vector3::Distance(explosionPosition, nearest);
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // The strength falls off linearly: at distance 4 with radius 10 it is 0.6, and at the edge 0. A
  // radius of zero or less means no limit and full strength at any distance.
  float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
  // The blast is lowered for the direction only, which tilts the push upwards; distance and
  // falloff still use the real position.
  Vector3 origin = explosionPosition - Vector3::up() * upwardsModifier;
  Vector3 dir = nearest - origin;
  // When the origin coincides with the nearest point there is no direction to push in, so the
  // centre of mass is tried, and straight up if that coincides too. Otherwise a zero vector would
  // be normalized.
  if (dir.sqrMagnitude() < 1e-10f) dir = com - origin;
  if (dir.sqrMagnitude() < 1e-10f) dir = Vector3::up();
  AddForceAtPosition(dir.normalized() * (explosionForce * falloff), nearest, mode);
}

// ---- Joint ----

Joint::Joint(const Joint& o)
    : Behaviour(o),
      connectedBody_(o.connectedBody_),
      anchor_(o.anchor_),
      connectedAnchor_(o.connectedAnchor_),
      autoConfigure_(o.autoConfigure_),
      axis_(o.axis_),
      breakForce_(o.breakForce_),
      breakTorque_(o.breakTorque_),
      enableCollision_(o.enableCollision_) {}

// The scene's record points back to this joint, so it has to go before the joint's memory does.
Joint::~Joint() {
  if (rec_) rec_->scene->RemoveJoint(this);
}

void Joint::OnEnable() { CurrentScene().AddJoint(this); }

void Joint::OnDisable() {
  if (rec_) rec_->scene->RemoveJoint(this);
}

// The setters below store their value first and then call this. A disabled joint has no record, so
// for it the value is simply kept.
void Joint::Rebuild() {
  if (rec_) rec_->scene->JointChanged(rec_);
}

void Joint::set_connectedBody(Rigidbody* rb) {
  connectedBody_ = rb;
  Rebuild();
}
void Joint::set_anchor(Vector3 a) {
  anchor_ = a;
  Rebuild();
}
void Joint::set_connectedAnchor(Vector3 a) {
  connectedAnchor_ = a;
  Rebuild();
}
void Joint::set_autoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  Rebuild();
}
void Joint::set_axis(Vector3 a) {
  axis_ = a;
  Rebuild();
}
void Joint::set_enableCollision(bool on) {
  enableCollision_ = on;
  Rebuild();
}

// Pushes limits and motor into the existing constraint without rebuilding it. Before the
// constraint has been made there is nothing to update, and the call returns.
void HingeJoint::Apply() {
  physics_detail::JointRec* r = Joint::rec_ ? Joint::rec_ : nullptr;
  if (!r || !r->constraint) return;
  auto* h = static_cast<btHingeConstraint*>(r->constraint.get());
  // Bullet takes radians, and a lower limit above the upper one, as in (1, -1), leaves the hinge
  // free.
  if (useLimits_)
    h->setLimit(limits_.min * Mathf::Deg2Rad, limits_.max * Mathf::Deg2Rad);
  else
    h->setLimit(1.0f, -1.0f);
  // Bullet wants the largest impulse per step rather than a force, hence the factor of the step
  // time: a force of 100 at 0.02 s becomes 2.
  if (useMotor_)
    h->enableAngularMotor(true, motor_.targetVelocity * Mathf::Deg2Rad, motor_.force * r->scene->stepTime());
  else
    h->enableMotor(false);
  // The new limits or motor would have no effect on a sleeping body until it woke.
  h->getRigidBodyA().activate(true);
}

float HingeJoint::angle() const {
  physics_detail::JointRec* r = Joint::rec_;
  if (!r) return 0;
  // Flushing makes a pending constraint, so the angle can be read right after the joint was added
  // or changed; 0 is returned if none could be made.
  r->scene->Flush();
  if (!r->constraint) return 0;
  auto* h = static_cast<btHingeConstraint*>(r->constraint.get());
  return h->getHingeAngle() * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const {
  physics_detail::JointRec* r = Joint::rec_;
  // There is no flush here, so the result is 0 until the constraint exists.
  if (!r || !r->constraint || !r->a) return 0;
  auto* h = static_cast<btHingeConstraint*>(r->constraint.get());
  const btRigidBody& A = h->getRigidBodyA();
  const btRigidBody& B = h->getRigidBodyB();
  // A Bullet hinge turns about the z axis of its frame, which is the third column, brought here
  // from body A's space to world space.
  btVector3 axis = A.getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
  // Only the relative spin along the hinge axis counts, so two bodies turning together read 0.
  return (A.getAngularVelocity() - B.getAngularVelocity()).dot(axis) * Mathf::Rad2Deg;
}

}  // namespace engine

namespace {
// Documents cannot hold infinity: the largest float stands for it.
float ToDocument(float v) { return v > std::numeric_limits<float>::max() ? std::numeric_limits<float>::max() : v; }
float FromDocument(float v) { return v >= std::numeric_limits<float>::max() ? engine::Mathf::Infinity : v; }
}  // namespace

void engine::PhysicMaterial::Bind() {
  RegisterType<PhysicMaterial>("PhysicMaterial")
      .Field("name", &PhysicMaterial::name)
      .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
      .Field("staticFriction", &PhysicMaterial::staticFriction)
      .Field("bounciness", &PhysicMaterial::bounciness)
      .Field("frictionCombine", &PhysicMaterial::frictionCombine)
      .Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

void engine::JointSpring::Bind() {
  RegisterType<JointSpring>("JointSpring")
      .Field("spring", &JointSpring::spring)
      .Field("damper", &JointSpring::damper)
      .Field("targetPosition", &JointSpring::targetPosition);
}

void engine::JointLimits::Bind() {
  RegisterType<JointLimits>("JointLimits")
      .Field("min", &JointLimits::min)
      .Field("max", &JointLimits::max)
      .Field("bounciness", &JointLimits::bounciness);
}

void engine::JointMotor::Bind() {
  RegisterType<JointMotor>("JointMotor")
      .Field("targetVelocity", &JointMotor::targetVelocity)
      .Field("force", &JointMotor::force)
      .Field("freeSpin", &JointMotor::freeSpin);
}

void engine::SoftJointLimit::Bind() {
  RegisterType<SoftJointLimit>("SoftJointLimit")
      .Field("limit", &SoftJointLimit::limit)
      .Field("bounciness", &SoftJointLimit::bounciness);
}

// Registered as plain fields, like the other small value types here, since they have no setters to
// run and no scene to notify.
void engine::WheelFrictionCurve::Bind() {
  RegisterType<WheelFrictionCurve>("WheelFrictionCurve")
      .Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
      .Field("extremumValue", &WheelFrictionCurve::extremumValue)
      .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
      .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
      .Field("stiffness", &WheelFrictionCurve::stiffness);
}

// Vertices and triangles are separate lists, and nothing here checks that the indices fall within
// the vertices.
void engine::CollisionMesh::Bind() {
  RegisterType<CollisionMesh>("CollisionMesh")
      .Field("vertices", &CollisionMesh::vertices)
      .Field("triangles", &CollisionMesh::triangles);
}

// Values go through the setters, so loaded data gets the same treatment as values set from code: a
// mass of 0 becomes 1e-7 and negative drag 0. Centre of mass and inertia overrides are not
// registered.
void engine::Rigidbody::Bind() {
  RegisterType<Rigidbody>("Rigidbody")
      .Property("mass", &Rigidbody::mass, &Rigidbody::set_mass)
      .Property("drag", &Rigidbody::drag, &Rigidbody::set_drag)
      .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::set_angularDrag)
      .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::set_useGravity)
      .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::set_isKinematic)
      .Property(
          "constraints", [](const Rigidbody* r) { return r->constraints(); },
          [](Rigidbody* r, int c) { r->set_constraints(c); })
      .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::set_maxAngularVelocity);
}

// Only the shared material is registered, so reading the property does not trigger the private
// clone that material() would make.
void engine::Collider::Bind() {
  RegisterType<Collider>("Collider")
      .Property("isTrigger", &Collider::isTrigger, &Collider::set_isTrigger)
      .Property("sharedMaterial", &Collider::sharedMaterial, &Collider::set_sharedMaterial);
}

void engine::BoxCollider::Bind() {
  RegisterType<BoxCollider>("BoxCollider")
      .Base<Collider>()
      .Property("center", &BoxCollider::center, &BoxCollider::set_center)
      .Property("size", &BoxCollider::size, &BoxCollider::set_size);
}

void engine::SphereCollider::Bind() {
  RegisterType<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Property("center", &SphereCollider::center, &SphereCollider::set_center)
      .Property("radius", &SphereCollider::radius, &SphereCollider::set_radius);
}

// Because direction goes through its setter, an out-of-range value is logged and the collider
// keeps the axis it had.
void engine::CapsuleCollider::Bind() {
  RegisterType<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Property("center", &CapsuleCollider::center, &CapsuleCollider::set_center)
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::set_height)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::set_direction);
}

void engine::MeshCollider::Bind() {
  RegisterType<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Property(
          "sharedMesh", [](const MeshCollider* m) { return std::const_pointer_cast<CollisionMesh>(m->sharedMesh()); },
          [](MeshCollider* m, std::shared_ptr<CollisionMesh> mesh) { m->set_sharedMesh(std::move(mesh)); })
      .Property("convex", &MeshCollider::convex, &MeshCollider::set_convex);
}

// Only settings are registered. The steering angle, spin and travel that GetWorldPose uses are
// left out.
void engine::WheelCollider::Bind() {
  RegisterType<WheelCollider>("WheelCollider")
      .Base<Collider>()
      .Property("center", &WheelCollider::center, &WheelCollider::set_center)
      .Property("radius", &WheelCollider::radius, &WheelCollider::set_radius)
      .Property("suspensionDistance", &WheelCollider::suspensionDistance, &WheelCollider::set_suspensionDistance)
      .Property("suspensionSpring", &WheelCollider::suspensionSpring, &WheelCollider::set_suspensionSpring)
      .Property("forceAppPointDistance", &WheelCollider::forceAppPointDistance,
                &WheelCollider::set_forceAppPointDistance)
      .Property("mass", &WheelCollider::mass, &WheelCollider::set_mass)
      .Property("wheelDampingRate", &WheelCollider::wheelDampingRate, &WheelCollider::set_wheelDampingRate)
      .Property("forwardFriction", &WheelCollider::forwardFriction, &WheelCollider::set_forwardFriction)
      .Property("sidewaysFriction", &WheelCollider::sidewaysFriction, &WheelCollider::set_sidewaysFriction);
}

void engine::Joint::Bind() {
  RegisterType<Joint>("Joint")
      .Property(
          "connectedBody", [](const Joint* j) { return Handle<Rigidbody>(j->connectedBody()); },
          [](Joint* j, Handle<Rigidbody> rb) { j->set_connectedBody(rb.get()); })
      .Property("anchor", &Joint::anchor, &Joint::set_anchor)
      .Property("connectedAnchor", &Joint::connectedAnchor, &Joint::set_connectedAnchor)
      .Property("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor,
                &Joint::set_autoConfigureConnectedAnchor)
      .Property("axis", &Joint::axis, &Joint::set_axis)
      .Property(
          "breakForce", [](const Joint* j) { return ToDocument(j->breakForce()); },
          [](Joint* j, float f) { j->set_breakForce(FromDocument(f)); })
      .Property(
          "breakTorque", [](const Joint* j) { return ToDocument(j->breakTorque()); },
          [](Joint* j, float t) { j->set_breakTorque(FromDocument(t)); })
      .Property("enableCollision", &Joint::enableCollision, &Joint::set_enableCollision);
}

// Adds nothing of its own: all its settings come from the Joint base.
void engine::FixedJoint::Bind() {
  RegisterType<FixedJoint>("FixedJoint").Base<Joint>();
}

// Limits, motor and spring are each registered as a whole struct beside the flag that switches
// them on, so values are kept even while their flag is off.
void engine::HingeJoint::Bind() {
  RegisterType<HingeJoint>("HingeJoint")
      .Base<Joint>()
      .Property("useLimits", &HingeJoint::useLimits, &HingeJoint::set_useLimits)
      .Property("limits", &HingeJoint::limits, &HingeJoint::set_limits)
      .Property("useMotor", &HingeJoint::useMotor, &HingeJoint::set_useMotor)
      .Property("motor", &HingeJoint::motor, &HingeJoint::set_motor)
      .Property("useSpring", &HingeJoint::useSpring, &HingeJoint::set_useSpring)
      .Property("spring", &HingeJoint::spring, &HingeJoint::set_spring);
}

void engine::CharacterJoint::Bind() {
  RegisterType<CharacterJoint>("CharacterJoint")
      .Base<Joint>()
      .Property("swingAxis", &CharacterJoint::swingAxis, &CharacterJoint::set_swingAxis)
      .Property("lowTwistLimit", &CharacterJoint::lowTwistLimit, &CharacterJoint::set_lowTwistLimit)
      .Property("highTwistLimit", &CharacterJoint::highTwistLimit, &CharacterJoint::set_highTwistLimit)
      .Property("swing1Limit", &CharacterJoint::swing1Limit, &CharacterJoint::set_swing1Limit)
      .Property("swing2Limit", &CharacterJoint::swing2Limit, &CharacterJoint::set_swing2Limit);
}

// As with the other joints, Base brings in the shared anchor, axis and break settings, so only the
// spring's own values are listed.
void engine::SpringJoint::Bind() {
  RegisterType<SpringJoint>("SpringJoint")
      .Base<Joint>()
      .Property("spring", &SpringJoint::spring, &SpringJoint::set_spring)
      .Property("damper", &SpringJoint::damper, &SpringJoint::set_damper)
      .Property("minDistance", &SpringJoint::minDistance, &SpringJoint::set_minDistance)
      .Property("maxDistance", &SpringJoint::maxDistance, &SpringJoint::set_maxDistance);
}
