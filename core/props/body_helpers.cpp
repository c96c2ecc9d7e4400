/*
 * Four independent components that correct or drive transforms and bodies. One sweeps a ray over
 * each physics step's movement and pulls the body back from what it crossed; one solves a two-bone
 * arm after the frame's movement; one holds a body near its parent's position and the main body's
 * velocity; one moves and turns a transform at constant rates. The first three measure their
 * references in Start, so their later callbacks depend on it having run. The Bind methods register
 * the fields that are set from outside.
 */
#include <algorithm>
#include <cmath>

#include "core/props/dont_go_through_things.h"
#include "core/props/real_fixed_joint.h"
#include "core/props/rigid_body_slow_down.h"
#include "core/props/transform_mover.h"
#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

// The smallest half size of the collider, less the skin share, is the gap kept to a surface:
// extents 0.3, 0.9, 0.3 with skinWidth 0.1 give 0.27. It is measured once, so a later change of
// the collider's size is not followed.
void DontGoThroughThings::Start() {
  myRigidbody = GetComponent<engine::Rigidbody>();
  myCollider = GetComponent<engine::Collider>();
  if (myRigidbody) previousPosition = myRigidbody->position() + offset;
  if (myCollider) {
    const engine::Vector3 e = myCollider->bounds().extents();
    minimumExtent = std::min({e.x, e.y, e.z});
  }
  partialExtent = minimumExtent * (1 - skinWidth);
  previousTime = engine::Time::fixedTime();
  started_ = true;
}

// Adds offset as the other updates here do. The overload taking a position stores it unchanged, so
// its caller must include the offset.
void DontGoThroughThings::SetPrevPostion() {
  if (myRigidbody) previousPosition = myRigidbody->position() + offset;
}

void DontGoThroughThings::FixedUpdate() {
  if (!started_ || !myRigidbody) return;
  const bool onGround = core::Seam<core::ICharacterMotion>::Get().AnimOnGround(gameObject());
  // No sweep on the ground or when 0.3 s or more of fixed time has passed since the last recorded
  // step, for instance after the component was off; the old position would then be too stale to
  // draw a ray from.
  if (!onGround && engine::Time::fixedTime() - previousTime < minDeltaTime) {
    const engine::Vector3 movement = myRigidbody->position() + offset - previousPosition;
    const float length = movement.magnitude();
    engine::RaycastHit hit;
    // The length test also protects the division. With a hit at x = 1 while moving along +x and
    // partialExtent 0.27, the swept point ends at x = 0.73.
    if (length > 0 &&
        engine::Physics::Raycast(previousPosition, movement / length, hit, length, layerMask,
                                 engine::QueryTriggerInteraction::Collide)) {
      if (!hit.collider) return;
      // A trigger crossed within one step may never overlap the body at a step's end, so its
      // behaviours are told directly. The body is not moved.
      if (hit.collider->isTrigger()) {
        if (myCollider)
          for (engine::Behaviour* b : hit.collider->GetComponents<engine::Behaviour>()) b->OnTriggerEnter(*myCollider);
      } else if (hit.collider != myCollider.get()) {
        // The ray runs offset above the body's origin.
        myRigidbody->set_position(hit.point - movement / length * partialExtent - offset);
        // Only the speed is cut, the direction stays: 20 becomes 5, while 3 is left alone.
        const engine::Vector3 v = myRigidbody->velocity();
        if (v.magnitude() > MaxSpeedAfterHit) myRigidbody->set_velocity(v.normalized() * MaxSpeedAfterHit);
      }
    }
  }
  // Recorded on steps without a sweep too, so the next ray covers just one step.
  previousTime = engine::Time::fixedTime();
  previousPosition = myRigidbody->position() + offset;
}

// armRotation is a child of armIK, so turning armIK carries it along; Aim relies on this. Bone
// lengths come from the pose at this moment and are not measured again.
void RealFixedJoint::Start() {
  auto* start = engine::GameObject::Create("JointStart");
  auto* end = engine::GameObject::Create("JointEnd");
  end->transform()->SetParent(start->transform(), false);
  armIK = start->transform();
  armRotation = end->transform();
  if (Forearm) upperArmLength = engine::Vector3::Distance(transform()->position(), Forearm->position());
  if (Forearm && Hand) forearmLength = engine::Vector3::Distance(Forearm->position(), Hand->position());
  armLength = upperArmLength + forearmLength;
}

// The order matters: armRotation must take the bone's rotation while armIK faces next, so that the
// second LookAt carries it through exactly the turn from next to the target.
void RealFixedJoint::Aim(engine::Transform* bone, engine::Vector3 next) {
  armIK->set_position(bone->position());
  armIK->LookAt(next);
  armRotation->set_position(bone->position());
  armRotation->set_rotation(bone->rotation());
  armIK->LookAt(Target->position());
  bone->set_rotation(armRotation->rotation());
}

void RealFixedJoint::LateUpdate() {
  if (!Forearm || !Hand || !Target || !armIK || !armRotation) return;
  engine::Transform* upper = transform();
  // Kept from before any solving, as the start of the blend further down.
  const engine::Quaternion upperBefore = upper->rotation();
  const engine::Quaternion forearmBefore = Forearm->rotation();
  const engine::Quaternion rootBefore = RooTransform ? RooTransform->rotation() : engine::Quaternion::identity();
  if (RooTransform) {
    RooTransform->set_rotation(engine::Quaternion::identity());
    RooTransform->set_rotation(engine::Quaternion::Euler(OfsetRotation));
  }
  Aim(upper, Forearm->position());
  // Capped 0.1 below full reach so that a target too far away still leaves a triangle with a bent
  // elbow.
  const float c = std::min(engine::Vector3::Distance(upper->position(), Target->position()), armLength - 0.1f);
  // Law of cosines for the angle at the shoulder. With both bones 0.3 and the target at 0.4 the
  // cosine is 0.16 / 0.24, about 48 degrees.
  const float angle = std::acos((upperArmLength * upperArmLength - forearmLength * forearmLength + c * c) /
                                (2 * c * upperArmLength)) * engine::Mathf::Rad2Deg;
  if (std::isnan(angle)) return;
  upper->Rotate(engine::Vector3::forward(), -angle, engine::Space::Self);
  // Follows the shoulder's turn, because the forearm has to be aimed from where that turn leaves
  // it.
  Aim(Forearm.get(), Hand->position());
  // Swings the arm about the line from shoulder to target, which moves the elbow but not a point
  // on that line.
  upper->RotateAround(upper->position(), Target->position() - upper->position(), elbowAngle);
  Transition = std::clamp(Transition, 0.0f, 1.0f);
  // At 0.1 each bone goes a tenth of the way from its incoming rotation to the solved one; 0 keeps
  // the incoming one. The upper arm is set first, since turning it can carry the forearm.
  upper->set_rotation(engine::Quaternion::Slerp(upperBefore, upper->rotation(), Transition));
  Forearm->set_rotation(engine::Quaternion::Slerp(forearmBefore, Forearm->rotation(), Transition));
  // Added after the blend, so these offsets apply in full whatever Transition is.
  Forearm->set_eulerAngles(Forearm->eulerAngles() + ForearmOfsetRotation);
  upper->set_eulerAngles(upper->eulerAngles() + HandOfsetRotation);
  if (RooTransform) RooTransform->set_rotation(rootBefore);
}

void RigidBodySlowDown::Start() {
  rigidbody = GetComponent<engine::Rigidbody>();
  parrantTransform = transform()->parent();
  if (parrantTransform)
    StartDistanceToParant = engine::Vector3::Distance(transform()->position(), parrantTransform->position());
}

void RigidBodySlowDown::Update() {
  if (!rigidbody) return;
  // Past the limit the body takes over the main body's velocity entirely; it is not just slowed to
  // MaxSpeed.
  if (MainRigidbody && (rigidbody->velocity() - MainRigidbody->velocity()).magnitude() > MaxSpeed)
    rigidbody->set_velocity(MainRigidbody->velocity());
  if (!parrantTransform) return;
  const engine::Vector3 from = parrantTransform->position();
  distanceToParrant = engine::Vector3::Distance(transform()->position(), from);
  // With a start distance of 2 and a factor of 1.5 nothing happens up to 3; beyond that the body
  // returns to 2 along the same direction. The body sleeps during the move, and both transform and
  // body get the new position.
  if (distanceToParrant <= StartDistanceToParant * MaxDistanceFactor) return;
  rigidbody->Sleep();
  const engine::Vector3 dir = (transform()->position() - from).normalized();
  transform()->set_position(from + dir * StartDistanceToParant);
  rigidbody->set_position(transform()->position());
  rigidbody->WakeUp();
}

void TransformMover::Update() {
  if (!MoveInFixedUpdate) Step(engine::Time::deltaTime());
}

void TransformMover::FixedUpdate() {
  if (MoveInFixedUpdate) Step(engine::Time::fixedDeltaTime());
}

// Speed is in the target's own axes, per second. Rotation holds the axis as its direction and
// degrees per second as its length: (0, 90, 0) over 0.02 s turns 1.8 degrees about Y. The
// threshold avoids dividing by a zero length.
void TransformMover::Step(float dt) {
  engine::Transform* t = Target ? Target.get() : transform();
  t->set_position(t->position() + t->TransformDirection(Speed) * dt);
  const float rate = Rotation.magnitude();
  if (rate > 0.00001f) t->Rotate(Rotation / rate, rate * dt, engine::Space::Self);
}

void DontGoThroughThings::Bind() {
  engine::RegisterType<DontGoThroughThings>("DontGoThroughThings")
      .Field("layerMask", &DontGoThroughThings::layerMask)
      .Field("skinWidth", &DontGoThroughThings::skinWidth)
      .Field("offset", &DontGoThroughThings::offset);
}

// The helper transforms and bone lengths are left out because Start produces them.
void RealFixedJoint::Bind() {
  engine::RegisterType<RealFixedJoint>("RealFixedJoint")
      .Field("Debug", &RealFixedJoint::Debug)
      .Field("Forearm", &RealFixedJoint::Forearm)
      .Field("Hand", &RealFixedJoint::Hand)
      .Field("Target", &RealFixedJoint::Target)
      .Field("RooTransform", &RealFixedJoint::RooTransform)
      .Field("OfsetRotation", &RealFixedJoint::OfsetRotation)
      .Field("ForearmOfsetRotation", &RealFixedJoint::ForearmOfsetRotation)
      .Field("HandOfsetRotation", &RealFixedJoint::HandOfsetRotation)
      .Field("Transition", &RealFixedJoint::Transition)
      .Field("elbowAngle", &RealFixedJoint::elbowAngle);
}

void RigidBodySlowDown::Bind() {
  engine::RegisterType<RigidBodySlowDown>("RigidBodySlowDown")
      .Field("MaxSpeed", &RigidBodySlowDown::MaxSpeed)
      .Field("MainRigidbody", &RigidBodySlowDown::MainRigidbody);
}

void TransformMover::Bind() {
  engine::RegisterType<TransformMover>("TransformMover")
      .Field("Target", &TransformMover::Target)
      .Field("Speed", &TransformMover::Speed)
      .Field("Rotation", &TransformMover::Rotation)
      .Field("MoveInFixedUpdate", &TransformMover::MoveInFixedUpdate);
}
