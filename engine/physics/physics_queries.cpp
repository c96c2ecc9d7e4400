// Ray, sweep and overlap queries with layer masks and trigger filtering.
#include <algorithm>

#include "engine/physics/bullet_private.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine::physics_detail {

namespace {

struct Accept {
  const PhysicsScene* scene;
  int mask;
  bool triggers;
  bool Rec(const ColliderRec* r) const {
    return r && ((static_cast<unsigned>(mask) >> (r->layer & 31)) & 1u) && (triggers || !r->trigger);
  }
  bool Object(const btCollisionObject* o) const {
    if (o->getUserIndex() == kColliderObject) return Rec(static_cast<const ColliderRec*>(o->getUserPointer()));
    if (o->getUserIndex() == kBodyObject) {
      auto* b = static_cast<const BodyRec*>(o->getUserPointer());
      for (const ColliderRec* r : b->solids)
        if (Rec(r)) return true;
    }
    return false;
  }
};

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
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A collider around the ray's start is not hit (the convex cast reports it at the start, or not at all).
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = accept.scene->RecFor(r.m_collisionObject, idx);
    if (!accept.Rec(rec)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 p = from.lerp(to, r.m_hitFraction);
    Keep(out, closestOnly, rec, r.m_hitFraction, p, n.normalized());
    m_collisionObject = r.m_collisionObject;
    if (closestOnly) m_closestHitFraction = out[0].fraction;
    return m_closestHitFraction;
  }
};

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
    if (cp.getDistance() > 0) return 0;
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    int idx = firstIsQuery ? index1 : index0;
    ColliderRec* rec = accept.scene->RecForShape(other->getCollisionObject(), other->getCollisionShape(), idx);
    if (!accept.Rec(rec)) return 0;
    if (std::find(out.begin(), out.end(), rec) == out.end()) out.push_back(rec);
    return 0;
  }
};

}  // namespace

void PhysicsScene::RayAll(const btVector3& from, const btVector3& to, int mask, bool triggers, bool closestOnly,
                          std::vector<RayHitRaw>& out) {
  Flush();
  RayCb cb(Accept{this, mask, triggers}, closestOnly, from, to, out);
  world_->rayTest(from, to, cb);
}

void PhysicsScene::SweepSphere(const btVector3& from, const btVector3& to, float radius, int mask, bool triggers,
                               bool closestOnly, std::vector<RayHitRaw>& out) {
  Flush();
  btSphereShape sphere(std::max(radius, 1e-4f));
  SweepCb cb(Accept{this, mask, triggers}, closestOnly, out);
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  world_->convexSweepTest(&sphere, a, b, cb);
}

void PhysicsScene::Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool triggers, bool,
                           std::vector<ColliderRec*>& out) {
  Flush();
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
  h.distance = raw.fraction * length;
  h.collider = raw.rec->collider;
  h.rigidbody = raw.rec->body ? raw.rec->body->rb : nullptr;
  h.transform = h.rigidbody ? h.rigidbody->transform() : h.collider->transform();
  return h;
}

}  // namespace engine::physics_detail
