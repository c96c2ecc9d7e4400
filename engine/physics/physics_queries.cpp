// Ray, sweep and overlap queries with layer masks and trigger filtering.
#include <algorithm>
#include <bit>

#include "engine/physics/bullet_private.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine::physics_detail {

namespace {

// The filter shared by all queries, used at two levels: Object cheaply drops whole Bullet objects,
// then Rec decides on the single collider that was hit.
struct Accept {
  const PhysicsScene* scene;
  int mask;
  bool triggers;
  bool Rec(const ColliderRec* r) const {
    // Layer 8 passes when bit 8 (256) is set. The & 31 keeps the shift in range, and a null record
    // is refused.
    return r && ((static_cast<unsigned>(mask) >> (r->layer & 31)) & 1u) && (triggers || !r->trigger);
  }
  bool Object(const btCollisionObject* o) const {
    if (o->getUserIndex() == kColliderObject) return Rec(static_cast<const ColliderRec*>(o->getUserPointer()));
    if (o->getUserIndex() == kBodyObject) {
      auto* b = static_cast<const BodyRec*>(o->getUserPointer());
      // A body passes if one of its solids does, so a hit on it may still belong to a refused
      // collider. The callbacks test the record again for that reason.
      for (const ColliderRec* r : b->solids)
        if (Rec(r)) return true;
    }
    return false;
  }
};

// With closestOnly, out holds at most one hit. Otherwise it holds one per collider, the nearest,
// however many triangles or parts were crossed. On equal fractions the earlier hit stays.
void Keep(std::vector<RayHitRaw>& out, bool closestOnly, ColliderRec* rec, float fraction, const btVector3& point,
          const btVector3& normal) {
  if (closestOnly) {
    if (out.empty())
      out.push_back({rec, fraction, point, normal});
    else if (fraction < out[0].fraction)
      out[0] = {rec, fraction, point, normal};
    return;
  }
  for (RayHitRaw& h : out)
    if (h.rec == rec) {
      if (fraction < h.fraction) h = {rec, fraction, point, normal};
      return;
    }
  out.push_back({rec, fraction, point, normal});
}

struct RayCb : btCollisionWorld::RayResultCallback {
  Accept accept;
  bool closestOnly;
  btVector3 from, to;
  std::vector<RayHitRaw>& out;
  RayCb(Accept a, bool c, const btVector3& f, const btVector3& t, std::vector<RayHitRaw>& o)
      : accept(a), closestOnly(c), from(f), to(t), out(o) {
    // The default sub-simplex cast reports false hits beside boxes for rays that pass close by.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return accept.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  // The return value tells Bullet how far along the ray to keep looking. When all hits are wanted
  // it stays as it was, so farther colliders are still reported.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A collider around the ray's start is not hit (the convex cast reports it at the start, or not at all).
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    // For meshes Bullet gives the triangle here, and for compounds the child; -1 means the hit
    // came without shape information.
    int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = accept.scene->RecFor(r.m_collisionObject, idx);
    // Returning the old fraction keeps a refused collider from hiding those behind it.
    if (!accept.Rec(rec)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The fraction runs from 0 at from to 1 at to: 0.25 of a ray from (0,0,0) to (10,0,0) is
    // (2.5,0,0).
    btVector3 p = from.lerp(to, r.m_hitFraction);
    Keep(out, closestOnly, rec, r.m_hitFraction, p, n.normalized());
    m_collisionObject = r.m_collisionObject;
    // Shortens the ray to the best hit so far, so farther objects can be skipped.
    if (closestOnly) m_closestHitFraction = out[0].fraction;
    return m_closestHitFraction;
  }
};

// The sweep twin of RayCb, with the same filter, the same Keep and the same shortening of the
// path.
struct SweepCb : btCollisionWorld::ConvexResultCallback {
  Accept accept;
  bool closestOnly;
  std::vector<RayHitRaw>& out;
  SweepCb(Accept a, bool c, std::vector<RayHitRaw>& o) : accept(a), closestOnly(c), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return accept.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
    int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = accept.scene->RecFor(r.m_hitCollisionObject, idx);
    if (!accept.Rec(rec)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The contact point comes from Bullet. Interpolating along the path, as rays do, would give
    // the sphere's centre and not the place it touches.
    Keep(out, closestOnly, rec, r.m_hitFraction, r.m_hitPointLocal, n.normalized());
    if (closestOnly) m_closestHitFraction = out[0].fraction;
    return m_closestHitFraction;
  }
};

struct OverlapCb : btCollisionWorld::ContactResultCallback {
  Accept accept;
  const btCollisionObject* query;
  std::vector<ColliderRec*>& out;
  OverlapCb(Accept a, const btCollisionObject* q, std::vector<ColliderRec*>& o) : accept(a), query(q), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return accept.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can also report points that are still a small gap apart. Zero counts as touching.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the pair in either order, so the query object is found by address and the
    // index is taken from the other side.
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    int idx = firstIsQuery ? index1 : index0;
    ColliderRec* rec = accept.scene->RecForShape(other->getCollisionObject(), other->getCollisionShape(), idx);
    if (!accept.Rec(rec)) return 0;
    // One collider can give several contact points, but is listed once.
    if (std::find(out.begin(), out.end(), rec) == out.end()) out.push_back(rec);
    return 0;
  }
};

// Must stay a power of two, because MemoSlot masks with one less than it. MemoSlot yields 8 bits,
// so more than 256 slots would leave the rest unused.
constexpr size_t kRayMemoSlots = 256;

// Compares bits, not values: 0 and -0 differ, and a NaN equals itself. A remembered ray is thus
// reused only for exactly the same input.
bool SameBits(const btVector3& a, const btVector3& b) {
  return std::bit_cast<uint32_t>(a.x()) == std::bit_cast<uint32_t>(b.x()) &&
         std::bit_cast<uint32_t>(a.y()) == std::bit_cast<uint32_t>(b.y()) &&
         std::bit_cast<uint32_t>(a.z()) == std::bit_cast<uint32_t>(b.z());
}

bool SamePose(const btTransform& a, const btTransform& b) {
  const btMatrix3x3& ma = a.getBasis();
  const btMatrix3x3& mb = b.getBasis();
  return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(ma[0], mb[0]) && SameBits(ma[1], mb[1]) &&
         SameBits(ma[2], mb[2]);
}

// Mixes the object's address and both end points, then takes the top 8 bits, where the
// multiplications have mixed best. Two rays may share a slot; RayTestObject compares the full key,
// so that only costs a new test.
size_t MemoSlot(const btCollisionObject* o, const btVector3& from, const btVector3& to) {
  uint64_t h = reinterpret_cast<uintptr_t>(o);
  for (float f : {from.x(), from.y(), from.z(), to.x(), to.y(), to.z()})
    h = (h ^ std::bit_cast<uint32_t>(f)) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 56) & (kRayMemoSlots - 1);
}

// The walk of btCollisionWorld::rayTest through the broadphase trees (btDbvtBroadphase::rayTest
// with btSingleRayCallback): the same set-up and box test, so the same proxies in the same order.
struct RayWalk {
  PhysicsScene* scene;
  btCollisionWorld::RayResultCallback& cb;
  btTransform fromT, toT;
  btVector3 origin, inv;
  unsigned signs[3];
  btScalar lambdaMax;
  RayWalk(PhysicsScene* s, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& c)
      : scene(s), cb(c), origin(from) {
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      // A large number replaces 1/0, since zero times infinity would be NaN for a start lying
      // exactly on a box face.
      inv[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      signs[i] = inv[i] < 0.0;
    }
    // The ray's length, as dir is normalized: 5 for a ray from (0,0,0) to (3,4,0). The box
    // distances in Walk are in the same unit.
    lambdaMax = dir.dot(to - from);
  }
  // False once the callback has a hit at the start: nothing is looked at after it.
  [[gnu::noinline]] bool Visit(const btDbvtNode* leaf) {
    if (cb.m_closestHitFraction == btScalar(0.f)) return false;
    auto* o = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
    if (cb.needsCollision(o->getBroadphaseHandle())) scene->RayTestObject(fromT, toT, o, cb);
    return true;
  }
  // Depth first, the second child first; a node is looked into when btRayAabb2 passes on its box
  // (a ray adds no extent to it).
  bool Walk(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack) {
    if (!root) return true;
    const btScalar ox = origin.x(), oy = origin.y(), oz = origin.z();
    const btScalar ix = inv.x(), iy = inv.y(), iz = inv.z();
    const unsigned sx = signs[0], sy = signs[1], sz = signs[2];
    const btScalar lmax = lambdaMax;
    // The caller's stack is reused between walks and only grows, so most rays need no allocation.
    if (stack.size() < 64) stack.resize(64);
    size_t depth = 0;
    stack[depth++] = root;
    do {
      const btDbvtNode* node = stack[--depth];
      const btVector3* b[2] = {&node->volume.Mins(), &node->volume.Maxs()};
      // The sign picks the face the ray meets first: Mins for a rising coordinate, Maxs for a
      // falling one. So tmin is the entry and tmax the exit.
      btScalar tmin = (b[sx]->x() - ox) * ix;
      btScalar tmax = (b[1 - sx]->x() - ox) * ix;
      const btScalar tymin = (b[sy]->y() - oy) * iy;
      const btScalar tymax = (b[1 - sy]->y() - oy) * iy;
      // The box is missed once the stretches inside two pairs of faces do not overlap; otherwise
      // tmin and tmax shrink to the common part.
      if (tmin > tymax || tymin > tmax) continue;
      if (tymin > tmin) tmin = tymin;
      if (tymax < tmax) tmax = tymax;
      const btScalar tzmin = (b[sz]->z() - oz) * iz;
      const btScalar tzmax = (b[1 - sz]->z() - oz) * iz;
      if (tmin > tzmax || tzmin > tmax) continue;
      if (tzmin > tmin) tmin = tzmin;
      if (tzmax < tmax) tmax = tzmax;
      // Drops boxes that begin at or past the ray's end or lie wholly behind its start. For a ray
      // of length 10, a stretch of 4 to 6 passes and 12 to 14 does not.
      if (!(tmin < lmax && tmax > btScalar(0))) continue;
      if (node->isinternal()) {
        // Makes room for both children before they are pushed; with at least 64 entries, one
        // doubling is enough.
        if (depth + 2 > stack.size()) stack.resize(stack.size() * 2);
        stack[depth++] = node->childs[0];
        stack[depth++] = node->childs[1];
      } else if (!Visit(node)) {
        return false;
      }
    } while (depth);
    return true;
  }
};

}  // namespace

void PhysicsScene::RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  // The broadphase made in the constructor: its trees, the moving objects' first.
  auto* bp = static_cast<btDbvtBroadphase*>(broadphase_.get());
  RayWalk walk(this, from, to, cb);
  // The second tree is walked only if the first ran to its end, so a stop in Visit ends the whole
  // ray.
  if (walk.Walk(bp->m_sets[0].m_root, rayStack_)) walk.Walk(bp->m_sets[1].m_root, rayStack_);
}

// Remembers the narrow test of single convex colliders, so repeating the same ray against an
// unmoved object skips Bullet's cast. The outcome reaches the callback the same way whether
// remembered or new.
void PhysicsScene::RayTestObject(const btTransform& from, const btTransform& to, btCollisionObject* o,
                                 btCollisionWorld::RayResultCallback& cb) {
  const btCollisionShape* shape = o->getCollisionShape();
  const btTransform& pose = o->getWorldTransform();
  // The narrow test of a convex shape reports at most one hit, at a fraction that does not depend
  // on the callback: below 1 it reaches any callback whose closest fraction is above it.
  if (o->getUserIndex() != kColliderObject || !shape->isConvex() || cb.m_closestHitFraction > btScalar(1)) {
    btCollisionWorld::rayTestSingle(from, to, o, shape, pose, cb);
    return;
  }
  if (rayMemo_.empty()) rayMemo_.resize(kRayMemoSlots);
  RayMemo& m = rayMemo_[MemoSlot(o, from.getOrigin(), to.getOrigin())];
  // The slot counts only if the whole key matches; otherwise the test runs again and overwrites
  // it.
  if (m.object != o || m.layout != layout_ || m.flags != cb.m_flags || !SameBits(m.from, from.getOrigin()) ||
      !SameBits(m.to, to.getOrigin()) || !SamePose(m.pose, pose)) {
    // Takes the hit with no filter and no earlier closest fraction, so the stored answer does not
    // depend on the query that made it. A miss is remembered too, as hit stays false.
    struct Record : btCollisionWorld::RayResultCallback {
      bool hit = false;
      float fraction = 1;
      btVector3 normal{0, 0, 0};
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        hit = true;
        fraction = r.m_hitFraction;
        normal = r.m_hitNormalLocal;
        return r.m_hitFraction;
      }
    } rec;
    rec.m_flags = cb.m_flags;
    btCollisionWorld::rayTestSingle(from, to, o, shape, pose, rec);
    m.object = o;
    m.layout = layout_;
    m.from = from.getOrigin();
    m.to = to.getOrigin();
    m.pose = pose;
    m.flags = cb.m_flags;
    m.hit = rec.hit;
    m.fraction = rec.fraction;
    m.normal = rec.normal;
  }
  // The same strict comparison Bullet makes, so a hit level with the closest one is not reported.
  if (m.hit && m.fraction < cb.m_closestHitFraction) {
    btCollisionWorld::LocalRayResult r(o, nullptr, m.normal, m.fraction);
    // Bullet gives convex hit normals in world space, so the stored one is passed on as such.
    cb.addSingleResult(r, true);
  }
}

void PhysicsScene::RayAll(const btVector3& from, const btVector3& to, int mask, bool triggers, bool closestOnly,
                          std::vector<RayHitRaw>& out) {
  // Brings pending changes into the world before the query looks at it.
  Flush();
  // Hits are added to out without clearing it. A closest-only query would compare with whatever is
  // already there, so out should come in empty.
  RayCb cb(Accept{this, mask, triggers}, closestOnly, from, to, out);
  RayTest(from, to, cb);
}

void PhysicsScene::SweepSphere(const btVector3& from, const btVector3& to, float radius, int mask, bool triggers,
                               bool closestOnly, std::vector<RayHitRaw>& out) {
  Flush();
  // Keeps a zero or negative radius from making a degenerate shape; 0 becomes 0.0001. The sphere
  // is needed only during the call, so it can live on the stack.
  btSphereShape sphere(std::max(radius, 1e-4f));
  SweepCb cb(Accept{this, mask, triggers}, closestOnly, out);
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  world_->convexSweepTest(&sphere, a, b, cb);
}

void PhysicsScene::Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool triggers, bool,
                           std::vector<ColliderRec*>& out) {
  Flush();
  // A passing object that is never added to the world. The callback knows it by its address, so
  // the same q must go to both the callback and contactTest.
  btCollisionObject q;
  q.setCollisionShape(&shape);
  q.setWorldTransform(pose);
  OverlapCb cb(Accept{this, mask, triggers}, &q, out);
  world_->contactTest(&q, cb);
}

RaycastHit PhysicsScene::MakeHit(const RayHitRaw& raw, float length) const {
  RaycastHit h;
  h.point = FromBt(raw.point);
  h.normal = FromBt(raw.normal);
  // length must be that of the cast which gave the fraction: 0.25 of 10 is 2.5. For a sphere this
  // is how far its centre travelled.
  h.distance = raw.fraction * length;
  h.collider = raw.rec->collider;
  h.rigidbody = raw.rec->body ? raw.rec->body->rb : nullptr;
  // A collider on a body reports the body's transform, which may belong to another object than the
  // collider's.
  h.transform = h.rigidbody ? h.rigidbody->transform() : h.collider->transform();
  return h;
}

}  // namespace engine::physics_detail
