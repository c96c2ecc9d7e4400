/*
 * Gives static props a physics body on demand and limits its speed. A hard collision, a direct
 * push or the rope leads to ReplaceOnDynamic, which adds the body once and then only pushes it.
 * Enabled props sit in their configuration's list, and the manager has each configuration clamp
 * its props every physics step. When the prop's object goes inactive, the body is removed and the
 * starting pose restored.
 */
#include <algorithm>

#include "core/props/pdo_configuration.h"
#include "core/props/pdo_manager.h"
#include "core/props/pseudo_dynamic_object.h"
#include "core/seams.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

void PdoConfiguration::Add(PseudoDynamicObject* prop) {
  if (!prop) return;
  for (const auto& h : m_UpdateList)
    if (h.get() == prop) return;
  m_UpdateList.emplace_back(prop);
}

// Also sweeps out handles whose prop no longer exists.
void PdoConfiguration::Remove(PseudoDynamicObject* prop) {
  std::erase_if(m_UpdateList, [prop](const auto& h) { return h.get() == prop || !h.get(); });
}

void PdoConfiguration::CallOnFixedUpdate() {
  for (const auto& h : m_UpdateList) {
    PseudoDynamicObject* prop = h.get();
    engine::Rigidbody* body = prop ? prop->Body() : nullptr;
    if (!body) continue;
    const engine::Vector3 v = body->velocity();
    // Compares squares, so the root is taken only for bodies over the limit: at 100 against 75,
    // 10000 exceeds 5625 and v is scaled by 0.75. MaxSqrVelocity is derived in OnEnable, so code
    // that changes MaxVelocity later must update both.
    if (v.sqrMagnitude() <= MaxSqrVelocity) continue;
    const float speed = v.magnitude();
    body->set_velocity(speed > 0.00001f ? v / speed * MaxVelocity : engine::Vector3::zero());
  }
}

void PDOManager::FixedUpdate() {
  for (const auto& h : m_PdoConfigs)
    if (PdoConfiguration* c = h.get()) c->CallOnFixedUpdate();
}

// The pose stored here is the one OnDisable restores, so it has to be read before anything moves
// the prop.
void PseudoDynamicObject::Awake() {
  initialPosition = transform()->position();
  initialRotation = transform()->rotation();
  if (!m_Animation) m_Animation = GetComponent<engine::Animation>();
}

void PseudoDynamicObject::OnEnable() {
  if (m_Animation) m_Animation->set_enabled(true);
  if (m_Config) m_Config->Add(this);
}

void PseudoDynamicObject::OnDisable() {
  if (m_Config) m_Config->Remove(this);
  // Only a prop whose object went inactive (its sector) is put back; a disabled component is not.
  if (gameObject()->activeInHierarchy() || !ownRigidbody) return;
  // Removed at once, so no body is left to act on the prop when its pose is restored. Clearing the
  // flag lets the next hit add a new one.
  engine::Object::DestroyImmediate(ownRigidbody.get());
  ownRigidbody = nullptr;
  alreadyDynamic = false;
  transform()->set_position(initialPosition);
  transform()->set_rotation(initialRotation);
  if (m_Animation) m_Animation->set_enabled(true);
}

void PseudoDynamicObject::OnCollisionEnter(const engine::Collision& collision) {
  if (alreadyDynamic || !collision.rigidbody || !m_Config) return;
  // An impulse equal to StayImpulse is already enough.
  if (collision.impulse.magnitude() < m_Config->StayImpulse) return;
  if (m_Animation) m_Animation->set_enabled(false);
  // The hitting body's velocity is replaced by the contact's relative velocity. The prop gets its
  // body here but no push, as both vectors are zero.
  collision.rigidbody->set_velocity(collision.relativeVelocity);
  ReplaceOnDynamic(engine::Vector3::zero(), engine::Vector3::zero());
}

void PseudoDynamicObject::ReplaceOnDynamic(engine::Vector3 force, engine::Vector3 torque) {
  if (m_Animation) m_Animation->set_enabled(false);
  if (!alreadyDynamic) {
    alreadyDynamic = true;
    ownRigidbody = gameObject()->AddComponent<engine::Rigidbody>();
    if (!ownRigidbody) return;
    // Mass comes before the impulses, because an impulse changes velocity by its size over the
    // mass: 1900 on 190 gives 10.
    ownRigidbody->set_mass(static_cast<float>(m_Config ? m_Config->BodyMass : 190));
  }
  if (!ownRigidbody) return;
  ownRigidbody->AddForce(force, engine::ForceMode::Impulse);
  ownRigidbody->AddTorque(torque, engine::ForceMode::Impulse);
}

void PseudoDynamicObject::Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) {
  ReplaceOnDynamic(engine::Vector3::zero(), engine::Vector3::zero());
  if (!ownRigidbody) return;
  auto& rope = core::Seam<core::IRopeDrag>::Get();
  // With direction (1, 0, 0) and scale 3 the push is (-3, 5, 0). As a velocity change it acts the
  // same whatever the mass.
  const engine::Vector3 push = engine::Vector3::up() * 5 - rope.TargetDirection(hit, source) * rope.ForceScale(hit, source);
  ownRigidbody->AddForceAtPosition(push, transform()->position(), engine::ForceMode::VelocityChange);
}

// MaxSqrVelocity is not registered, since OnEnable works it out from MaxVelocity.
void PdoConfiguration::Bind() {
  engine::RegisterType<PdoConfiguration>("PdoConfiguration")
      .Field("BodyMass", &PdoConfiguration::BodyMass)
      .Field("StayImpulse", &PdoConfiguration::StayImpulse)
      .Field("MaxVelocity", &PdoConfiguration::MaxVelocity)
      .Field("isAnimated", &PdoConfiguration::isAnimated)
      .Field("IsDebug", &PdoConfiguration::IsDebug);
}

void PDOManager::Bind() {
  engine::RegisterType<PDOManager>("PDOManager").Field("m_PdoConfigs", &PDOManager::m_PdoConfigs);
}

void PseudoDynamicObject::Bind() {
  engine::RegisterType<PseudoDynamicObject>("PseudoDynamicObject")
      .Field("m_Config", &PseudoDynamicObject::m_Config)
      .Field("m_Animation", &PseudoDynamicObject::m_Animation);
}
