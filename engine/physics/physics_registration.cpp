#include "engine/physics/physics_registration.h"

#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/serialization/type_registry.h"

namespace engine {

namespace {
// Documents cannot hold infinity: the largest float stands for it.
float ToDocument(float v) { return v > std::numeric_limits<float>::max() ? std::numeric_limits<float>::max() : v; }
float FromDocument(float v) { return v >= std::numeric_limits<float>::max() ? Mathf::Infinity : v; }
}  // namespace

void RegisterPhysicsTypes() {
  RegisterType<PhysicMaterial>("PhysicMaterial")
      .Field("name", &PhysicMaterial::name)
      .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
      .Field("staticFriction", &PhysicMaterial::staticFriction)
      .Field("bounciness", &PhysicMaterial::bounciness)
      .Field("frictionCombine", &PhysicMaterial::frictionCombine)
      .Field("bounceCombine", &PhysicMaterial::bounceCombine);
  RegisterType<JointSpring>("JointSpring")
      .Field("spring", &JointSpring::spring)
      .Field("damper", &JointSpring::damper)
      .Field("targetPosition", &JointSpring::targetPosition);
  RegisterType<JointLimits>("JointLimits")
      .Field("min", &JointLimits::min)
      .Field("max", &JointLimits::max)
      .Field("bounciness", &JointLimits::bounciness);
  RegisterType<JointMotor>("JointMotor")
      .Field("targetVelocity", &JointMotor::targetVelocity)
      .Field("force", &JointMotor::force)
      .Field("freeSpin", &JointMotor::freeSpin);
  RegisterType<SoftJointLimit>("SoftJointLimit")
      .Field("limit", &SoftJointLimit::limit)
      .Field("bounciness", &SoftJointLimit::bounciness);
  RegisterType<WheelFrictionCurve>("WheelFrictionCurve")
      .Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
      .Field("extremumValue", &WheelFrictionCurve::extremumValue)
      .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
      .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
      .Field("stiffness", &WheelFrictionCurve::stiffness);
  RegisterType<CollisionMesh>("CollisionMesh")
      .Field("vertices", &CollisionMesh::vertices)
      .Field("triangles", &CollisionMesh::triangles);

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

  RegisterType<Collider>("Collider")
      .Property("isTrigger", &Collider::isTrigger, &Collider::set_isTrigger)
      .Property("sharedMaterial", &Collider::sharedMaterial, &Collider::set_sharedMaterial);
  RegisterType<BoxCollider>("BoxCollider")
      .Base<Collider>()
      .Property("center", &BoxCollider::center, &BoxCollider::set_center)
      .Property("size", &BoxCollider::size, &BoxCollider::set_size);
  RegisterType<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Property("center", &SphereCollider::center, &SphereCollider::set_center)
      .Property("radius", &SphereCollider::radius, &SphereCollider::set_radius);
  RegisterType<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Property("center", &CapsuleCollider::center, &CapsuleCollider::set_center)
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::set_height)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::set_direction);
  RegisterType<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Property(
          "sharedMesh", [](const MeshCollider* m) { return std::const_pointer_cast<CollisionMesh>(m->sharedMesh()); },
          [](MeshCollider* m, std::shared_ptr<CollisionMesh> mesh) { m->set_sharedMesh(std::move(mesh)); })
      .Property("convex", &MeshCollider::convex, &MeshCollider::set_convex);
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
  RegisterType<FixedJoint>("FixedJoint").Base<Joint>();
  RegisterType<HingeJoint>("HingeJoint")
      .Base<Joint>()
      .Property("useLimits", &HingeJoint::useLimits, &HingeJoint::set_useLimits)
      .Property("limits", &HingeJoint::limits, &HingeJoint::set_limits)
      .Property("useMotor", &HingeJoint::useMotor, &HingeJoint::set_useMotor)
      .Property("motor", &HingeJoint::motor, &HingeJoint::set_motor)
      .Property("useSpring", &HingeJoint::useSpring, &HingeJoint::set_useSpring)
      .Property("spring", &HingeJoint::spring, &HingeJoint::set_spring);
  RegisterType<CharacterJoint>("CharacterJoint")
      .Base<Joint>()
      .Property("swingAxis", &CharacterJoint::swingAxis, &CharacterJoint::set_swingAxis)
      .Property("lowTwistLimit", &CharacterJoint::lowTwistLimit, &CharacterJoint::set_lowTwistLimit)
      .Property("highTwistLimit", &CharacterJoint::highTwistLimit, &CharacterJoint::set_highTwistLimit)
      .Property("swing1Limit", &CharacterJoint::swing1Limit, &CharacterJoint::set_swing1Limit)
      .Property("swing2Limit", &CharacterJoint::swing2Limit, &CharacterJoint::set_swing2Limit);
  RegisterType<SpringJoint>("SpringJoint")
      .Base<Joint>()
      .Property("spring", &SpringJoint::spring, &SpringJoint::set_spring)
      .Property("damper", &SpringJoint::damper, &SpringJoint::set_damper)
      .Property("minDistance", &SpringJoint::minDistance, &SpringJoint::set_minDistance)
      .Property("maxDistance", &SpringJoint::maxDistance, &SpringJoint::set_maxDistance);
}

}  // namespace engine
