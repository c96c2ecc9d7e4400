#pragma once
// Value types shared by the physics components and queries.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/object.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// How AddForce and AddTorque values are read. Force and Impulse divide by mass (or inertia);
// Acceleration and VelocityChange do not. Force and Acceleration act over one fixed step.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Frozen axes of a body (world axes).
enum RigidbodyConstraints : int {
  RigidbodyConstraints_None = 0,
  RigidbodyConstraints_FreezePositionX = 2,
  RigidbodyConstraints_FreezePositionY = 4,
  RigidbodyConstraints_FreezePositionZ = 8,
  RigidbodyConstraints_FreezePosition = 14,
  RigidbodyConstraints_FreezeRotationX = 16,
  RigidbodyConstraints_FreezeRotationY = 32,
  RigidbodyConstraints_FreezeRotationZ = 64,
  RigidbodyConstraints_FreezeRotation = 112,
  RigidbodyConstraints_FreezeAll = 126,
};

enum class PhysicMaterialCombine { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

// Surface properties shared by colliders. Changes take effect on the next fixed step.
class PhysicMaterial {
 public:
  static void Bind();
  PhysicMaterial() = default;
  explicit PhysicMaterial(std::string n) : name(std::move(n)) {}
  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

// One point of a contact, seen from the receiving collider: the normal points from the other
// collider towards this one.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact between two colliders, seen from the receiver. relativeVelocity is the other body's
// velocity minus this one's before the step, so bodies approaching each other give a positive
// dot product with the contact normals.
struct Collision {
  Vector3 relativeVelocity;
  Vector3 impulse;  // total impulse of the step on this side
  std::vector<ContactPoint> contacts;
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, if any
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;  // the other body's transform, or the collider's
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's transform when there is a body, else the collider's
  explicit operator bool() const { return collider != nullptr; }
};

// Joint and wheel parameters.
struct JointLimits {
  static void Bind();
  float min = 0;  // degrees
  float max = 0;
  float bounciness = 0;
};
struct JointSpring {
  static void Bind();
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
};
struct JointMotor {
  static void Bind();
  float targetVelocity = 0;  // degrees per second
  float force = 0;
  bool freeSpin = false;
};
struct SoftJointLimit {
  static void Bind();
  float limit = 0;  // degrees
  float bounciness = 0;
};

// Tyre friction by slip: rising to the extremum, falling to the asymptote.
struct WheelFrictionCurve {
  static void Bind();
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float Evaluate(float slip) const;
};

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0;  // suspension force, newtons
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Collider* collider = nullptr;
};

}  // namespace engine
