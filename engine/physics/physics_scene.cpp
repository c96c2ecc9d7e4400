// The Bullet world behind the physics components: registration, shape and body building,
// transform sync, the fixed step and contact/trigger event delivery.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/base/log.h"
#include "engine/physics/bullet_private.h"
#include "engine/scene/time.h"

namespace engine::physics_detail {

// Built on first use and shared by all scenes. A scene notices a changed layer matrix by comparing
// matrixVersion with the copy it keeps.
Settings& GlobalSettings() {
  static Settings s;
  return s;
}

PhysicsScene& CurrentScene() { return World::Current().Module<PhysicsModule>().scene(); }

namespace {

constexpr float kContactOffset = 0.01f;  // contacts count from this separation on

// BuildShape stores the record in the shape's user pointer. The compound that RebuildBody makes,
// and the single triangles Bullet takes from a mesh, carry none, so callers must handle null and
// fall back to the object and child index.
ColliderRec* RecFromShape(const btCollisionShape* s) {
  return s ? static_cast<ColliderRec*>(s->getUserPointer()) : nullptr;
}

// Colliders of a compound body's children decide per pair.
bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
  ColliderRec* ra = RecFromShape(a);
  ColliderRec* rb = RecFromShape(b);
  // The broadphase lets two objects through as soon as one pair of their colliders may collide, so
  // the remaining pairs are sorted out here. Shapes without a record are let through.
  if (!ra || !rb || ra->scene != rb->scene) return true;
  return ra->scene->ShouldCollide(ra, rb);
}

float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
  auto prio = [](PhysicMaterialCombine m) {
    switch (m) {
      case PhysicMaterialCombine::Average: return 0;
      case PhysicMaterialCombine::Minimum: return 1;
      case PhysicMaterialCombine::Multiply: return 2;
      case PhysicMaterialCombine::Maximum: return 3;
    }
    return 0;
  };
  PhysicMaterialCombine m = prio(ma) >= prio(mb) ? ma : mb;
  switch (m) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

void CombinedMaterial(const ColliderRec* a, const ColliderRec* b, btScalar& friction, btScalar& restitution) {
  // Stands in for a missing record or material, so both sides have values and modes to combine.
  static const PhysicMaterial kDefault;
  const PhysicMaterial& ma = a && a->collider->sharedMaterial() ? *a->collider->sharedMaterial() : kDefault;
  const PhysicMaterial& mb = b && b->collider->sharedMaterial() ? *b->collider->sharedMaterial() : kDefault;
  friction = Combine(ma.dynamicFriction, mb.dynamicFriction, ma.frictionCombine, mb.frictionCombine);
  restitution = Combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine);
}

ColliderRec* RecFromWrapper(const btCollisionObjectWrapper* w, int index) {
  // The child shape names its collider directly. If it has no record, the object does: a
  // collider's own object points to it, and a body looks it up by child index.
  if (ColliderRec* r = RecFromShape(w->getCollisionShape())) return r;
  const btCollisionObject* o = w->getCollisionObject();
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodyRec*>(o->getUserPointer());
    return b->scene->RecFor(o, index);
  }
  return nullptr;
}

// Bullet calls this when it adds a contact point for objects flagged CF_CUSTOM_MATERIAL_CALLBACK,
// which AddOwnObject and RebuildBody set. It replaces Bullet's own friction and restitution with
// those of the materials.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
  ColliderRec* a = RecFromWrapper(w0, index0);
  ColliderRec* b = RecFromWrapper(w1, index1);
  if (!a || !b) return false;
  CombinedMaterial(a, b, cp.m_combinedFriction, cp.m_combinedRestitution);
  return true;
}

// These hooks are globals of Bullet, shared by all worlds in the process. They work for several
// scenes because each callback finds its scene through the records.
struct InstallCallbacks {
  InstallCallbacks() {
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
    gContactAddedCallback = &ContactAdded;
  }
};

// The pair cache asks this when two boxes begin to overlap and then keeps the answer for as long
// as the pair exists. A change of layer or ignore list therefore needs Refilter to be seen.
struct PairFilter : btOverlapFilterCallback {
  PhysicsScene* scene;
  explicit PairFilter(PhysicsScene* s) : scene(s) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return scene->ObjectsMayCollide(static_cast<btCollisionObject*>(p0->m_clientObject),
                                    static_cast<btCollisionObject*>(p1->m_clientObject));
  }
};

// Trigger pairs only need to know whether the shapes overlap. Where their cores overlap, GJK's
// penetration step reports a nominal depth along the line between the centres instead of running
// EPA for a depth nobody reads.
struct NominalPenetration : btConvexPenetrationDepthSolver {
  bool calcPenDepth(btSimplexSolverInterface&, const btConvexShape* a, const btConvexShape* b, const btTransform& ta,
                    const btTransform& tb, btVector3& v, btVector3& pa, btVector3& pb, btIDebugDraw*) override {
    btVector3 n = ta.getOrigin() - tb.getOrigin();  // from b towards a
    // With coinciding centres there is no direction to normalize and the division would give NaN,
    // so GJK's own axis is used, or straight up when that is zero too.
    if (n.length2() < SIMD_EPSILON) n = v.length2() > SIMD_EPSILON ? v : btVector3(0, 1, 0);
    n.normalize();
    v = n;  // GJK drops a penetration without an axis
    // Two margins of 0.04 give a depth of 0.08, and the floor keeps it above zero for shapes
    // without margin. pb lies that far from pa towards a, which GJK reports as a negative
    // distance. For triggers just the sign matters later on.
    btScalar depth = std::max(a->getMargin() + b->getMargin(), btScalar(1e-3));
    pa = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
    pb = pa + n * depth;
    return true;
  }
};

// Convex pairs with a trigger on one side: GJK closest points with the nominal penetration, and
// each step's points replace the last ones, so the pair touches exactly while the shapes overlap.
class TriggerOverlapAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                          const btCollisionObjectWrapper* w1)
      : btActivatingCollisionAlgorithm(ci, w0, w1) {}
  // The manifold belongs to this algorithm, so it goes back to the dispatcher together with it. It
  // is null if the pair was never processed.
  ~TriggerOverlapAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }
  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    out->setPersistentManifold(manifold_);
    // Bullet normally keeps old points until they drift past the breaking threshold, which would
    // leave a trigger touched after the shapes have parted.
    manifold_->clearManifold();
    static NominalPenetration nominal;
    auto* a = static_cast<const btConvexShape*>(w0->getCollisionShape());
    auto* b = static_cast<const btConvexShape*>(w1->getCollisionShape());
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(a, b, &simplex, &nominal);
    btGjkPairDetector::ClosestPointInput in;
    // Lets GJK give up early on shapes too far apart to matter. With margins of 0.04 each, a
    // threshold of 0.02 and no extra distance the reach is 0.1. It is passed squared, as 0.01.
    btScalar reach = a->getMargin() + b->getMargin() + manifold_->getContactBreakingThreshold() +
                     out->m_closestPointDistanceThreshold;
    in.m_maximumDistanceSquared = reach * reach;
    in.m_transformA = w0->getWorldTransform();
    in.m_transformB = w1->getWorldTransform();
    gjk.getClosestPoints(in, *out, info.m_debugDraw);
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // A fraction of 1 means the whole motion is free: triggers do not limit continuous movement.
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& out) override {
    if (manifold_) out.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};
// The dispatcher's pool hands out elements of one size, large enough for Bullet's own algorithms.
// A bigger object would write past its element.
static_assert(sizeof(TriggerOverlapAlgorithm) <= sizeof(btConvexConvexAlgorithm), "fits the algorithm pool");

// Takes the world's trigger pairs of convex shapes that Bullet has no closed-form test for.
class GameDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                      btPersistentManifold* shared, ebtDispatcherQueryType type) override {
    // Closest-point queries, and callers that bring their own manifold, keep Bullet's algorithm,
    // because TriggerOverlapAlgorithm clears and releases the manifold it works on.
    if (type == BT_CONTACT_POINT_ALGORITHMS && !shared && TriggerPair(w0, w1)) {
      btCollisionAlgorithmConstructionInfo ci;
      ci.m_dispatcher1 = this;
      // The memory has to come from the dispatcher, since Bullet runs the destructor and returns
      // the memory to the dispatcher when the pair ends.
      void* mem = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
      return new (mem) TriggerOverlapAlgorithm(ci, w0, w1);
    }
    return btCollisionDispatcher::findAlgorithm(w0, w1, shared, type);
  }

 private:
  static bool TriggerPair(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    if (!o0->getBroadphaseHandle() || !o1->getBroadphaseHandle()) return false;  // queries
    // AddOwnObject gives triggers CF_NO_CONTACT_RESPONSE, so two objects that both respond are an
    // ordinary solid pair.
    if (o0->hasContactResponse() && o1->hasContactResponse()) return false;
    const btCollisionShape* s0 = w0->getCollisionShape();
    const btCollisionShape* s1 = w1->getCollisionShape();
    if (!s0->isConvex() || !s1->isConvex()) return false;
    int t0 = s0->getShapeType(), t1 = s1->getShapeType();
    // A triangle counts as convex in Bullet, so the triangles of a mesh would pass the test above.
    if (t0 == TRIANGLE_SHAPE_PROXYTYPE || t1 == TRIANGLE_SHAPE_PROXYTYPE) return false;
    auto simple = [](int t) { return t == SPHERE_SHAPE_PROXYTYPE || t == BOX_SHAPE_PROXYTYPE; };
    return !simple(t0) || !simple(t1);  // sphere-sphere, sphere-box and box-box have their own tests
  }
};

// Recomputes contact friction every step while any collider has a material (materials may change
// between steps).
class GameWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  PhysicsScene* scene = nullptr;
  // Set by AddCollider for a collider with a material and by MaterialsChanged. While it is off,
  // the per-step walk over all contact points is skipped.
  bool refreshMaterials = false;

 protected:
  // Runs after the narrow phase and before the solver, so the values written here take effect in
  // the same step. Points that persist from earlier steps need this, as ContactAdded set their
  // values when they were added.
  void solveConstraints(btContactSolverInfo& info) override {
    if (refreshMaterials) {
      btDispatcher* d = getDispatcher();
      for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
          btManifoldPoint& p = m->getContactPoint(k);
          ColliderRec* a = scene->RecFor(m->getBody0(), p.m_index0);
          ColliderRec* b = scene->RecFor(m->getBody1(), p.m_index1);
          if (a && b) CombinedMaterial(a, b, p.m_combinedFriction, p.m_combinedRestitution);
        }
      }
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
  }
  // Only bodies move in the step: the boxes of the scene's own collision objects (static colliders
  // and triggers) are updated where the scene moves them.
  void updateAabbs() override {
    for (int i = 0, n = m_collisionObjects.size(); i < n; ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      // Sleeping bodies have not moved and keep their boxes. UpdateBodyTriggers and PollCollider
      // call updateSingleAabb for the objects left out here.
      if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY && o->isActive()) updateSingleAabb(o);
    }
  }
};

// Fills the gap with the last element, so the order changes. That suits the wheel and trigger
// lists; the solids need DetachCollider's handling because their positions match compound
// children. A missing element is ignored.
template <typename T>
void SwapRemove(std::vector<T*>& v, T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Exact comparison is enough: the stored pose was read from the same transform, so one that nobody
// touched compares equal.
bool SameVec(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameQuat(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The centre is in the collider's local space, before scaling. A mesh has no offset, as its
// vertices are already relative to the transform.
Vector3 ColliderCenter(const Collider* c) {
  switch (c->kind()) {
    case Collider::Kind::Box: return static_cast<const BoxCollider*>(c)->center();
    case Collider::Kind::Sphere: return static_cast<const SphereCollider*>(c)->center();
    case Collider::Kind::Capsule: return static_cast<const CapsuleCollider*>(c)->center();
    case Collider::Kind::Wheel: return static_cast<const WheelCollider*>(c)->center();
    case Collider::Kind::Mesh: return {};
  }
  return {};
}

// Volume used to share the body's mass among its colliders.
float ShapeVolume(const ColliderRec* r) {
  const btCollisionShape* s = r->shape.get();
  if (!s) return 0;
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return 8.0f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float rr = static_cast<const btSphereShape*>(s)->getRadius();
      return 4.18879f * rr * rr * rr;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      float rr = c->getRadius();
      return 4.18879f * rr * rr * rr + 3.14159f * rr * rr * 2.0f * c->getHalfHeight();
    }
    default: {
      // Other shapes, such as hulls, count with their bounding box: one that spans 2 by 1 by 1
      // counts as about 2 however much of the box it fills.
      btVector3 lo, hi;
      s->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 d = hi - lo;
      return std::max(0.0f, d.x() * d.y() * d.z());
    }
  }
}

}  // namespace

// Pose of a point given in ct's local space, in the unscaled space of bodyT; false when ct is not
// below bodyT.
bool RelativePose(const Transform* ct, const Transform* bodyT, Vector3 point, Vector3& pos, Quaternion& rot) {
  // On the body's own transform there is no chain to walk. The body's scale is applied, while its
  // rotation and position stay out because they are part of the body's pose.
  if (ct == bodyT) {
    pos = Vector3::Scale(bodyT->lossyScale(), point);
    rot = Quaternion::identity();
    return true;
  }
  // Each step scales, rotates and moves the point into the parent's space until bodyT is reached.
  // A child at (1, 0, 0) below a body scaled by 2 ends at (2, 0, 0), since the body's scale is
  // applied last.
  Vector3 p = ct->localRotation() * Vector3::Scale(ct->localScale(), point) + ct->localPosition();
  Quaternion q = ct->localRotation();
  const Transform* x = ct->parent();
  while (x && x != bodyT) {
    p = x->localRotation() * Vector3::Scale(x->localScale(), p) + x->localPosition();
    q = x->localRotation() * q;
    x = x->parent();
  }
  // The chain ended at a root without meeting bodyT. pos and rot are left as they were, so the
  // caller must look at the result before using them.
  if (!x) return false;
  pos = Vector3::Scale(bodyT->lossyScale(), p);
  rot = q;
  return true;
}

// ---- construction ----

PhysicsScene::PhysicsScene() {
  // A function-local static, so the first scene installs the hooks and later ones leave them
  // alone.
  static InstallCallbacks install;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<GameDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // Held as a GameWorld until its scene pointer is set, because solveConstraints uses that pointer
  // to find records. The world keeps raw pointers to the parts above, which the scene owns.
  auto w = std::make_unique<GameWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  w->scene = this;
  world_ = std::move(w);
  filter_ = std::make_unique<PairFilter>(this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBt(GlobalSettings().gravity));
  // Takes the current version, so the first Step does not refilter everything for a matrix that is
  // already in use.
  matrixVersion_ = GlobalSettings().matrixVersion;
  stepTime_ = Time::fixedDeltaTime();
}

// Takes things apart in order of dependence: constraints before the bodies they link, then bodies,
// then collider objects. Each component's rec_ is cleared, as components can outlive the scene and
// would otherwise keep a dangling pointer.
PhysicsScene::~PhysicsScene() {
  for (auto& j : joints_) {
    if (j->constraint) world_->removeConstraint(j->constraint.get());
    if (j->joint) j->joint->rec_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    if (b->rb) b->rb->rec_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->inWorld) world_->removeCollisionObject(c->object.get());
    if (c->collider) c->collider->rec_ = nullptr;
  }
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
  // Destroyed here so that it goes before the solver, broadphase and dispatcher it points to,
  // whatever the order of the members.
  world_.reset();
}

// Bullet passes new gravity to active bodies alone. Going through ApplyBodySettings reaches
// sleeping ones as well and keeps it at zero for those that do not use gravity.
void PhysicsScene::SetGravity(Vector3 g) {
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_)
    if (b->body) ApplyBodySettings(b.get());
}

// ---- registration ----

void PhysicsScene::AddCollider(Collider* c) {
  // layout_ counts changes in which colliders exist and where they are attached. PollTransforms
  // and the listener cache in GatherAndDeliverContacts compare it with their own copy and rebuild
  // when it differs.
  ++layout_;
  if (c->rec_) return;
  auto r = std::make_unique<ColliderRec>();
  r->scene = this;
  r->collider = c;
  r->id = static_cast<uint32_t>(c->GetInstanceID());
  // The record knows its place in colliders_, so RemoveCollider can take it out without a search.
  // Any code that moves records must keep this up to date.
  r->index = colliders_.size();
  r->layer = c->gameObject()->layer();
  r->trigger = c->isTrigger();
  r->wheel = c->kind() == Collider::Kind::Wheel;
  c->rec_ = r.get();
  if (c->sharedMaterial()) static_cast<GameWorld*>(world_.get())->refreshMaterials = true;
  colliders_.push_back(std::move(r));
  // Nothing enters Bullet yet. The next flush finds the body and builds the shape, when the rest
  // of the object has had time to be set up.
  dirty_ = true;
}

void PhysicsScene::RemoveCollider(Collider* c) {
  ++layout_;
  ColliderRec* r = c->rec_;
  if (!r) return;
  // The pairs hold raw pointers to the record, so they go first. They vanish without an Exit
  // event, because those are made from entries still in pairs_.
  DropPairsOf(r);
  DetachCollider(r);
  size_t i = r->index;
  c->rec_ = nullptr;
  // The last record moves into the gap and learns its new index. polled_ may still name the
  // removed record, but the raised layout_ makes PollTransforms refill that list before reading
  // it.
  if (i + 1 != colliders_.size()) {
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
  }
  colliders_.pop_back();
}

// Marks the work and leaves it to the flush, so several changes between two flushes cost a single
// rebuild.
void PhysicsScene::ColliderShapeChanged(ColliderRec* r) {
  r->shapeDirty = true;
  dirty_ = true;
}

// A new trigger state or owner decides whether the collider is part of a body or has its own
// object, so it is attached afresh and not just rebuilt.
void PhysicsScene::ColliderFilterChanged(ColliderRec* r) {
  r->pendingAttach = true;
  r->shapeDirty = true;
  dirty_ = true;
}

// Existing contact points keep the friction they got when they were added, so a material change
// reaches them through the per-step refresh.
void PhysicsScene::MaterialsChanged() { static_cast<GameWorld*>(world_.get())->refreshMaterials = true; }

void PhysicsScene::AddBody(Rigidbody* rb) {
  ++layout_;
  if (rb->rec_) return;
  auto b = std::make_unique<BodyRec>();
  b->scene = this;
  b->rb = rb;
  b->index = bodies_.size();
  rb->rec_ = b.get();
  bodies_.push_back(std::move(b));
  // The Bullet body is made in FlushNow, which first collects the colliders below this object.
  dirty_ = true;
}

void PhysicsScene::RemoveBody(Rigidbody* rb) {
  ++layout_;
  BodyRec* b = rb->rec_;
  if (!b) return;
  // Walks a copy, so the loop stays valid if DestroyConstraint takes the joint out of b->joints.
  // The pending mark lets the next flush build the joint again.
  for (JointRec* j : std::vector<JointRec*>(b->joints)) {
    DestroyConstraint(j);
    j->pending = true;
    dirty_ = true;
  }
  if (b->body) {
    // The component keeps the motion, and RebuildBody starts from these values if the body is
    // registered again.
    rb->velocity_ = FromBt(b->body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
  }
  RemoveBodyFromWorld(b);
  for (ColliderRec* c : b->solids) {
    c->body = nullptr;
    c->pendingAttach = true;
  }
  // A trigger's object was flagged kinematic for following the body. It is removed so that
  // attaching creates one that fits the new situation, static or below another body.
  for (ColliderRec* c : b->triggers) {
    RemoveOwnObject(c);
    c->body = nullptr;
    c->pendingAttach = true;
  }
  for (WheelCollider* w : b->wheels)
    if (w->rec_) {
      w->rec_->body = nullptr;
      w->rec_->pendingAttach = true;
    }
  dirty_ = true;
  // The body goes before the compound it uses as its shape.
  b->body.reset();
  b->compound.reset();
  size_t i = b->index;
  rb->rec_ = nullptr;
  // Same removal as in RemoveCollider: the last record fills the gap and its index is corrected.
  if (i + 1 != bodies_.size()) {
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
  }
  bodies_.pop_back();
}

void PhysicsScene::BodyChanged(BodyRec* b) {
  b->shapeDirty = true;
  dirty_ = true;
}

void PhysicsScene::ApplyBodySettings(BodyRec* b) {
  btRigidBody* body = b->body.get();
  if (!body) return;
  Rigidbody* rb = b->rb;
  // Damping is worked out from the step length, so Step calls this again for all bodies when that
  // length changes. The fallback avoids dividing by zero.
  float dt = stepTime_ > 0 ? stepTime_ : 0.02f;
  // Bullet multiplies velocity by (1 - damping)^dt each step, while drag is meant as a factor of 1
  // - drag * dt. Drag 1 at dt 0.02 gives k = 0.02 and damping 1 - 0.98^50, about 0.636, which
  // Bullet turns back into 0.98 per step. From k = 1 on, the base would reach zero or less, so the
  // body simply stops.
  auto damping = [dt](float drag) {
    float k = drag * dt;
    if (k <= 0) return 0.0f;
    if (k >= 1) return 1.0f;
    return 1.0f - std::pow(1.0f - k, 1.0f / dt);
  };
  body->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
  if (rb->useGravity() && !rb->isKinematic()) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(world_->getGravity());
  } else {
    // Without this flag Bullet would give the body the world's gravity again whenever it is added
    // to the world.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  int c = rb->constraints();
  // A factor of 0 cancels motion along that axis: freezing just Y gives (1, 0, 1).
  body->setLinearFactor(btVector3(c & RigidbodyConstraints_FreezePositionX ? 0 : 1,
                                  c & RigidbodyConstraints_FreezePositionY ? 0 : 1,
                                  c & RigidbodyConstraints_FreezePositionZ ? 0 : 1));
  body->setAngularFactor(btVector3(c & RigidbodyConstraints_FreezeRotationX ? 0 : 1,
                                   c & RigidbodyConstraints_FreezeRotationY ? 0 : 1,
                                   c & RigidbodyConstraints_FreezeRotationZ ? 0 : 1));
  body->setSleepingThresholds(0.1f, 0.1f);
}

void PhysicsScene::ObjectDestroyed(GameObject&) {}

// ---- attaching colliders ----

BodyRec* PhysicsScene::ResolveBody(const Collider* c) const {
  // The nearest registered body wins, starting with the collider's own object. Inactive objects
  // are passed over but the walk goes on above them, and a body that is not registered with this
  // scene does not count.
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!g->activeInHierarchy()) continue;
    for (auto& comp : g->components())
      if (auto* rb = ComponentCast<Rigidbody>(comp.get()); rb && rb->rec_ && rb->rec_->scene == this) return rb->rec_;
  }
  return nullptr;
}

void PhysicsScene::DetachCollider(ColliderRec* r) {
  ++layout_;
  RemoveOwnObject(r);
  BodyRec* b = r->body;
  if (!b) return;
  // Cleared before the lists are edited; b still leads to the body. A collider without a body is
  // finished once its own object is gone.
  r->body = nullptr;
  if (r->wheel) {
    SwapRemove(b->wheels, static_cast<WheelCollider*>(r->collider));
    return;
  }
  // r->trigger is the state at the time of attaching, not the component's present flag, so the
  // right list is searched even after the flag has changed. AttachCollider relies on this by
  // updating it after the call.
  if (r->trigger) {
    SwapRemove(b->triggers, r);
    return;
  }
  auto it = std::find(b->solids.begin(), b->solids.end(), r);
  if (it == b->solids.end()) return;
  int idx = static_cast<int>(it - b->solids.begin());
  b->shapeDirty = true;
  dirty_ = true;
  // Bullet fills the gap with the last child, so the solids do the same: removing A from A, B, C
  // leaves C, B in both. RecFor depends on the match. A solid added since the last rebuild has no
  // child yet, hence the range check.
  if (b->body && b->compound && b->body->getCollisionShape() == b->compound.get()) {
    if (idx < b->compound->getNumChildShapes()) b->compound->removeChildShapeByIndex(idx);
    *it = b->solids.back();
    b->solids.pop_back();
    return;
  }
  b->solids.erase(it);
  if (b->body && b->body->getCollisionShape() == r->shape.get()) {
    // The body used this collider's shape directly: give it an empty one until it is rebuilt.
    bool was = b->inWorld;
    // Leaving the world drops the pairs and algorithms that were made for the old shape, so the
    // shape can be exchanged.
    RemoveBodyFromWorld(b);
    b->compound = std::make_unique<btCompoundShape>(false, 0);
    b->body->setCollisionShape(b->compound.get());
    if (was) AddBodyToWorld(b);
  }
}

void PhysicsScene::AttachCollider(ColliderRec* r) {
  ++layout_;
  Collider* c = r->collider;
  BodyRec* b = ResolveBody(c);
  // Detaching comes before the record's trigger state and body are updated, since the old values
  // tell which list holds it.
  DetachCollider(r);
  r->pendingAttach = false;
  r->layer = c->gameObject()->layer();
  bool wasTrigger = r->trigger;
  r->trigger = c->isTrigger();
  // A wheel gets no shape and no collision object. It is just listed with its body, and without a
  // body it stays unattached.
  if (c->kind() == Collider::Kind::Wheel) {
    if (b) {
      r->body = b;
      b->wheels.push_back(static_cast<WheelCollider*>(c));
    }
    return;
  }
  if (wasTrigger != r->trigger) r->shapeDirty = true;
  // Without a body a mesh may be used as triangles, with one it has to be a hull, so crossing
  // between the two needs a new shape.
  if (c->kind() == Collider::Kind::Mesh && (b != nullptr) == r->concave) r->shapeDirty = true;
  r->body = b;  // BuildShape reads it
  if (r->shapeDirty || !r->shape) BuildShape(r);
  // A mesh without vertices, for example, yields no shape. The collider then stays out of the
  // world until its shape is marked dirty and FlushNow tries again.
  if (!r->shape) {
    r->body = nullptr;
    return;
  }
  if (b) {
    // A trigger on a body keeps its own object because it must not respond to contacts, while the
    // body's solids do. Solids get no object: RebuildBody puts their shapes into the body.
    if (r->trigger) {
      b->triggers.push_back(r);
      AddOwnObject(r);
    } else {
      b->solids.push_back(r);
    }
    // Needed for triggers as well, since RebuildBody works out bodyLocal, their place relative to
    // the body.
    b->shapeDirty = true;
  } else {
    AddOwnObject(r);
  }
}

void PhysicsScene::BuildShape(ColliderRec* r) {
  Collider* c = r->collider;
  // The body or its compound may still point to the old shape, so it is kept until FlushNow has
  // rebuilt the bodies.
  if (r->shape) graveyard_.push_back(std::move(r->shape));
  if (r->triangles) triGraveyard_.push_back(std::move(r->triangles));
  r->shapeDirty = false;
  r->concave = false;
  // Sizes use the absolute scale, as a mirrored box is still the same box. builtScale keeps the
  // signs, so that later comparisons with lossyScale are exact.
  Vector3 s = Abs(c->transform()->lossyScale());
  r->builtScale = c->transform()->lossyScale();
  switch (c->kind()) {
    case Collider::Kind::Box: {
      // A size of (1, 2, 1) under a scale of 2 gives half extents (1, 2, 1). The floor on the next
      // line keeps a flat box from having no thickness.
      Vector3 half = Abs(Vector3::Scale(static_cast<BoxCollider*>(c)->size(), s)) * 0.5f;
      half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box, so it has to shrink with thin ones: a smallest half extent
      // of 0.05 gives 0.0125 instead of 0.04. The outer size stays the same.
      float m = std::min(0.04f, 0.25f * std::min(half.x, std::min(half.y, half.z)));
      box->setMargin(m);
      r->shape = std::move(box);
      break;
    }
    case Collider::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis counts: radius 0.5 under scale (1, 3, 2)
      // becomes 1.5.
      float rad = std::fabs(static_cast<SphereCollider*>(c)->radius()) * std::max(s.x, std::max(s.y, s.z));
      r->shape = std::make_unique<btSphereShape>(std::max(rad, 1e-4f));
      break;
    }
    case Collider::Kind::Capsule: {
      auto* cc = static_cast<CapsuleCollider*>(c);
      int d = cc->direction();
      float axisScale = d == 0 ? s.x : (d == 1 ? s.y : s.z);
      // The radius follows the larger scale of the two axes across the capsule, the height the
      // scale along it.
      float across = d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float rad = std::max(std::fabs(cc->radius()) * across, 1e-4f);
      // Bullet measures the cylinder without the caps. Height 2 and radius 0.5 leave 1, and a
      // height below the diameter leaves 0, which is in effect a sphere.
      float cyl = std::max(0.0f, std::fabs(cc->height()) * axisScale - 2.0f * rad);
      if (d == 0)
        r->shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
      else if (d == 2)
        r->shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
      else
        r->shape = std::make_unique<btCapsuleShape>(rad, cyl);
      break;
    }
    case Collider::Kind::Mesh: {
      auto* mc = static_cast<MeshCollider*>(c);
      const auto& mesh = mc->sharedMesh();
      if (!mesh || mesh->vertices.empty()) break;
      btVector3 scale = ToBt(c->transform()->lossyScale());
      // Bullet's triangle mesh shape is for objects that do not move dynamically, so a collider on
      // a body gets a hull. r->body must be set before this call, which AttachCollider does.
      if (mc->convex() || r->body) {
        if (!mc->convex())
          Log::Warning("Non-convex MeshCollider on a Rigidbody is used as its convex hull.", c);
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which would otherwise run for each vertex.
        // recalcLocalAabb then does it once.
        for (Vector3 v : mesh->vertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setLocalScaling(scale);
        hull->setMargin(0.01f);
        r->shape = std::move(hull);
      } else {
        const auto& tri = mesh->triangles;
        int nv = static_cast<int>(mesh->vertices.size());
        auto tm = std::make_unique<btTriangleMesh>();
        // Leftover indices that do not fill a triangle are ignored: 7 indices give 2 triangles.
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
          int a = tri[i], b = tri[i + 1], d = tri[i + 2];
          if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv) {
            Log::Error("MeshCollider triangle index out of range; triangle skipped.", c);
            continue;
          }
          tm->addTriangle(ToBt(mesh->vertices[a]), ToBt(mesh->vertices[b]), ToBt(mesh->vertices[d]));
        }
        // No usable triangle means no shape, which the callers test for.
        if (tm->getNumTriangles() == 0) break;
        auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
        shape->setLocalScaling(scale);
        r->shape = std::move(shape);
        // The shape reads its triangles through a pointer, so the record has to keep them for as
        // long as the shape.
        r->triangles = std::move(tm);
        r->concave = true;
      }
      break;
    }
    case Collider::Kind::Wheel: break;
  }
  if (r->shape) r->shape->setUserPointer(r);
}

// Scale is left out of the pose because the shape already contains it. The centre does go through
// the full transform, so its offset is scaled.
btTransform ColliderWorldPose(const ColliderRec* r) {
  const Transform* t = r->collider->transform();
  return ToBt(t->TransformPoint(ColliderCenter(r->collider)), t->rotation());
}

void PhysicsScene::AddOwnObject(ColliderRec* r) {
  ++layout_;
  if (!r->shape) return;
  if (!r->object) r->object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = r->object.get();
  o->setCollisionShape(r->shape.get());
  o->setUserIndex(kColliderObject);
  o->setUserPointer(r);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (r->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body follows it and is therefore kinematic. A collider without a body is
  // static.
  flags |= r->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o->setCollisionFlags(flags);
  if (r->body)
    o->setWorldTransform(BodyWorldFrame(r->body) * r->bodyLocal);
  else
    o->setWorldTransform(ColliderWorldPose(r));
  // Bullet skips a pair when neither object is active. An active trigger keeps seeing bodies that
  // have gone to sleep inside it, while static colliders do not keep resting pairs busy.
  o->forceActivationState(r->trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // The matrix PollCollider compares with, so a collider that was just placed does not count as
  // moved.
  r->lastWorld = r->collider->transform()->localToWorldMatrix();
  world_->addCollisionObject(o);
  r->inWorld = true;
}

void PhysicsScene::RemoveOwnObject(ColliderRec* r) {
  ++layout_;
  // Taken out of the world first, which also clears its pairs and contacts. The world would
  // otherwise keep a pointer to freed memory.
  if (r->object && r->inWorld) world_->removeCollisionObject(r->object.get());
  r->inWorld = false;
  r->object.reset();
}

// ---- bodies ----

btTransform PhysicsScene::BodyWorldFrame(const BodyRec* b) const {
  // Bullet's pose is that of the body's frame, at the centre of mass. Before the body exists the
  // same pose is derived from the transform and the frame.
  if (b->body) return b->body->getWorldTransform();
  const Transform* t = b->rb->transform();
  return ToBt(t->position(), t->rotation()) * b->frame;
}

void PhysicsScene::RemoveBodyFromWorld(BodyRec* b) {
  if (b->inWorld) world_->removeRigidBody(b->body.get());
  b->inWorld = false;
}

void PhysicsScene::AddBodyToWorld(BodyRec* b) {
  // Repeated calls do nothing, and so do calls before RebuildBody has made the body.
  if (b->inWorld || !b->body) return;
  world_->addRigidBody(b->body.get());
  b->inWorld = true;
}

void PhysicsScene::RebuildBody(BodyRec* b) {
  // Derives mass distribution, frame and shape from the solids, then puts the body back into the
  // world. The solids need finished shapes by now, which is why FlushNow handles colliders first.
  Rigidbody* rb = b->rb;
  Transform* t = rb->transform();
  Vector3 pos = t->position();
  Quaternion rot = t->rotation();
  b->shapeDirty = false;

  // Poses of the parts in the body's unscaled space.
  struct Part {
    ColliderRec* r;
    btTransform rel;
  };
  std::vector<Part> parts;
  float totalVolume = 0;
  Vector3 weighted;
  for (ColliderRec* s : b->solids) {
    Vector3 p;
    Quaternion q;
    RelativePose(s->collider->transform(), t, ColliderCenter(s->collider), p, q);
    // The pose of the collider's origin, without its centre offset, is what PollCollider compares
    // to find colliders moved relative to the body.
    RelativePose(s->collider->transform(), t, Vector3(), s->lastRelPos, s->lastRelRot);
    parts.push_back({s, ToBt(p, q)});
    float v = ShapeVolume(s);
    totalVolume += v;
    weighted += p * v;
  }
  // The mean of the centres, weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give x =
  // 3. Without volume it is the body's origin.
  Vector3 autoCenter = totalVolume > 0 ? weighted / totalVolume : Vector3();
  // Diagonal inertia about the centre from the parts.
  float mass = std::max(rb->mass(), 1e-7f);
  btVector3 inertia(0, 0, 0);
  for (const Part& part : parts) {
    // Each part gets mass in proportion to its volume, or an equal share if there is no volume to
    // go by.
    float share = totalVolume > 0 ? mass * ShapeVolume(part.r) / totalVolume : mass / parts.size();
    btVector3 li;
    part.r->shape->calculateLocalInertia(share, li);
    btMatrix3x3 R(part.rel.getRotation());
    // Turns the part's inertia from its own axes into those of the body.
    btMatrix3x3 I = R.scaled(li) * R.transpose();
    btVector3 d = part.rel.getOrigin() - ToBt(autoCenter);
    float dd = d.length2();
    // Parallel axis rule: a part away from the centre resists turning more. A share of 2 at (3, 0,
    // 0) adds nothing about X and 2 * 9 = 18 about Y and Z. The diagonal is used, as Bullet takes
    // one value per axis.
    inertia += btVector3(I[0][0] + share * (dd - d.x() * d.x()), I[1][1] + share * (dd - d.y() * d.y()),
                         I[2][2] + share * (dd - d.z() * d.z()));
  }
  // Bullet reads zero inertia as unable to rotate, so a body without solids gets a small value:
  // mass 10 gives 1 per axis.
  if (parts.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
  b->autoCenter = autoCenter;
  b->autoInertia = FromBt(inertia);
  Vector3 center = rb->customCenterOfMass_ ? rb->centerOfMass_ : autoCenter;
  Vector3 inertiaDiag = rb->customInertia_ ? rb->inertiaTensor_ : b->autoInertia;
  Quaternion irot = rb->inertiaRotation_;
  // Bullet needs the body's origin at its centre of mass and its axes along the inertia axes. The
  // frame converts: the Bullet pose is the transform times the frame, and WriteBack multiplies by
  // the inverse to return.
  b->frame = ToBt(center, irot);
  bool identityFrame = center.sqrMagnitude() < 1e-12f && irot == Quaternion::identity();

  // The shape: the single collider itself when it sits at the frame, else a compound.
  btCollisionShape* shape = nullptr;
  // The body still points to the old compound, so it has to live until the new shape is set. It is
  // released at the end.
  std::unique_ptr<btCompoundShape> oldCompound = std::move(b->compound);
  if (parts.size() == 1 && identityFrame && parts[0].rel.getOrigin().length2() < 1e-12f &&
      parts[0].rel.getRotation() == btQuaternion::getIdentity()) {
    shape = parts[0].r->shape.get();
  } else {
    // Above 8 children the compound gets a bounding tree; for fewer, testing each child is cheap
    // enough.
    b->compound = std::make_unique<btCompoundShape>(parts.size() > 8, static_cast<int>(parts.size()));
    btTransform inv = b->frame.inverse();
    // Children are added in the order of b->solids, because RecFor uses a child index as a
    // position in that list.
    for (const Part& part : parts) b->compound->addChildShape(inv * part.rel, part.r->shape.get());
    shape = b->compound.get();
  }
  for (ColliderRec* tr : b->triggers) {
    Vector3 p;
    Quaternion q;
    RelativePose(tr->collider->transform(), t, ColliderCenter(tr->collider), p, q);
    RelativePose(tr->collider->transform(), t, Vector3(), tr->lastRelPos, tr->lastRelRot);
    tr->bodyLocal = b->frame.inverse() * ToBt(p, q);
  }

  bool kinematic = rb->isKinematic();
  // A new body starts with the velocities kept in the component. An existing one carries on with
  // its present motion, so a rebuild does not stop it.
  btVector3 lin = ToBt(rb->velocity_), ang = ToBt(rb->angularVelocity_);
  if (b->body) {
    lin = b->body->getLinearVelocity();
    ang = b->body->getAngularVelocity();
    // Shape, mass and kinematic flag are changed outside the world, because Bullet files a body by
    // these when it is added and keeps pairs made for the old shape.
    RemoveBodyFromWorld(b);
    b->body->setCollisionShape(shape);
  } else {
    btRigidBody::btRigidBodyConstructionInfo ci(kinematic ? 0.0f : mass, nullptr, shape, ToBt(inertiaDiag));
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserIndex(kBodyObject);
    b->body->setUserPointer(b);
    b->created = true;
  }
  btRigidBody* body = b->body.get();
  int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Mass 0 keeps forces from moving a kinematic body, and disabled deactivation keeps it from
  // falling asleep while scripts drive it.
  if (kinematic) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(0, btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
    lin = ang = btVector3(0, 0, 0);
  } else {
    body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(mass, ToBt(inertiaDiag));
    // Undoes the kinematic setting, or the body would never sleep again. The force call is needed
    // because setActivationState does not leave DISABLE_DEACTIVATION.
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
  }
  body->setCenterOfMassTransform(ToBt(pos, rot) * b->frame);
  body->updateInertiaTensor();
  body->setLinearVelocity(lin);
  body->setAngularVelocity(ang);
  // Has to come before the body is added, since adding reads the flag that turns world gravity
  // off.
  ApplyBodySettings(b);
  AddBodyToWorld(b);
  body->activate(true);
  // Remembers the pose in use, so that PollTransforms does not take the rebuild for a move.
  b->lastPos = pos;
  b->lastRot = rot;
  b->builtScale = t->lossyScale();
  UpdateBodyTriggers(b);
  // Constraints store their pivots relative to the body's frame, which may just have changed, so
  // they are made again.
  for (JointRec* j : std::vector<JointRec*>(b->joints)) {
    DestroyConstraint(j);
    j->pending = true;
    dirty_ = true;
  }
  oldCompound.reset();
}

void PhysicsScene::UpdateBodyTriggers(BodyRec* b) {
  if (b->triggers.empty() || !b->body) return;
  const btTransform& xf = b->body->getWorldTransform();
  for (ColliderRec* tr : b->triggers)
    if (tr->object) {
      tr->object->setWorldTransform(xf * tr->bodyLocal);
      // The step updates the boxes of rigid bodies, not of trigger objects, so the box is moved
      // together with the pose.
      if (tr->inWorld) world_->updateSingleAabb(tr->object.get());
    }
}

// ---- flushing changes ----

void PhysicsScene::FlushNow() {
  // Work in one pass can mark more work, such as a collider that must be attached again. The limit
  // of four passes rules out an endless loop, and anything left waits for the next flush.
  for (int pass = 0; pass < 4 && dirty_; ++pass) {
    // Cleared before the work starts, so marks made during the pass are kept for the next one.
    dirty_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      BodyRec* b = bodies_[i].get();
      // A new body claims its colliders once. Those below it may be static or on a body higher up,
      // so all are attached again and ResolveBody picks the nearest body.
      if (b->created || b->adopted) continue;
      b->adopted = true;
      b->shapeDirty = true;
      for (Collider* c : b->rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->rec_ && c->rec_->scene == this) c->rec_->pendingAttach = true;
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
      ColliderRec* r = colliders_[i].get();
      if (r->pendingAttach) AttachCollider(r);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
      ColliderRec* r = colliders_[i].get();
      if (!r->shapeDirty || r->collider->kind() == Collider::Kind::Wheel) continue;
      if (!r->shape && !r->inWorld && !r->body) {
        r->pendingAttach = true;  // attaching decides where it goes
        dirty_ = true;
        continue;
      }
      // A solid's shape is part of the body, so the body is rebuilt with it. If no shape comes
      // out, as for a mesh that lost its vertices, the collider leaves the body.
      if (r->body && !r->trigger) {
        BuildShape(r);
        r->body->shapeDirty = true;
        if (!r->shape) {
          DetachCollider(r);
          r->pendingAttach = true;
          dirty_ = true;
        }
      } else {
        // The object is taken out before its shape is replaced, so no pair made for the old shape
        // survives. It returns if it was in the world before, or if no attaching is due that would
        // place it.
        bool had = r->inWorld;
        RemoveOwnObject(r);
        BuildShape(r);
        if (r->body) r->body->shapeDirty = true;
        if (r->shape && (had || !r->pendingAttach)) AddOwnObject(r);
      }
    }
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (bodies_[i]->shapeDirty) RebuildBody(bodies_[i].get());
    // Now no body points to the old shapes. They go before their triangle data, which they refer
    // to.
    graveyard_.clear();
    triGraveyard_.clear();
    // Joints come last because they need finished bodies.
    for (size_t i = 0; i < joints_.size(); ++i)
      if (joints_[i]->pending && !joints_[i]->broken) BuildJoint(joints_[i].get());
  }
}

void PhysicsScene::Refilter(btCollisionObject* o) {
  if (!o || !o->getBroadphaseHandle()) return;
  // Pairs keep the filter's earlier answer. Dropping them and adding the object again makes Bullet
  // ask PairFilter about each overlap anew.
  world_->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
  // Bodies have their own add and remove calls, which also keep the world's list of dynamic bodies
  // in order.
  if (auto* body = btRigidBody::upcast(o)) {
    world_->removeRigidBody(body);
    world_->addRigidBody(body);
  } else {
    world_->removeCollisionObject(o);
    world_->addCollisionObject(o);
  }
}

void PhysicsScene::RefilterAll() {
  for (auto& b : bodies_)
    if (b->inWorld) Refilter(b->body.get());
  for (auto& c : colliders_)
    if (c->inWorld) Refilter(c->object.get());
}

void PhysicsScene::SetIgnore(Collider* a, Collider* b, bool ignore) {
  uint64_t key = PairKey(static_cast<uint32_t>(a->GetInstanceID()), static_cast<uint32_t>(b->GetInstanceID()));
  // ignored_ is kept sorted and free of duplicates, which the binary search in IsIgnored needs.
  // Inserting at the lower bound preserves both.
  auto it = std::lower_bound(ignored_.begin(), ignored_.end(), key);
  bool present = it != ignored_.end() && *it == key;
  if (ignore == present) return;
  if (ignore)
    ignored_.insert(it, key);
  else
    ignored_.erase(it);
  // Flushed first, so that the objects refiltered below are the ones that stay in use.
  Flush();
  for (Collider* c : {a, b}) {
    ColliderRec* r = c->rec_;
    if (!r || r->scene != this) continue;
    // A trigger or static collider has its own object; a solid on a body is reached through the
    // body.
    if (r->inWorld)
      Refilter(r->object.get());
    else if (r->body && r->body->inWorld)
      Refilter(r->body->body.get());
  }
}

bool PhysicsScene::IsIgnored(uint32_t a, uint32_t b) const {
  if (ignored_.empty()) return false;
  return std::binary_search(ignored_.begin(), ignored_.end(), PairKey(a, b));
}

// ---- filtering ----

bool PhysicsScene::ShouldCollide(const ColliderRec* a, const ColliderRec* b) const {
  if (a == b) return false;
  // Colliders of one body do not meet each other. The first half of the test matters: two static
  // colliders both have a null body and are not one body.
  if (a->body && a->body == b->body) return false;
  if (!GlobalSettings().LayersCollide(a->layer, b->layer)) return false;
  if (IsIgnored(a->id, b->id)) return false;
  // A trigger needs a body on one side, and a kinematic one will do. Solids below need a dynamic
  // body, so kinematic against static makes no contact.
  if (a->trigger || b->trigger) return a->body || b->body;
  return (a->body && a->body->dynamic()) || (b->body && b->body->dynamic());
}

bool PhysicsScene::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  // Presents either kind of object as a list of records: a body's solids, or the one collider of
  // its own object. The single record lives in the caller's variable because first points to it.
  auto recs = [](const btCollisionObject* o, const ColliderRec* const*& first, size_t& n, const ColliderRec*& single) {
    if (o->getUserIndex() == kColliderObject) {
      single = static_cast<const ColliderRec*>(o->getUserPointer());
      first = &single;
      n = 1;
    } else if (o->getUserIndex() == kBodyObject) {
      auto* br = static_cast<const BodyRec*>(o->getUserPointer());
      first = br->solids.data();
      n = br->solids.size();
    } else {
      n = 0;
    }
  };
  const ColliderRec* const* fa = nullptr;
  const ColliderRec* const* fb = nullptr;
  const ColliderRec* sa = nullptr;
  const ColliderRec* sb = nullptr;
  size_t na = 0, nb = 0;
  recs(a, fa, na, sa);
  recs(b, fb, nb, sb);
  // One pair that may collide is enough to keep the two objects together; ChildPairFilter then
  // drops the children that may not.
  for (size_t i = 0; i < na; ++i)
    for (size_t k = 0; k < nb; ++k)
      if (ShouldCollide(fa[i], fb[k])) return true;
  return false;
}

// A trigger's own object also leads to the body it is attached to. A static collider gives null.
BodyRec* PhysicsScene::BodyOf(const btCollisionObject* o) const {
  if (o->getUserIndex() == kBodyObject) return static_cast<BodyRec*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer())->body;
  return nullptr;
}

ColliderRec* PhysicsScene::RecFor(const btCollisionObject* o, int childIndex) const {
  // The index is ignored for an object with a single collider, where it may be a triangle number
  // of the mesh.
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodyRec*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (b->compound && o->getCollisionShape() == b->compound.get()) {
    // Bullet passes -1 when it has no child index, so the range is checked before the lookup.
    if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
    return b->solids[static_cast<size_t>(childIndex)];
  }
  // Without a compound the body uses its one solid's shape directly, so the answer does not depend
  // on the index.
  return b->solids[0];
}

ColliderRec* PhysicsScene::RecForShape(const btCollisionObject* o, const btCollisionShape* s, int childIndex) const {
  if (ColliderRec* r = RecFromShape(s); r && r->scene == this) return r;
  return RecFor(o, childIndex);
}

// ---- the step ----

void PhysicsScene::PollTransforms() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec* b = bodies_[i].get();
    if (!b->inWorld) continue;
    btRigidBody* body = b->body.get();
    Transform* t = b->rb->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    // WriteBack stores the pose it wrote, so a difference means that something outside the step
    // moved the transform.
    bool moved = !SameVec(p, b->lastPos) || !SameQuat(q, b->lastRot);
    if (moved) {
      body->setCenterOfMassTransform(ToBt(p, q) * b->frame);
      if (!b->rb->isKinematic()) body->activate(true);
      b->lastPos = p;
      b->lastRot = q;
    }
    // A kinematic target moves the Bullet body now and the transform after the step, in WriteBack.
    // A missing half is taken from the current pose. Bullet derives the body's velocity from its
    // old and new pose, so it can push what it meets.
    if (b->rb->isKinematic() && (b->hasTargetPos || b->hasTargetRot)) {
      Vector3 tp = b->hasTargetPos ? b->targetPos : p;
      Quaternion tq = b->hasTargetRot ? b->targetRot : q;
      body->setWorldTransform(ToBt(tp, tq) * b->frame);
      moved = true;
    }
    if (moved) {
      world_->updateSingleAabb(body);
      UpdateBodyTriggers(b);
    }
    // Scale is built into the shapes, so a change means new shapes for all parts and a new body
    // layout.
    if (!SameVec(t->lossyScale(), b->builtScale)) {
      for (ColliderRec* c : b->solids) c->shapeDirty = true;
      for (ColliderRec* c : b->triggers) c->shapeDirty = true;
      b->shapeDirty = true;
      dirty_ = true;
    }
  }
  const uint64_t structure = detail::structureVersion;
  // After a structural change every collider is polled and sorted: static ones with an object are
  // watched for movement, the others go to polled_. Otherwise just polled_ and the transforms that
  // moved are visited, so resting static colliders cost nothing.
  if (polledLayout_ != layout_ || polledStructure_ != structure) {
    polledLayout_ = layout_;
    polledStructure_ = structure;
    Transform::ForgetMoved(Transform::kPhysicsWatcher);
    polled_.clear();
    const size_t count = colliders_.size();
    for (size_t i = 0; i < count; ++i) {
      // Prefetching in stages: the record 16 ahead, its collider 8 ahead, its game object 4 ahead,
      // so each pointer has probably been loaded before it is followed. These are hints and do not
      // affect the result.
      if (i + 16 < count) __builtin_prefetch(colliders_[i + 16].get());
      if (i + 8 < count) {
        const Collider* ahead = colliders_[i + 8]->collider;
        __builtin_prefetch(ahead);
        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
      }
      if (i + 4 < count) {
        const GameObject* go = colliders_[i + 4]->collider->gameObject();
        __builtin_prefetch(go);
        __builtin_prefetch(reinterpret_cast<const char*>(go) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(go) + 128);
        __builtin_prefetch(reinterpret_cast<const char*>(go->transform()) + 192);
      }
      ColliderRec* r = colliders_[i].get();
      PollCollider(r);
      if (!r->wheel && !r->body && r->inWorld)
        r->collider->transform()->WatchPose(Transform::kPhysicsWatcher);
      else
        polled_.push_back(r);
    }
  } else {
    for (ColliderRec* r : polled_) PollCollider(r);
    Transform::TakeMoved(Transform::kPhysicsWatcher, [&](Transform* t) {
      if (!t->alive()) return;
      for (const auto& comp : t->gameObject()->components()) {
        auto* c = ComponentCast<Collider>(comp.get());
        ColliderRec* r = c ? c->rec_ : nullptr;
        // Other colliders on the same object are already in polled_, so they are left out here.
        if (r && r->scene == this && !r->wheel && !r->body && r->inWorld) PollCollider(r);
      }
    });
  }
  if (dirty_) FlushNow();
}

void PhysicsScene::PollCollider(ColliderRec* r) {
  Collider* c = r->collider;
  GameObject* go = c->gameObject();
  // Layers decide which pairs exist, so the object that carries the collider, its own or the
  // body's, is filtered again.
  if (go->layer() != r->layer) {
    r->layer = go->layer();
    if (r->inWorld)
      Refilter(r->object.get());
    else if (r->body && r->body->inWorld)
      Refilter(r->body->body.get());
  }
  if (c->kind() == Collider::Kind::Wheel) return;
  if (r->body) {
    Transform* bt = r->body->rb->transform();
    // On the body's own transform the collider cannot move relative to it, and PollTransforms has
    // already checked the scale.
    if (c->transform() == bt) return;
    Vector3 p;
    Quaternion q;
    // The collider was moved out from under the body, or a nearer one now claims it, so it has to
    // be attached again.
    if (!RelativePose(c->transform(), bt, Vector3(), p, q) || ResolveBody(c) != r->body) {
      r->pendingAttach = true;
      dirty_ = true;
    } else if (!SameVec(p, r->lastRelPos) || !SameQuat(q, r->lastRelRot)) {
      // Moving a child changes the centre of mass and the inertia, so the body is rebuilt. The
      // shape itself is rebuilt only if its scale changed.
      r->body->shapeDirty = true;
      if (!SameVec(c->transform()->lossyScale(), r->builtScale)) r->shapeDirty = true;
      dirty_ = true;
    }
  } else if (r->inWorld) {
    // A transform whose pose version is unchanged has not moved (the common static case).
    const Transform* ct = c->transform();
    if (ct->poseVersion() == r->lastPose) return;
    r->lastPose = ct->poseVersion();
    const Matrix4x4& m = ct->localToWorldMatrix();
    // The version can change without a new matrix, for example when the same pose is set again, so
    // the contents are compared as well.
    if (std::memcmp(&m, &r->lastWorld, sizeof(Matrix4x4)) == 0) return;
    r->lastWorld = m;
    // A parent with a body may have appeared above it, in which case it stops being static.
    if (ResolveBody(c)) {
      r->pendingAttach = true;
      dirty_ = true;
    } else if (!SameVec(c->transform()->lossyScale(), r->builtScale)) {
      r->shapeDirty = true;
      dirty_ = true;
    } else {
      // A plain move needs no rebuild: the pose and the box are updated in place.
      r->object->setWorldTransform(ColliderWorldPose(r));
      world_->updateSingleAabb(r->object.get());
    }
  }

}

void PhysicsScene::SyncTransforms() {
  // Flushing first makes sure that new components have their Bullet objects before the poses are
  // compared.
  Flush();
  PollTransforms();
}

void PhysicsScene::WriteBack() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec* b = bodies_[i].get();
    if (!b->inWorld) continue;
    btRigidBody* body = b->body.get();
    Transform* t = b->rb->transform();
    if (b->rb->isKinematic()) {
      if (b->hasTargetPos || b->hasTargetRot) {
        btTransform xf = body->getWorldTransform() * b->frame.inverse();
        t->SetPositionAndRotation(FromBt(xf.getOrigin()), FromBt(xf.getRotation()));
        // Read back from the transform and not taken from xf, because storing a world pose below a
        // parent can round it. The exact comparison in PollTransforms would then see a move.
        b->lastPos = t->position();
        b->lastRot = t->rotation();
        b->hasTargetPos = b->hasTargetRot = false;
        UpdateBodyTriggers(b);
      }
      continue;
    }
    bool active = body->isActive();
    // A body that fell asleep in this step is written once more, for its final pose, and skipped
    // afterwards.
    if (!active && !b->wasActive) continue;
    b->wasActive = active;
    float maxW = b->rb->maxAngularVelocity();
    btVector3 w = body->getAngularVelocity();
    // Keeps the direction and shortens the length: a speed of 14 with a limit of 7 is multiplied
    // by 0.5. The next step starts from the reduced value.
    if (w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
    btTransform xf = body->getWorldTransform() * b->frame.inverse();
    t->SetPositionAndRotation(FromBt(xf.getOrigin()), FromBt(xf.getRotation()));
    b->lastPos = t->position();
    b->lastRot = t->rotation();
    UpdateBodyTriggers(b);
  }
}

// Brings pending changes and moved transforms into Bullet, simulates, writes the poses back and
// then delivers events. Callbacks come last, so scripts see the new poses and can change the scene
// without disturbing the simulation.
void PhysicsScene::Step(float dt) {
  if (dt <= 0) return;
  if (dt != stepTime_) {
    stepTime_ = dt;
    for (auto& b : bodies_) ApplyBodySettings(b.get());
  }
  if (GlobalSettings().matrixVersion != matrixVersion_) {
    matrixVersion_ = GlobalSettings().matrixVersion;
    RefilterAll();
  }
  Flush();
  PollTransforms();
  // Contact solving changes velocities, so the values from before are kept for the relative
  // velocity reported with a collision.
  for (auto& b : bodies_)
    if (b->body) b->preVelocity = b->body->getLinearVelocity();
  StepSpringJoints(dt);
  StepWheels(dt);
  // Pairs need a body on one side: with none in the world the step has nothing to do, and
  // Bullet's per-step passes over every static collider are skipped.
  if (std::any_of(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->inWorld; }))
    world_->stepSimulation(dt, 0, dt);
  WriteBack();
  CheckJointBreaks(dt);
  GatherAndDeliverContacts();
}

// ---- contacts and triggers ----

void PhysicsScene::DropPairsOf(ColliderRec* r) {
  // pairCount is the number of entries in pairs_ that name this record. At zero the walk over the
  // whole map is skipped.
  if (r->pairCount <= 0) return;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.ra == r || it->second.rb == r) {
      ColliderRec* other = it->second.ra == r ? it->second.rb : it->second.ra;
      // The other side loses the pair too. Its count has to stay exact, or its own removal would
      // skip entries or search for nothing.
      --other->pairCount;
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  r->pairCount = 0;
}

namespace {

// The engine's own physics components (exact types: a script deriving from one is a receiver).
// Only behaviours that derive from a collider, a joint or a body need the type comparisons.
bool IsPhysicsType(Component* c) {
  if (!ComponentCast<Collider>(c) && !ComponentCast<Joint>(c) && !ComponentCast<Rigidbody>(c)) return false;
  const std::type_info& t = typeid(*c);
  return t == typeid(Rigidbody) || t == typeid(BoxCollider) || t == typeid(SphereCollider) ||
         t == typeid(CapsuleCollider) || t == typeid(MeshCollider) || t == typeid(WheelCollider) ||
         t == typeid(FixedJoint) || t == typeid(HingeJoint) || t == typeid(CharacterJoint) ||
         t == typeid(SpringJoint);
}

// A behaviour that hears contacts: any but the physics components.
Behaviour* AsReceiver(Component* c) {
  Behaviour* b = ComponentCast<Behaviour>(c);
  return b && !IsPhysicsType(c) ? b : nullptr;
}

using ReceiverList = std::vector<ColliderRec::Receiver>;

// The receivers of go in component order, enabled or not (a disabled script can react).
[[gnu::noinline]] const std::shared_ptr<ReceiverList>& GatherReceivers(ColliderRec::Receivers& c, GameObject* go) {
  if (!c.list || c.list.use_count() > 1)
    c.list = std::make_shared<ReceiverList>();  // the old list is still being delivered to
  else
    c.list->clear();
  for (auto& comp : go->components())
    if (Behaviour* b = AsReceiver(comp.get())) c.list->push_back({b, Handle<Behaviour>(b)});
  c.go = go;
  // Together with the object this is the key of the cached list: while both match, ReceiversOf
  // returns it without looking at the components.
  c.structure = detail::structureVersion;
  return c.list;
}

// The same from the collider's cache while no component list changed.
const std::shared_ptr<ReceiverList>& ReceiversOf(ColliderRec* r, int slot, GameObject* go) {
  // Slot 0 belongs to the collider's own object, slot 1 to the object of its body when that is
  // another one.
  ColliderRec::Receivers& c = r->receivers[slot];
  if (c.go == go && c.structure == detail::structureVersion) [[likely]]
    return c.list;
  return GatherReceivers(c, go);
}

// Any receiver in the list but the known ones.
bool HasOther(const ReceiverList& list, const Component* known0, const Component* known1) {
  for (const ColliderRec::Receiver& e : list)
    if (e.raw != known0 && e.raw != known1) return true;
  return false;
}

// Calls f on every receiver still alive; the list is kept while callbacks change components.
template <typename F>
void ForBehaviours(std::shared_ptr<ReceiverList> list, F&& f) {
  // list is taken by value, which raises its use count and makes GatherReceivers start a new list
  // instead of clearing this one. The handle is checked for each entry because an earlier callback
  // may have destroyed the receiver.
  for (const ColliderRec::Receiver& e : *list)
    if (Behaviour* b = e.live.get()) World::Guard(b, [&] { f(*b); });
}

}  // namespace

void PhysicsScene::GatherAndDeliverContacts() {
  // Stamps in the pairs are compared with this count. It is raised before use, so a stamp of 0 can
  // mean that the pair is new.
  ++stepCount_;
  // Whether anyone listens on the collider's object or its body's object; worked out again when a
  // component list or a collider's body may have changed.
  auto wants = [this](ColliderRec* r) {
    if (r->wantStructure != detail::structureVersion || r->wantLayout != layout_) {
      r->wantStructure = detail::structureVersion;
      r->wantLayout = layout_;
      GameObject* go = r->collider->gameObject();
      Rigidbody* rb = r->body ? r->body->rb : nullptr;
      r->wants = HasOther(*ReceiversOf(r, 0, go), r->collider, rb) ||
                 (rb && rb->gameObject() != go && HasOther(*ReceiversOf(r, 1, rb->gameObject()), rb, nullptr));
    }
    return r->wants;
  };
  std::vector<Touch>& touches = touches_;
  size_t touchCount = 0;
  for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    ColliderRec* last0 = nullptr;
    ColliderRec* last1 = nullptr;
    Touch* t = nullptr;
    // The points of one compound manifold can belong to different collider pairs. The last pair is
    // remembered, so consecutive points of the same one need no lookup.
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRec* r0 = RecFor(o0, pt.m_index0);
      ColliderRec* r1 = RecFor(o1, pt.m_index1);
      if (!r0 || !r1 || r0 == r1) continue;
      bool trigger = r0->trigger || r1->trigger;
      float dist = pt.getDistance();
      // A trigger needs real overlap, while solids count from a small gap: at a distance of 0.005
      // a solid pair touches and a trigger pair does not.
      if (trigger ? dist > 0.0f : dist > kContactOffset) continue;
      if (r0 != last0 || r1 != last1) {
        last0 = r0;
        last1 = r1;
        uint64_t key = PairKey(r0->id, r1->id);
        auto it = pairs_.find(key);
        if (it == pairs_.end()) {
          // The lower id becomes side a, so a pair keeps its sides even if Bullet swaps its two
          // objects.
          bool zeroFirst = r0->id < r1->id;
          PairState st{zeroFirst ? r0->collider : r1->collider, zeroFirst ? r1->collider : r0->collider,
                       zeroFirst ? r0 : r1, zeroFirst ? r1 : r0, trigger, 0, 0, 0};
          it = pairs_.emplace(key, st).first;
          ++r0->pairCount;
          ++r1->pairCount;
        }
        PairState& st = it->second;
        // The first point of a pair in this step claims a slot in touches_. Points from other
        // manifolds of the same pair find it through touchIndex. The vector keeps its old slots,
        // and touchCount tells how many are in use.
        if (st.touchStamp != stepCount_) {
          st.touchStamp = stepCount_;
          st.touchIndex = touchCount;
          if (touchCount == touches.size()) touches.emplace_back();
          Touch& nt = touches[touchCount++];
          nt.a = st.ra;
          nt.b = st.rb;
          nt.state = &st;
          nt.trigger = trigger;
          nt.wanted = wants(st.ra) || wants(st.rb);
          nt.points.clear();
          nt.impulse = btVector3(0, 0, 0);
        }
        t = &touches[st.touchIndex];
      }
      // Trigger events carry no points, and without a listener the points would go unread.
      if (trigger || !t->wanted) continue;
      btVector3 nrm = pt.m_normalWorldOnB;  // towards body 0
      // Bullet's normal points towards body 0. It is turned if needed so that the stored normals
      // point towards side a.
      if (t->a != r0) nrm = -nrm;
      btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      ContactPoint cp;
      cp.point = FromBt(p);
      cp.normal = FromBt(nrm);
      cp.separation = dist;
      cp.thisCollider = t->a->collider;
      cp.otherCollider = t->b->collider;
      t->points.push_back(cp);
      t->impulse += nrm * pt.getAppliedImpulse();
    }
  }

  // The events and the collision's contacts reuse the buffers of earlier steps.
  std::vector<Event> events;
  events.swap(events_);
  size_t eventCount = 0;
  auto addEvent = [&](EventKind kind, bool trigger, const Handle<Collider>& a, const Handle<Collider>& b,
                      Vector3 impulseOnA, Vector3 velA, Vector3 velB) -> Event& {
    // Slots from earlier steps are used again. The reference is good until the next call, which
    // may move the vector's storage.
    if (eventCount == events.size()) events.emplace_back();
    Event& e = events[eventCount++];
    e.kind = kind;
    e.trigger = trigger;
    e.a = a;
    e.b = b;
    e.points.clear();
    e.impulseOnA = impulseOnA;
    e.velA = velA;
    e.velB = velB;
    return e;
  };
  auto vel = [](const ColliderRec* r) { return r->body && r->body->body ? FromBt(r->body->preVelocity) : Vector3(); };
  for (size_t i = 0; i < touchCount; ++i) {
    Touch& t = touches[i];
    PairState& st = *t.state;
    // A pair that is new, or that changed between trigger and solid, enters; one known from an
    // earlier step stays.
    EventKind kind = st.stamp == 0 || st.trigger != t.trigger ? EventKind::Enter : EventKind::Stay;
    // Kept up even when nobody listens, so a script added during a contact begins with Stay.
    st.stamp = stepCount_;
    st.trigger = t.trigger;
    if (!t.wanted) continue;
    Event& e = addEvent(kind, t.trigger, st.a, st.b, FromBt(t.impulse), vel(t.a), vel(t.b));
    e.points.swap(t.points);
  }
  std::vector<std::pair<uint64_t, PairState>> gone;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    // No touch in this step means that the contact has ended. The state is copied because its
    // entry is erased here, before the events are made.
    if (it->second.stamp != stepCount_) {
      if (it->second.stamp != 0) gone.emplace_back(it->first, it->second);
      --it->second.ra->pairCount;
      --it->second.rb->pairCount;
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Sorted by key, so the order of Exit events does not depend on how the map stores its entries.
  std::sort(gone.begin(), gone.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [key, st] : gone) {
    if (!wants(st.ra) && !wants(st.rb)) continue;
    addEvent(EventKind::Exit, st.trigger, st.a, st.b, Vector3(), vel(st.ra), vel(st.rb));
  }
  if (eventCount == 0) {
    events.swap(events_);
    return;
  }

  // An earlier callback may have destroyed or disabled a collider, so this is asked again before
  // each use of its record.
  auto live = [this](Collider* c) { return c && c->rec_ && c->rec_->scene == this; };
  auto targets = [](Collider* c, GameObject* out[2]) {
    out[0] = c->gameObject();
    out[1] = nullptr;
    if (Rigidbody* rb = c->rec_->body ? c->rec_->body->rb : nullptr; rb && rb->gameObject() != out[0])
      out[1] = rb->gameObject();
  };
  Collision c;
  c.contacts.swap(collisionContacts_);
  // Points are stored as side a sees them, and side b gets them turned round: an impulse of (0, 5,
  // 0) becomes (0, -5, 0).
  auto fillCollision = [&c](Collider* self, Collider* other, const std::vector<ContactPoint>& pts, bool flip,
                            Vector3 impulse, Vector3 vSelf, Vector3 vOther) {
    // The other's velocity as seen from self: falling at (0, -3, 0) onto something at rest gives
    // (0, 3, 0).
    c.relativeVelocity = vOther - vSelf;
    c.impulse = flip ? -impulse : impulse;
    c.contacts.assign(pts.begin(), pts.end());
    for (ContactPoint& q : c.contacts) {
      if (flip) q.normal = -q.normal;
      q.thisCollider = self;
      q.otherCollider = other;
    }
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = other->gameObject();
    c.transform = c.rigidbody ? c.rigidbody->transform() : other->transform();
  };

  delivering_ = true;
  for (size_t i = 0; i < eventCount; ++i) {
    Event& e = events[i];
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.get() : e.b.get();
      Collider* other = side == 0 ? e.b.get() : e.a.get();
      // Both colliders are needed for either side, so losing one ends the whole event.
      if (!live(self) || !live(other)) break;
      GameObject* to[2];
      targets(self, to);
      if (e.trigger) {
        for (int k = 0; k < 2; ++k) {
          if (!to[k] || !live(self) || !live(other)) continue;
          ForBehaviours(ReceiversOf(self->rec_, k, to[k]), [&](Behaviour& b) {
            // Receivers earlier in the same list may have removed the other collider, and it is
            // about to be dereferenced.
            if (!live(other)) return;
            switch (e.kind) {
              case EventKind::Enter: b.OnTriggerEnter(*other); break;
              case EventKind::Stay: b.OnTriggerStay(*other); break;
              case EventKind::Exit: b.OnTriggerExit(*other); break;
            }
          });
        }
      } else {
        fillCollision(self, other, e.points, side == 1, e.impulseOnA, side == 0 ? e.velA : e.velB,
                      side == 0 ? e.velB : e.velA);
        for (int k = 0; k < 2; ++k) {
          if (!to[k] || !live(self)) continue;
          ForBehaviours(ReceiversOf(self->rec_, k, to[k]), [&](Behaviour& b) {
            switch (e.kind) {
              case EventKind::Enter: b.OnCollisionEnter(c); break;
              case EventKind::Stay: b.OnCollisionStay(c); break;
              case EventKind::Exit: b.OnCollisionExit(c); break;
            }
          });
        }
      }
    }
  }
  delivering_ = false;
  // Keep the buffers, not the references.
  for (size_t i = 0; i < eventCount; ++i) {
    events[i].a = nullptr;
    events[i].b = nullptr;
  }
  events.swap(events_);
  c.contacts.swap(collisionContacts_);
}

// ---- module ----

PhysicsModule::PhysicsModule() : scene_(std::make_unique<PhysicsScene>()) {}
PhysicsModule::~PhysicsModule() = default;
void PhysicsModule::OnFixedStep() { scene_->Step(Time::fixedDeltaTime()); }
void PhysicsModule::OnObjectDestroyed(GameObject& go) { scene_->ObjectDestroyed(go); }

}  // namespace engine::physics_detail
