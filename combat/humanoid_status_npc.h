/*
 * Joins the health status of a human NPC to the ragdoll that can stand in for its body. Callers
 * reach it as a status, as something draggable or through the humanoid contract, whose Status()
 * returns this same object. The ragdoll and its wake-up component are tracked as a pair and
 * dropped together by ForgetRagdoll().
 */
#pragma once
// The status of a human NPC: crimes against it, drowning, the rope's pull and its ragdoll double.
#include "contracts/i_draggable.h"
#include "contracts/i_humanoid_status_npc.h"
#include "combat/base_status_npc.h"
#include "engine/scene/game_object.h"

class RagdollWakeUper;
namespace contracts {
class IWaterSensor;
}

class HumanoidStatusNPC : public BaseStatusNPC, public IDraggable, public contracts::IHumanoidStatusNPC {
 public:
  static void Bind();
  static constexpr float DeductedHpForDrowning = 12;
  static constexpr float VelocityTreshold = 30;
  static constexpr float VelocityReduction = 5;
  static constexpr const char* HipsPath = "metarig/hips";
  static inline int SmallDynamicLayerNumber = -1;

  engine::Handle<contracts::IWaterSensor> WaterSensor;
  bool Ragdollable = true;
  engine::Handle<engine::GameObject> Ragdoll;
  float RagdollDestroyTime = 0;
  // The field hides the class of the same name inside this class, so the type has to be written
  // with a leading :: here and below.
  engine::Handle<::RagdollWakeUper> RagdollWakeUper;
  bool IsTransformer = false;
  float LastWaterHeight = 0;

  // Declaring the copy constructor suppresses the implicit default one, so it is asked for
  // explicitly.
  HumanoidStatusNPC() = default;
  HumanoidStatusNPC(const HumanoidStatusNPC& o);

  void Init() override;
  void DeInit() override;
  void Drowning(float waterHight, float drowningDamageCounter) override;
  engine::Transform* GetRagdollHips() const override;
  void Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) override;

  virtual void ReplaceOnRagdoll(bool canWakeUp);
  virtual void ReplaceOnRagdoll(bool canWakeUp, engine::Vector3 forceVector);
  void ReplaceOnRagdoll(float health, engine::GameObject*& initedRagdoll) override;

  // The contract.
  HitEntity& Status() override { return *this; }
  void ChangeControllerToSmart() override;
  bool IsRagdollable() const override { return Ragdollable; }
  // Differs from the health form only in the type of the first argument: true selects this one and
  // 50.0f the other, while a plain int such as 50 is ambiguous and does not compile.
  virtual void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initedRagdoll);
  void CopyTransformRecurse(engine::Transform* source, engine::Transform* ragdoll);

  engine::GameObject* CurrentRagdoll() const { return currentRagdoll.get(); }
  ::RagdollWakeUper* CurrentWakeUper() const { return currentWakeUper.get(); }
  // The wake-up component hands control back: the ragdoll is no longer current.
  void ForgetRagdoll() {
    // Cleared as a pair, so CurrentRagdoll() and CurrentWakeUper() do not disagree; both then
    // return null.
    currentRagdoll = nullptr;
    currentWakeUper = nullptr;
  }

  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos, engine::Vector3 hitVector,
             float defenceReduction) override;
  void OnDie() override;
  void OnCollisionSpecific(const engine::Collision* collision) override;
  void Awake() override;

 protected:
  void SlowUpdate() override;

 private:
  // The shared body of the ragdoll forms; health < 0 keeps the current health.
  void Replace(bool canWakeUp, float health, engine::GameObject*& initedRagdoll);
  engine::Handle<engine::GameObject> currentRagdoll;
  engine::Handle<::RagdollWakeUper> currentWakeUper;
  engine::Vector3 ragdollStartVelocity;
};
