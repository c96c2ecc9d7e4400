#pragma once
// A simulated body: the object's pose follows it after every fixed step. Units: kilograms,
// metres, seconds, newtons; angles of the inertia rotation in degrees through Quaternion.
#include "engine/math/mathf.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

namespace engine {

namespace physics_detail {
struct BodyRec;
class PhysicsScene;
}  // namespace physics_detail

class Rigidbody : public Behaviour {
 public:
  static void Bind();
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float m);
  // Linear drag: each step the velocity is scaled by max(0, 1 - drag * step).
  float drag() const { return drag_; }
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool on);
  // A kinematic body follows its transform (or MovePosition) and pushes dynamic bodies.
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool on);
  int constraints() const { return constraints_; }
  void set_constraints(int c);
  void set_constraints(RigidbodyConstraints c) { set_constraints(static_cast<int>(c)); }
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints_FreezeRotation) == RigidbodyConstraints_FreezeRotation; }
  void set_freezeRotation(bool on);
  // Radians per second.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void set_maxAngularVelocity(float w);

  // Velocity of the centre of mass, world space; angular velocity in radians per second.
  Vector3 velocity() const;
  void set_velocity(Vector3 v);
  Vector3 angularVelocity() const;
  void set_angularVelocity(Vector3 w);

  // Centre of mass in the object's local space (computed from the colliders until set).
  Vector3 centerOfMass() const;
  void set_centerOfMass(Vector3 c);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Principal moments (kg m^2) and the rotation of their axes in the object's space.
  Vector3 inertiaTensor() const;
  void set_inertiaTensor(Vector3 t);
  Quaternion inertiaTensorRotation() const;
  void set_inertiaTensorRotation(Quaternion q);
  void ResetInertiaTensor();

  // Pose of the body; setting teleports it (and its transform).
  Vector3 position() const;
  void set_position(Vector3 p);
  Quaternion rotation() const;
  void set_rotation(Quaternion q);
  // A kinematic body moves there during the next step (pushing what it meets); a dynamic body
  // is teleported.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Forces. Force and Acceleration act during the next fixed step (added from any hook),
  // Impulse and VelocityChange change the velocity at once.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // A push away from position, falling off linearly to nothing at radius (radius 0: no falloff),
  // applied at the point of the body's collider bounds nearest to position. upwardsModifier
  // moves the apparent centre down for the direction, lifting the body.
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::PhysicsScene;
  friend struct physics_detail::BodyRec;
  physics_detail::BodyRec* Rec() const;  // the live body, creating it when pending

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = 0;
  float maxAngularVelocity_ = 7.0f;
  bool customCenterOfMass_ = false;
  Vector3 centerOfMass_;
  bool customInertia_ = false;
  Vector3 inertiaTensor_ = Vector3::one();
  Quaternion inertiaRotation_;
  // Kept while the body is not in the simulation.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  physics_detail::BodyRec* rec_ = nullptr;
};

}  // namespace engine
