/*
 * Turns a hit on one bone into damage to a whole character. A RagdollDamageReciever scales the hit
 * and passes it to its RagdollStatus, which pushes the bodies and reports damage, death and
 * drowning to its RagdollWakeUper, the link to the replaced character. RagdollStatus::Init
 * attaches the receivers and DeInit removes them; wakeUper has to be set before Init, which reads
 * it. BodyPartDamageReciever does a similar rerouting without a ragdoll.
 */
#pragma once
// The hit entity of a ragdoll: its bones take damage, it drowns, and its death is the replaced
// character's death.
#include <string>
#include <vector>

#include "contracts/hit_entity.h"
#include "contracts/i_ragdoll_damage_reciever.h"
#include "contracts/i_ragdoll_status.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

class RagdollWakeUper;
class RagdollDamageReciever;
namespace contracts {
class IWaterSensor;
}

class RagdollStatus : public HitEntity, public contracts::IRagdollStatus {
 public:
  static void Bind();
  // A receiver bone moving faster than this keeps the ragdoll down; the player's higher limit lets
  // the player get up while still moving slightly.
  static constexpr float CanNotWakeUpSpeedPlayer = 0.3f;
  static constexpr float CanNotWakeUpSpeedNpc = 0.1f;
  // Delay before the first rest check; later checks follow at CheckWakeUpAbilityPeriod.
  static constexpr float BeginCheckWakeUpAbilityTime = 1;
  static constexpr float CheckWakeUpAbilityPeriod = 1;
  static constexpr float HeadDamageMultiplier = 5;
  static constexpr float DefaultDamageMultiplier = 1;
  static constexpr const char* HeadName = "head";
  static constexpr const char* ChestName = "chest";
  static constexpr float ToSpecificBodyForceCounter = 1.5f;
  static const std::vector<std::string>& SourcedBonesNames();

  engine::Handle<RagdollWakeUper> wakeUper;
  engine::Handle<engine::GameObject> BoneSource;
  engine::Handle<contracts::IWaterSensor> WaterSensor;
  // Filled by Init for the bones in SourcedBonesNames only, and emptied by DeInit.
  std::vector<engine::Handle<RagdollDamageReciever>> damageRecievers;
  float canNotWakeUpSpeed = CanNotWakeUpSpeedNpc;
  engine::Handle<engine::GameObject> mainRootObject;
  // Every body under the root, including those without a receiver. DeInit leaves it filled, so a
  // dead ragdoll can still be pushed or stopped.
  std::vector<engine::Handle<engine::Rigidbody>> rigidbodies;

  RagdollStatus() = default;
  // Copies only the HitEntity part and BoneSource. The handles to bones, bodies and wakeUper start
  // empty, so a copy needs its own Init.
  RagdollStatus(const RagdollStatus& o) : HitEntity(o), BoneSource(o.BoneSource) {}

  void Init(float maxHp, float currentHp, const ::Defence& defence, engine::GameObject* root, ::Faction faction);
  void DeInit();
  void ChangeHealth(float amount) override { Health.Change(amount); }
  void ApplyForce(engine::Rigidbody* appliedBodyPart, engine::Vector3 force);
  void Start() override {}
  void Drowning(float waterDepth, float drowningDamageCounter) override;
  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos, engine::Vector3 hitVector,
             float defenceReduction) override;
  void OnDie() override;
  void FixedUpdate() override;
};

// A bone of a ragdoll that passes hits, scaled, to its ragdoll.
class RagdollDamageReciever : public HitEntity, public contracts::IRagdollDamageReciever {
 public:
  HitEntity& Reciever() override { return *this; }
  static void Bind();
  static constexpr float AppliedForceReducer = 20;
  static constexpr float OnCollisionKnockingTreshold = 6;
  static constexpr float MaxVelocityCounter = 15;
  // Layer numbers shared by all receivers and looked up at the first collision that needs them; -1
  // means not looked up yet.
  static inline int TerrainLayer = -1, SimpleStaticLayer = -1, ComplexStaticLayer = -1, WaterLayer = -1;

  engine::Handle<RagdollStatus> RdStatus;
  // Pooled object held by the chest receiver only; DeInit gives it back.
  engine::Handle<engine::GameObject> RecieverSensor;
  engine::Handle<engine::Rigidbody> rigidBody;
  engine::Handle<engine::Transform> rootParent;
  float DamageMultiplier = 1;

  // Speed of the bone; a receiver without a body counts as lying still.
  float Magnitude() const { return rigidBody ? rigidBody->velocity().magnitude() : 0; }
  engine::Rigidbody* BodyPartRigidbody() const { return rigidBody.get(); }
  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos, engine::Vector3 hitVector,
             float defenceReduction) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void Drag(const engine::RaycastHit& hit, engine::Rigidbody* source);
  void DeInit();
};

// A body part of a living character that forwards hits to its owner.
class BodyPartDamageReciever : public HitEntity {
 public:
  static void Bind();
  engine::Handle<HitEntity> RerouteEntity;
  // Factor for every damage type except MeleeHit, which passes unscaled.
  float DamageCounter = 1;
  BodyPartDamageReciever() = default;
  BodyPartDamageReciever(const BodyPartDamageReciever& o)
      : HitEntity(o), RerouteEntity(o.RerouteEntity), DamageCounter(o.DamageCounter) {}
  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos, engine::Vector3 hitVector,
             float defenceReduction) override;
};
