#pragma once
// The hit entity of a pooled NPC: raises alarms and reports crimes when hit, is knocked down by
// hard contacts and high speed, drops pickups and goes back to the pool when it dies.
#include <memory>

#include "contracts/hit_entity.h"
#include "core/pool_manager.h"
#include "core/slow_update_proc.h"
#include "engine/physics/physics_types.h"

class BaseNPC;

class BaseStatusNPC : public HitEntity, public IInitable {
 public:
  static void Bind();
  static constexpr float AlarmShoutRange = 20;
  static constexpr float OnBackCollisionRelativeForceCouter = 2;
  static constexpr float OnBigDynamicCollisionForceCounter = 3;
  static constexpr float OnCollisionKnockingTreshold = 10;
  static constexpr float OnCollisionDamageCounter = 1;
  static constexpr float MinVelocityToFall = 8;
  static constexpr float CheckSpeedTime = 2;
  static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;
  static inline int bigDynamicLayerNumber = -1;

  engine::Handle<::BaseNPC> BaseNPC;
  bool canDropEnergy = false;
  bool isTransformer = false;

  BaseStatusNPC() = default;
  BaseStatusNPC(const BaseStatusNPC& o) : HitEntity(o), IInitable(o), canDropEnergy(o.canDropEnergy) {}

  void Init() override;
  void DeInit() override {}
  virtual void OnStatusAlarm(HitEntity* disturber);
  virtual void OnCollisionSpecific(const engine::Collision* collision) {}
  virtual void DropPickup();
  // The driver of the other object's vehicle, or none.
  HitEntity* FindCollisionDriver(const engine::Collision& collision) const;

  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos, engine::Vector3 hitVector,
             float defenceReduction) override;
  void OnDie() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 protected:
  virtual void SlowUpdate();
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  engine::Vector3 lastPosition;
  float checkSpeedTimer = 0;
};
