// Ray-cast wheels: suspension spring and damper, a spinning wheel with motor and brake torque,
// and tyre friction solved as impulses limited by the load and the friction curves.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_private.h"

namespace engine::physics_detail {

namespace {

// Ray callback that keeps the nearest collider a wheel may stand on. Whole objects are filtered in
// needsCollision, then single hits in addSingleResult, because one body can carry colliders on
// different layers.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  const PhysicsScene* scene;
  const BodyRec* own;
  int layer;
  ColliderRec* hitRec = nullptr;
  WheelRay(const btVector3& from, const btVector3& to, const PhysicsScene* s, const BodyRec* b, int l)
      : ClosestRayResultCallback(from, to), scene(s), own(b), layer(l) {}
  // Objects none of whose colliders the wheel could stand on are not tested at all.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Settings& settings = GlobalSettings();
    if (o->getUserIndex() == kBodyObject) {
      auto* b = static_cast<const BodyRec*>(o->getUserPointer());
      // The ray starts at the wheel's mount, so without this the vehicle's own colliders could be
      // taken for ground.
      if (b == own) return false;
      for (const ColliderRec* r : b->solids)
        if (settings.LayersCollide(layer, r->layer)) return true;
      return false;
    }
    if (o->getUserIndex() == kColliderObject) {
      auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
      return !r->trigger && r->body != own && settings.LayersCollide(layer, r->layer);
    }
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = scene->RecFor(r.m_collisionObject, idx);
    // Returning the current fraction ignores this hit without shortening the ray, so a trigger
    // lying above the road does not hide the road.
    if (!rec || rec->trigger || !GlobalSettings().LayersCollide(layer, rec->layer)) return m_closestHitFraction;
    // Bullet reports only hits no farther than the best so far, so the last record stored here
    // belongs to the closest hit.
    hitRec = rec;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// Working data of one grounded wheel for one step: filled in the suspension pass, changed by the
// friction passes, then written back to the collider.
struct WheelWork {
  WheelCollider* w;
  btVector3 contact, normal, fwd, side;  // contact: the ground point the wheel touches
  btVector3 app;                         // where the suspension and tyre forces act on the body
  btRigidBody* ground = nullptr;
  // Velocity change per unit impulse at app along fwd and side; it includes the body's rotation.
  float invMassFwd = 0, invMassSide = 0;
  // Impulse totals of this step: forward tyre, sideways tyre and brake. The totals are clamped,
  // not the increments, so a later pass can take back part of an earlier one. accB is an angular
  // impulse.
  float accF = 0, accS = 0, accB = 0;
  float maxF = 0, maxS = 0, maxB = 0;
  float inertia = 1, radius = 0.5f, omega = 0;
  float load = 0;
  float slipF = 0, slipS = 0;
};

}  // namespace


// Handles each body in three stages: cast rays and apply suspension, solve friction over the
// grounded wheels, then store the results and push dynamic ground back. The suspension must come
// first, since its force sets the friction limits.
void PhysicsScene::StepWheels(float dt) {
  for (size_t bi = 0; bi < bodies_.size(); ++bi) {
    BodyRec* b = bodies_[bi].get();
    if (b->wheels.empty() || !b->inWorld) continue;
    btRigidBody* body = b->body.get();
    Rigidbody* rb = b->rb;
    bool driven = false;
    for (WheelCollider* w : b->wheels)
      if (w->motorTorque() != 0.0f) driven = true;
    // Motor torque wakes a sleeping body; steering or braking alone does not.
    if (driven) body->activate(true);
    // Asleep or kinematic bodies still cast their rays, so contact and travel stay current, but
    // they get no impulses and their wheels keep their spin.
    const bool simulate = body->isActive() && !rb->isKinematic();
    // The body's transform includes frame; its inverse gives back the object's pose, to which the
    // wheel's relative pose is applied.
    const btTransform objXf = body->getWorldTransform() * b->frame.inverse();
    const btVector3 com = body->getCenterOfMassPosition();
    // Velocity the step will add (gravity and accumulated forces), so friction cancels it too.
    btVector3 extDv = (body->getGravity() + body->getTotalForce() * body->getInvMass()) * dt;
    if (rb->isKinematic()) extDv.setZero();
    const int n = static_cast<int>(b->wheels.size());
    // Kept between bodies and steps (nothing in here steps wheels again).
    static thread_local std::vector<WheelWork> work;
    work.clear();
    for (WheelCollider* w : b->wheels) {
      Vector3 relPos;
      Quaternion relRot;
      if (!RelativePose(w->transform(), rb->transform(), w->center(), relPos, relRot)) continue;
      btVector3 top = objXf * ToBt(relPos);
      btQuaternion wrot = objXf.getRotation() * ToBt(relRot);
      btVector3 up = quatRotate(wrot, btVector3(0, 1, 0));
      // Multiplied on the right of wrot, so the wheel steers about its own up axis, whatever the
      // tilt of the vehicle.
      btQuaternion steer(btVector3(0, 1, 0), w->steerAngle() * Mathf::Deg2Rad);
      btVector3 fwd0 = quatRotate(wrot * steer, btVector3(0, 0, 1));
      float radius = w->radius();
      float travelMax = w->suspensionDistance();
      // Reaches the bottom of the fully extended wheel: with the default 0.3 travel and 0.5 radius
      // the ray is 0.8 long.
      btVector3 to = top - up * (travelMax + radius);
      WheelRay ray(top, to, this, b, w->gameObject()->layer());
      RayTest(top, to, ray);
      // Moment of a solid disc: mass 20 and radius 0.5 give 2.5. The floor keeps the divisions
      // below finite when the radius is zero.
      float inertia = std::max(0.5f * w->mass() * radius * radius, 1e-4f);
      w->sprungMass_ = rb->mass() / n;
      if (!ray.hasHit()) {
        w->grounded_ = false;
        w->travel_ = travelMax;
        w->hit_ = WheelHit();
        w->hitCollider_ = nullptr;
        w->compressionPrev_ = 0;
        if (simulate) {
          float om = w->omega_ + (w->motorTorque() - w->wheelDampingRate() * w->omega_) / inertia * dt;
          float brake = w->brakeTorque() * dt / inertia;
          // The brake stops the wheel at zero and cannot reverse it. With a possible change of
          // 0.8, a speed of 0.5 becomes 0 and 3 becomes 2.2.
          om = std::fabs(om) <= brake ? 0.0f : om - std::copysign(brake, om);
          w->omega_ = om;
          w->spin_ = std::fmod(w->spin_ + w->omega_ * dt * Mathf::Rad2Deg, 360.0f);
        }
        continue;
      }
      float dist = ray.m_closestHitFraction * (travelMax + radius);
      // With the default sizes, a hit at fraction 0.75 lies 0.6 down, so the wheel centre sits 0.1
      // below the top. Ground nearer than the radius gives zero travel.
      float travel = std::clamp(dist - radius, 0.0f, travelMax);
      w->travel_ = travel;
      w->grounded_ = true;
      WheelWork ww;
      ww.w = w;
      ww.contact = ray.m_hitPointWorld;
      ww.normal = ray.m_hitNormalWorld.normalized();
      ww.ground = nullptr;
      // Only dynamic ground has its velocity counted and receives reactions; any other ground is
      // treated as standing still.
      if (ray.hitRec && ray.hitRec->body && ray.hitRec->body->dynamic()) ww.ground = ray.hitRec->body->body.get();
      w->hitCollider_ = ray.hitRec ? ray.hitRec->collider : nullptr;
      btVector3 side = ww.normal.cross(fwd0);
      // The cross product vanishes when the wheel points straight along the normal, so the wheel's
      // own right axis is used instead.
      if (side.length2() < 1e-8f) side = quatRotate(wrot * steer, btVector3(1, 0, 0));
      side.normalize();
      ww.side = side;
      // Crossing again lays forward in the contact plane, so drive and braking do not push into
      // the ground.
      ww.fwd = side.cross(ww.normal).normalized();
      ww.radius = radius;
      ww.inertia = inertia;
      ww.omega = w->omega_;
      if (!simulate) {
        w->hit_.point = FromBt(ww.contact);
        w->hit_.normal = FromBt(ww.normal);
        w->hit_.forwardDir = FromBt(ww.fwd);
        w->hit_.sidewaysDir = FromBt(ww.side);
        continue;
      }
      // Suspension: holds the sprung mass at the target point, spring and damper around it.
      float compression = travelMax - travel;
      btVector3 appPoint = ww.contact + up * w->forceAppPointDistance();
      btVector3 vPoint = body->getVelocityInLocalPoint(appPoint - com);
      btVector3 vGround = ww.ground ? ww.ground->getVelocityInLocalPoint(ww.contact - ww.ground->getCenterOfMassPosition())
                                    : btVector3(0, 0, 0);
      // Positive while the mount approaches the ground, so the damper then adds to the push.
      float compressionSpeed = -(vPoint - vGround).dot(up);
      JointSpring sp = w->suspensionSpring();
      float target = std::clamp(sp.targetPosition, 0.0f, 1.0f) * travelMax;
      // Implicit in the spring and damper on the sprung mass (stable for stiff springs on light
      // bodies); the weight term holds the sprung mass at the target point.
      float gUp = world_->getGravity().dot(-up);
      float m = std::max(w->sprungMass_, 1e-4f);
      float kd = sp.spring * dt + sp.damper;
      float weight = w->sprungMass_ * std::max(0.0f, gUp);
      // At the target point and at rest the result is exactly the weight. With sprung mass 300,
      // gravity 9.81, dt 0.02 and the default spring, kd is 5200 and the divisor about 1.347; the
      // bracket is 2943 + 1020, which gives 58.86, or 2943 N over the step.
      float impulse = dt * (weight + sp.spring * (compression - target) + kd * (compressionSpeed + gUp * dt)) /
                      (1.0f + dt * kd / m);
      // The ground can only push, so an extending spring never pulls the body down.
      impulse = std::max(0.0f, impulse);
      float fs = impulse / dt;
      body->applyImpulse(up * impulse, appPoint - com);
      if (ww.ground) ww.ground->applyImpulse(-up * impulse, ww.contact - ww.ground->getCenterOfMassPosition());
      ww.load = fs;
      ww.app = appPoint;
      ww.invMassFwd = body->computeImpulseDenominator(appPoint, ww.fwd);
      ww.invMassSide = body->computeImpulseDenominator(appPoint, ww.side);
      // Wheel spin: motor and bearing damping.
      ww.omega += w->motorTorque() / inertia * dt;
      // Capped at 1 so that strong damping stops the wheel at most and cannot turn it backwards.
      ww.omega -= ww.omega * std::min(1.0f, w->wheelDampingRate() * dt / inertia);
      // Slip before friction picks grip (peak) or sliding (curve) friction.
      btVector3 v = body->getVelocityInLocalPoint(appPoint - com) + extDv - vGround;
      float vLong = v.dot(ww.fwd), vLat = v.dot(ww.side);
      // The floor of 1 m/s keeps slip finite near standstill. A rim speed of 12 over a road speed
      // of 10 gives a slip of 0.2.
      float ref = std::max(std::fabs(vLong), 1.0f);
      ww.slipF = (ww.omega * radius - vLong) / ref;
      ww.slipS = vLat / ref;
      WheelFrictionCurve ff = w->forwardFriction(), sf = w->sidewaysFriction();
      // Up to the extremum the full peak value applies, so a wheel with almost no slip still has
      // grip to hold the vehicle; the curve counts only beyond it.
      float coefF = std::fabs(ww.slipF) <= ff.extremumSlip ? ff.extremumValue : ff.Evaluate(std::fabs(ww.slipF));
      float coefS = std::fabs(ww.slipS) <= sf.extremumSlip ? sf.extremumValue : sf.Evaluate(std::fabs(ww.slipS));
      // Largest impulse the tyre may give this step: coefficient 1 under 2943 N for 0.02 s allows
      // 58.86.
      ww.maxF = std::max(0.0f, ff.stiffness * coefF) * fs * dt;
      ww.maxS = std::max(0.0f, sf.stiffness * coefS) * fs * dt;
      ww.maxB = w->brakeTorque() * dt;
      work.push_back(ww);
    }
    if (!simulate) continue;
    // Sequential impulses over the wheels of the body.
    for (int iter = 0; iter < 4; ++iter) {
      for (WheelWork& ww : work) {
        btVector3 rel = ww.app - body->getCenterOfMassPosition();
        btVector3 vG = ww.ground ? ww.ground->getVelocityInLocalPoint(ww.contact - ww.ground->getCenterOfMassPosition())
                                 : btVector3(0, 0, 0);
        btVector3 v = body->getVelocityInLocalPoint(rel) + extDv - vG;
        bool locked = false;
        if (ww.maxB > 0 && ww.invMassFwd > 0) {
          // Wheel held still by the brake: the tyre works on the body alone. Valid while the brake
          // can take both the wheel's spin and the tyre's reaction.
          float j = -v.dot(ww.fwd) / ww.invMassFwd;
          float acc = std::clamp(ww.accF + j, -ww.maxF, ww.maxF);
          j = acc - ww.accF;
          // Brake total needed to leave the wheel at rest: it cancels the spin and balances the
          // tyre's torque. Nothing is stored or applied until this fits under maxB, so the
          // unlocked branch starts from unchanged values.
          float brake = ww.accB + j * ww.radius - ww.omega * ww.inertia;
          if (std::fabs(brake) <= ww.maxB) {
            locked = true;
            ww.accB = brake;
            ww.accF = acc;
            ww.omega = 0;
            body->applyImpulse(ww.fwd * j, rel);
          }
        }
        if (!locked) {
          if (ww.maxB > 0) {
            float dl = -ww.omega * ww.inertia;
            float acc = std::clamp(ww.accB + dl, -ww.maxB, ww.maxB);
            ww.omega += (acc - ww.accB) / ww.inertia;
            ww.accB = acc;
          }
          float s = ww.omega * ww.radius - v.dot(ww.fwd);
          // Slip speed removed per unit impulse, from wheel and body together. Radius 0.5 and
          // inertia 2.5 give 0.1 for the wheel; a body share of 1/300 makes 0.1033, so 1 m/s of
          // slip asks for about 9.7.
          float k = ww.radius * ww.radius / ww.inertia + ww.invMassFwd;
          float j = s / k;
          float acc = std::clamp(ww.accF + j, -ww.maxF, ww.maxF);
          j = acc - ww.accF;
          ww.accF = acc;
          body->applyImpulse(ww.fwd * j, rel);
          // The tyre's reaction slows the wheel as it drives the body forward, and spins it up
          // when the body is braked.
          ww.omega -= j * ww.radius / ww.inertia;
        }
        // Read again because the forward impulse may have changed the sideways speed at this
        // point.
        v = body->getVelocityInLocalPoint(rel) + extDv - vG;
        float js = ww.invMassSide > 0 ? -v.dot(ww.side) / ww.invMassSide : 0.0f;
        float accS = std::clamp(ww.accS + js, -ww.maxS, ww.maxS);
        js = accS - ww.accS;
        ww.accS = accS;
        body->applyImpulse(ww.side * js, rel);
      }
    }
    for (WheelWork& ww : work) {
      WheelCollider* w = ww.w;
      // Tyre reactions reach the ground once, as totals, after the passes have settled.
      if (ww.ground)
        ww.ground->applyImpulse(-(ww.fwd * ww.accF + ww.side * ww.accS),
                                ww.contact - ww.ground->getCenterOfMassPosition());
      w->omega_ = ww.omega;
      w->spin_ = std::fmod(w->spin_ + w->omega_ * dt * Mathf::Rad2Deg, 360.0f);
      w->hit_.point = FromBt(ww.contact);
      w->hit_.normal = FromBt(ww.normal);
      w->hit_.forwardDir = FromBt(ww.fwd);
      w->hit_.sidewaysDir = FromBt(ww.side);
      w->hit_.force = ww.load;
      w->hit_.forwardSlip = ww.slipF;
      w->hit_.sidewaysSlip = ww.slipS;
    }
  }
}

}  // namespace engine::physics_detail
