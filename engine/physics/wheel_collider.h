#pragma once
// A ray-cast wheel on a rigid body: suspension along the wheel object's down axis, a spinning
// wheel driven by motor and brake torque, and slip-limited tyre friction.
#include "engine/physics/collider.h"

namespace engine {

class WheelCollider : public Collider {
 public:
  static void Bind();
  Kind kind() const override { return Kind::Wheel; }

  // Top of the suspension travel, in the wheel object's local space.
  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r > 0 ? r : 0.0f; }
  float suspensionDistance() const { return suspensionDistance_; }
  void set_suspensionDistance(float d) { suspensionDistance_ = d > 0 ? d : 0.0f; }
  // targetPosition: rest point along the travel, 0 fully extended, 1 fully compressed.
  JointSpring suspensionSpring() const { return suspensionSpring_; }
  void set_suspensionSpring(JointSpring s) { suspensionSpring_ = s; }
  // Where suspension and tyre forces act, measured up from the bottom of the resting wheel.
  float forceAppPointDistance() const { return forceAppPointDistance_; }
  void set_forceAppPointDistance(float d) { forceAppPointDistance_ = d; }
  float mass() const { return mass_; }
  void set_mass(float m) { mass_ = m > 0.0001f ? m : 0.0001f; }
  float wheelDampingRate() const { return wheelDampingRate_; }
  void set_wheelDampingRate(float r) { wheelDampingRate_ = r > 0 ? r : 0.0f; }
  WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
  void set_forwardFriction(WheelFrictionCurve c) { forwardFriction_ = c; }
  WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
  void set_sidewaysFriction(WheelFrictionCurve c) { sidewaysFriction_ = c; }

  // Newton metres; positive drives forward.
  float motorTorque() const { return motorTorque_; }
  void set_motorTorque(float t) { motorTorque_ = t; }
  float brakeTorque() const { return brakeTorque_; }
  void set_brakeTorque(float t) { brakeTorque_ = t > 0 ? t : 0.0f; }
  // Degrees about the wheel's up axis; positive turns right.
  float steerAngle() const { return steerAngle_; }
  void set_steerAngle(float a) { steerAngle_ = a; }

  bool isGrounded() const { return grounded_; }
  // Revolutions per minute, positive rolling forward.
  float rpm() const { return omega_ * 60.0f / (2.0f * Mathf::PI); }
  // Mass carried by this wheel's spring.
  float sprungMass() const { return sprungMass_; }
  // World pose of the wheel: on the suspension, steered and spun.
  void GetWorldPose(Vector3& pos, Quaternion& quat) const;
  bool GetGroundHit(WheelHit& hit) const;

 private:
  friend class physics_detail::PhysicsScene;
  Vector3 center_;
  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  JointSpring suspensionSpring_{35000.0f, 4500.0f, 0.5f};
  float forceAppPointDistance_ = 0.0f;
  float mass_ = 20.0f;
  float wheelDampingRate_ = 0.25f;
  WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;
  // Simulation state.
  bool grounded_ = false;
  float omega_ = 0;        // radians per second
  float spin_ = 0;         // accumulated rolling angle, degrees
  float travel_ = 0;       // distance of the wheel centre below center
  float sprungMass_ = 0;
  float compressionPrev_ = 0;
  WheelHit hit_;
  Handle<Collider> hitCollider_;
};

}  // namespace engine
