// Joints on Bullet constraints; the spring joint and hinge springs are forces of our own.
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/bullet_private.h"

namespace engine::physics_detail {

namespace {

// Orthonormal basis with x along axis and y as close to hint as possible.
btMatrix3x3 Basis(btVector3 x, btVector3 hint) {
  // An axis shorter than about 1e-6 cannot be normalized, so the x axis stands in for it.
  if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = hint - x * x.dot(hint);
  // A hint parallel to x leaves nothing to normalize, so another axis takes over. With x (0,1,0)
  // and hint (0,1,0), y comes out zero; |x.y| is 1, so alt is (0,0,1), giving y (0,0,1) and z
  // (1,0,0).
  if (y.length2() < 1e-8f) {
    btVector3 alt = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
    y = alt - x * x.dot(alt);
  }
  y.normalize();
  btVector3 z = x.cross(y);
  // btMatrix3x3 takes its numbers row by row, so this order puts x, y and z in the columns.
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

template <typename T>
void Erase(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// Only makes the record, which joints_ owns while the joint keeps a plain pointer to it. The
// constraint comes later, in BuildJoint, once the bodies are in the world. Adding a joint twice
// does nothing.
void PhysicsScene::AddJoint(Joint* j) {
  if (j->rec_) return;
  auto r = std::make_unique<JointRec>();
  r->scene = this;
  r->joint = j;
  j->rec_ = r.get();
  joints_.push_back(std::move(r));
  dirty_ = true;
}

// The constraint goes first, because the world and both bodies' joints lists still point into the
// record that the erase frees.
void PhysicsScene::RemoveJoint(Joint* j) {
  JointRec* r = j->rec_;
  if (!r) return;
  DestroyConstraint(r);
  j->rec_ = nullptr;
  auto it = std::find_if(joints_.begin(), joints_.end(), [&](auto& p) { return p.get() == r; });
  if (it != joints_.end()) joints_.erase(it);
}

void PhysicsScene::JointChanged(JointRec* r) {
  DestroyConstraint(r);
  // Makes BuildJoint work out the frames again from the joint's anchor and axis and the current
  // transforms. DestroyConstraint alone keeps them.
  r->framed = false;
  r->pending = true;
  dirty_ = true;
}

// Undoes BuildJoint. The constraint must leave the world before it is freed, since Bullet holds a
// bare pointer to it. With a and b null, the spring and break passes skip the record.
void PhysicsScene::DestroyConstraint(JointRec* r) {
  if (r->constraint) world_->removeConstraint(r->constraint.get());
  r->constraint.reset();
  if (r->a) Erase(r->a->joints, r);
  if (r->b) Erase(r->b->joints, r);
  r->a = r->b = nullptr;
}

void PhysicsScene::BuildJoint(JointRec* r) {
  Joint* jc = r->joint;
  Rigidbody* own = jc->GetComponent<Rigidbody>();
  BodyRec* a = own ? own->rec_ : nullptr;
  if (!a || !a->inWorld) return;  // waits for its body
  Rigidbody* cb = jc->connectedBody();
  BodyRec* b = cb ? cb->rec_ : nullptr;
  // A connected body that is not in the world yet also means waiting. Going on with b null would
  // tie the joint to the world instead.
  if (cb && (!b || !b->inWorld)) return;
  if (b == a) {
    Log::Error("A joint cannot connect a body to itself.", jc);
    // Clears pending although nothing was built; a stays null, so the step passes ignore this
    // joint.
    r->pending = false;
    return;
  }
  Transform* ta = own->transform();
  btTransform objA = ToBt(ta->position(), ta->rotation());
  // Frames are taken once and kept in object space, so a rebuild after the bodies have moved still
  // aims for the first relative pose.
  if (!r->framed) {
    Vector3 worldAnchor = ta->TransformPoint(jc->anchor());
    btVector3 pA = objA.inverse() * ToBt(worldAnchor);
    btVector3 axis = ToBt(jc->axis());
    btVector3 hint = btVector3(0, 1, 0);
    if (jc->kind() == Joint::Kind::Character) hint = ToBt(static_cast<CharacterJoint*>(jc)->swingAxis());
    btMatrix3x3 basis = Basis(axis, hint);
    if (jc->kind() == Joint::Kind::Hinge) {
      // Bullet hinges turn about the frame's z axis.
      btVector3 x = basis.getColumn(0), y = basis.getColumn(1), z = basis.getColumn(2);
      // Reorders the columns to y, z, x, which puts the joint axis on z. The shift is cyclic, so
      // the basis stays right-handed.
      basis = btMatrix3x3(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z());
    }
    r->frameA = btTransform(basis, pA);
    btTransform world = objA * r->frameA;
    if (b) {
      Transform* tb = cb->transform();
      btTransform objB = ToBt(tb->position(), tb->rotation());
      // The same world frame seen from the other body, so the joint starts with no error and its
      // angles count from the current pose.
      r->frameB = objB.inverse() * world;
      if (jc->autoConfigureConnectedAnchor()) {
        jc->connectedAnchor_ = tb->InverseTransformPoint(FromBt(world.getOrigin()));
      } else {
        // Only the origin moves to the given anchor; the orientation still comes from the first
        // body.
        r->frameB.setOrigin(objB.inverse() * ToBt(tb->TransformPoint(jc->connectedAnchor())));
      }
    } else {
      // With no second body, frameB is in world space, which suits Bullet's fixed body at the
      // origin.
      r->frameB = world;
      if (jc->autoConfigureConnectedAnchor())
        jc->connectedAnchor_ = FromBt(world.getOrigin());
      else
        r->frameB.setOrigin(ToBt(jc->connectedAnchor()));
    }
    r->framed = true;
  }
  // The stored frames are relative to the object, while Bullet wants them relative to its body's
  // own transform; frame converts between the two.
  btTransform fa = a->frame.inverse() * r->frameA;
  btTransform fb = b ? b->frame.inverse() * r->frameB : r->frameB;
  btRigidBody& ra = *a->body;
  btRigidBody& rbody = b ? *b->body : btTypedConstraint::getFixedBody();
  r->constraint.reset();
  switch (jc->kind()) {
    case Joint::Kind::Fixed: r->constraint = std::make_unique<btFixedConstraint>(ra, rbody, fa, fb); break;
    case Joint::Kind::Hinge: r->constraint = std::make_unique<btHingeConstraint>(ra, rbody, fa, fb, false); break;
    case Joint::Kind::Character: {
      auto* cj = static_cast<CharacterJoint*>(jc);
      auto c = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rbody, fa, fb, RO_XYZ);
      c->setLinearLowerLimit(btVector3(0, 0, 0));
      c->setLinearUpperLimit(btVector3(0, 0, 0));
      float lo = cj->lowTwistLimit().limit * Mathf::Deg2Rad, hi = cj->highTwistLimit().limit * Mathf::Deg2Rad;
      // Bullet treats a lower limit above the upper one as a free axis, so limits of 20 and -70
      // are swapped to -70 and 20.
      if (lo > hi) std::swap(lo, hi);
      // The middle angle of an XYZ rotation is only unique within 90 degrees either way, so a
      // limit of 120 becomes 89.
      float s1 = std::min(std::fabs(cj->swing1Limit().limit), 89.0f) * Mathf::Deg2Rad;
      float s2 = std::fabs(cj->swing2Limit().limit) * Mathf::Deg2Rad;
      c->setAngularLowerLimit(btVector3(lo, -s1, -s2));
      c->setAngularUpperLimit(btVector3(hi, s1, s2));
      // Axes 3 to 5 are the angular ones. An ERP of 0.8 corrects about 80% of a limit overshoot
      // per step.
      for (int axis = 3; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
      r->constraint = std::move(c);
      break;
    }
    case Joint::Kind::Spring: break;  // forces of our own
  }
  r->a = a;
  r->b = b;
  a->joints.push_back(r);
  if (b) b->joints.push_back(r);
  r->pending = false;
  if (r->constraint) {
    r->feedback = btJointFeedback();
    // Bullet writes through this pointer on each step, so the feedback lives in the heap-held
    // record, whose address stays put when joints_ grows.
    r->constraint->setJointFeedback(&r->feedback);
    r->constraint->enableFeedback(true);
    // The second argument turns collisions between the linked bodies off, hence the negation.
    world_->addConstraint(r->constraint.get(), !jc->enableCollision());
    if (jc->kind() == Joint::Kind::Hinge) static_cast<HingeJoint*>(jc)->Apply();
  }
  ra.activate(true);
  if (b) b->body->activate(true);
}

// Bullet gathers applied forces and uses them up when it steps, so this has to run before the
// step.
void PhysicsScene::StepSpringJoints(float dt) {
  for (auto& jp : joints_) {
    JointRec* r = jp.get();
    if (!r->a || r->pending) continue;
    Joint* jc = r->joint;
    btRigidBody* A = r->a->body.get();
    btRigidBody* B = r->b ? r->b->body.get() : nullptr;
    if (jc->kind() == Joint::Kind::Spring) {
      auto* sj = static_cast<SpringJoint*>(jc);
      btVector3 pa = A->getWorldTransform() * (r->a->frame.inverse() * r->frameA).getOrigin();
      btVector3 pb = B ? B->getWorldTransform() * (r->b->frame.inverse() * r->frameB).getOrigin() : r->frameB.getOrigin();
      btVector3 d = pb - pa;
      float dist = d.length();
      float lo = std::min(sj->minDistance(), sj->maxDistance()), hi = std::max(sj->minDistance(), sj->maxDistance());
      // No force acts between the two distances. With limits 1 and 3, a distance of 5 gives 2
      // (pull), 0.5 gives -0.5 (push) and 2 gives 0.
      float excess = dist > hi ? dist - hi : (dist < lo ? dist - lo : 0.0f);
      btVector3 force(0, 0, 0);
      if (excess != 0.0f && dist > 1e-6f) {
        btVector3 dir = d / dist;
        btVector3 va = A->getVelocityInLocalPoint(pa - A->getCenterOfMassPosition());
        btVector3 vb = B ? B->getVelocityInLocalPoint(pb - B->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        // dir points from A to B, so a positive f pulls them together, and separating adds to it.
        // Spring 10, excess 2, damper 4 and a separating speed of 0.5 give 20 + 2 = 22.
        float f = sj->spring() * excess + sj->damper() * (vb - va).dot(dir);
        force = dir * f;
        A->applyForce(force, pa - A->getCenterOfMassPosition());
        A->activate(true);
        if (B) {
          B->applyForce(-force, pb - B->getCenterOfMassPosition());
          B->activate(true);
        }
      }
      // Stored even when zero, as CheckJointBreaks has no constraint feedback to read for a
      // spring.
      jc->currentForce_ = FromBt(force);
      jc->currentTorque_ = Vector3();
    } else if (jc->kind() == Joint::Kind::Hinge) {
      auto* hj = static_cast<HingeJoint*>(jc);
      if (!hj->useSpring() || !r->constraint) continue;
      auto* h = static_cast<btHingeConstraint*>(r->constraint.get());
      btVector3 axis = A->getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
      float angle = h->getHingeAngle() * Mathf::Rad2Deg;
      btVector3 wb = B ? B->getAngularVelocity() : btVector3(0, 0, 0);
      float rate = (A->getAngularVelocity() - wb).dot(axis) * Mathf::Rad2Deg;
      JointSpring s = hj->spring();
      // The angle grows as A turns about axis relative to B, so the minus sign drives it back.
      // Spring 100 at 30 degrees from the target, at rest, gives about -52.4.
      float torque = -s.spring * (angle - s.targetPosition) * Mathf::Deg2Rad - s.damper * rate * Mathf::Deg2Rad;
      A->applyTorque(axis * torque);
      A->activate(true);
      if (B) {
        B->applyTorque(-axis * torque);
        B->activate(true);
      }
    }
  }
  (void)dt;
}

// Reads the feedback of the step just done. Broken joints are collected first and reported after
// the loop, because the callbacks may add or remove joints and so change joints_.
void PhysicsScene::CheckJointBreaks(float dt) {
  struct Broken {
    Handle<Joint> joint;
    float force;
  };
  std::vector<Broken> broken;
  for (auto& jp : joints_) {
    JointRec* r = jp.get();
    if (!r->a || r->pending || r->broken) continue;
    Joint* jc = r->joint;
    float force = 0, torque = 0;
    if (r->constraint) {
      btVector3 F = r->feedback.m_appliedForceBodyA;
      btVector3 T = r->feedback.m_appliedTorqueBodyA;
      btRigidBody* A = r->a->body.get();
      btVector3 anchor = A->getWorldTransform() * (r->a->frame.inverse() * r->frameA).getOrigin();
      // Bullet's torque is about the centre of mass, so the part due to the force's lever arm is
      // taken off. An arm of (1,0,0) and force (0,10,0) account for (0,0,10).
      btVector3 jointTorque = T - (anchor - A->getCenterOfMassPosition()).cross(F);
      jc->currentForce_ = FromBt(F);
      jc->currentTorque_ = FromBt(jointTorque);
      force = F.length();
      torque = jointTorque.length();
    } else {
      force = jc->currentForce_.magnitude();
    }
    // A load equal to the limit holds, and an infinite limit is never exceeded.
    if (force > jc->breakForce() || torque > jc->breakTorque()) {
      r->broken = true;
      DestroyConstraint(r);
      broken.push_back({jc, force});
    }
  }
  for (Broken& b : broken) {
    Joint* jc = b.joint.get();
    if (!jc) continue;
    // Handles are copied before any call, since OnJointBreak may change the component list or
    // destroy a behaviour further down it.
    std::vector<Handle<Behaviour>> list;
    for (auto& c : jc->gameObject()->components())
      if (auto* beh = dynamic_cast<Behaviour*>(c.get()); beh && !dynamic_cast<Joint*>(beh)) list.emplace_back(beh);
    for (auto& h : list)
      if (Behaviour* beh = h.get()) World::Guard(beh, [&] { beh->OnJointBreak(b.force); });
    // Looked up again, because a callback may already have destroyed the joint.
    if (Joint* still = b.joint.get()) Object::Destroy(still);
  }
  (void)dt;
}

}  // namespace engine::physics_detail
