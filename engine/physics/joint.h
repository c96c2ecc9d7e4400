#pragma once
// Joints between the body on this object and a connected body (or the world when none). A joint
// whose force or torque exceeds its break values during a step is removed, its object's
// behaviours get OnJointBreak(force), and the joint component is destroyed.
#include "engine/math/mathf.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

namespace engine {

namespace physics_detail {
struct JointRec;
class PhysicsScene;
}  // namespace physics_detail

class Joint : public Behaviour {
 public:
  static void Bind();
  enum class Kind { Fixed, Hinge, Character, Spring };
  Joint() = default;
  Joint(const Joint& o);
  ~Joint() override;
  virtual Kind kind() const = 0;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void set_connectedBody(Rigidbody* rb);
  // Anchor in this object's local space; connected anchor in the connected body's space (world
  // space without one), placed on the anchor when the joint is made if auto-configured.
  Vector3 anchor() const { return anchor_; }
  void set_anchor(Vector3 a);
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  void set_connectedAnchor(Vector3 a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void set_autoConfigureConnectedAnchor(bool on);
  // Primary axis in this object's local space.
  Vector3 axis() const { return axis_; }
  void set_axis(Vector3 a);
  float breakForce() const { return breakForce_; }
  void set_breakForce(float f) { breakForce_ = f; }
  float breakTorque() const { return breakTorque_; }
  void set_breakTorque(float t) { breakTorque_ = t; }
  bool enableCollision() const { return enableCollision_; }
  void set_enableCollision(bool on);
  // Force and torque the joint applied in the last step.
  Vector3 currentForce() const { return currentForce_; }
  Vector3 currentTorque() const { return currentTorque_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Rebuild();  // parameters changed: the constraint is made again

 private:
  friend class physics_detail::PhysicsScene;
  friend struct physics_detail::JointRec;
  friend class HingeJoint;
  Handle<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 connectedAnchor_;
  bool autoConfigure_ = true;
  Vector3 axis_ = Vector3::right();
  float breakForce_ = Mathf::Infinity;
  float breakTorque_ = Mathf::Infinity;
  bool enableCollision_ = false;
  Vector3 currentForce_;
  Vector3 currentTorque_;
  physics_detail::JointRec* rec_ = nullptr;
};

class FixedJoint : public Joint {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Fixed; }
};

// Rotation about the axis only; the angle is measured from the pose at creation.
class HingeJoint : public Joint {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Hinge; }
  bool useLimits() const { return useLimits_; }
  void set_useLimits(bool on) { useLimits_ = on; Apply(); }
  JointLimits limits() const { return limits_; }
  void set_limits(JointLimits l) { limits_ = l; Apply(); }
  bool useMotor() const { return useMotor_; }
  void set_useMotor(bool on) { useMotor_ = on; Apply(); }
  JointMotor motor() const { return motor_; }
  void set_motor(JointMotor m) { motor_ = m; Apply(); }
  bool useSpring() const { return useSpring_; }
  void set_useSpring(bool on) { useSpring_ = on; Apply(); }
  JointSpring spring() const { return spring_; }
  void set_spring(JointSpring s) { spring_ = s; Apply(); }
  // Degrees, and degrees per second.
  float angle() const;
  float velocity() const;

 private:
  friend class physics_detail::PhysicsScene;
  void Apply();
  bool useLimits_ = false;
  JointLimits limits_;
  bool useMotor_ = false;
  JointMotor motor_;
  bool useSpring_ = false;
  JointSpring spring_;
};

// A ball joint with twist limits about the axis and swing limits about swingAxis and the axis
// perpendicular to both.
class CharacterJoint : public Joint {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Character; }
  Vector3 swingAxis() const { return swingAxis_; }
  void set_swingAxis(Vector3 a) { swingAxis_ = a; Rebuild(); }
  SoftJointLimit lowTwistLimit() const { return lowTwist_; }
  void set_lowTwistLimit(SoftJointLimit l) { lowTwist_ = l; Rebuild(); }
  SoftJointLimit highTwistLimit() const { return highTwist_; }
  void set_highTwistLimit(SoftJointLimit l) { highTwist_ = l; Rebuild(); }
  SoftJointLimit swing1Limit() const { return swing1_; }
  void set_swing1Limit(SoftJointLimit l) { swing1_ = l; Rebuild(); }
  SoftJointLimit swing2Limit() const { return swing2_; }
  void set_swing2Limit(SoftJointLimit l) { swing2_ = l; Rebuild(); }

 private:
  Vector3 swingAxis_ = Vector3::up();
  SoftJointLimit lowTwist_{-20.0f, 0};
  SoftJointLimit highTwist_{70.0f, 0};
  SoftJointLimit swing1_{40.0f, 0};
  SoftJointLimit swing2_{40.0f, 0};
};

// Pulls the anchors together with a spring once their distance leaves [minDistance,
// maxDistance]; rotation is free.
class SpringJoint : public Joint {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Spring; }
  float spring() const { return spring_; }
  void set_spring(float s) { spring_ = s; }
  float damper() const { return damper_; }
  void set_damper(float d) { damper_ = d; }
  float minDistance() const { return minDistance_; }
  void set_minDistance(float d) { minDistance_ = d; }
  float maxDistance() const { return maxDistance_; }
  void set_maxDistance(float d) { maxDistance_ = d; }

 private:
  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
};

}  // namespace engine
