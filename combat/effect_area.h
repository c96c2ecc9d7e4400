/*
 * Holds the switch between idle and active: Activate turns the trigger on, takes in what already
 * stands inside and starts the visuals, and Deactivate undoes this. Between the two, trigger
 * events keep the collider list current and FixedUpdate ends a timed run. An override of these has
 * to call the base version to keep that state right.
 */
#pragma once
// A lasting trigger volume that keeps the colliders inside it while active.
#include <vector>

#include "contracts/base_fx.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

class HitEntity;

class EffectArea : public engine::Behaviour {
 public:
  static void Bind();
  bool DebugLog = false;
  engine::Handle<engine::Collider> TriggerCollider;
  // Seconds; 0: until deactivated.
  float EffectDuration = 0;
  // A bit mask by layer number; -1 has all bits set and so admits all layers.
  int AffectedLayers = -1;
  engine::Handle<BaseFX> VisualEffects;
  std::vector<engine::Collider*> affectedColliders;
  bool effectIsActive = false;
  // Filters additions only; a collider already tracked stays until it leaves or the area stops.
  std::vector<engine::Collider*> ignoreColliders;
  float activationTime = 0;
  engine::Handle<HitEntity> areaInitiator;

  bool IsActive() const { return effectIsActive; }
  void SetIgnorable(const std::vector<engine::Collider*>& colliders) { ignoreColliders = colliders; }
  void UpdateAffectedColliders(engine::Collider* c, bool remove);
  void UpdateAffectedColliders(const std::vector<engine::Collider*>& cs, bool remove);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  virtual void Activate();
  virtual void Activate(HitEntity* initiator);
  virtual void Deactivate();
  virtual void StartEffect();
  virtual void StopEffect() {}
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // The colliders on AffectedLayers now inside the trigger's shape.
  virtual std::vector<engine::Collider*> CheckTrigger(engine::Collider* trigger);

 protected:
  bool OnAffectedLayer(const engine::Collider& c) const;
};
