/*
 * Passes the physics records and components to RegisterTypes as one template argument list,
 * records first, then components, so a new physics type is registered by adding it to that list
 * and including the header that declares it.
 */
#include "engine/physics/physics_registration.h"

#include "engine/physics/cloth.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/serialization/type_registry.h"

namespace engine {

void RegisterPhysicsTypes() {
  RegisterTypes<
      PhysicMaterial,
      JointSpring,
      JointLimits,
      JointMotor,
      SoftJointLimit,
      WheelFrictionCurve,
      CollisionMesh,
      Rigidbody,
      Collider,
      BoxCollider,
      SphereCollider,
      CapsuleCollider,
      MeshCollider,
      WheelCollider,
      Joint,
      FixedJoint,
      HingeJoint,
      CharacterJoint,
      SpringJoint,
      Cloth>();
}

}  // namespace engine
