#pragma once
// A static prop (bench, bin, hydrant, sign) that stays static and cheap until something hits it
// hard, an explosion throws it or the rope drags it; then it gets a physics body. Hidden with its
// sector, it comes back whole at its place.
#include "core/props/pdo_configuration.h"
#include "engine/animation/animation.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

class PseudoDynamicObject : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<PdoConfiguration> m_Config;
  engine::Handle<engine::Animation> m_Animation;
  engine::Vector3 initialPosition;
  engine::Quaternion initialRotation;
  engine::Handle<engine::Rigidbody> ownRigidbody;
  bool alreadyDynamic = false;

  // Turns dynamic (the first time) and pushes: force as an impulse, torque as an angular impulse.
  void ReplaceOnDynamic(engine::Vector3 force, engine::Vector3 torque);
  // The rope's drag: turns dynamic, then up * 5 - the rope's direction * its force scale as a
  // velocity change.
  void Drag(const engine::RaycastHit& hit, engine::Rigidbody* source);

  engine::Rigidbody* Body() const { return ownRigidbody.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
