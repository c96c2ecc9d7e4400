/*
 * Runs a cycle of states from LateUpdate. In Ragdolled, RestCheck waits for slow bones; in
 * BlendToAnim, BlendStep fades from the stored pose to the animation; in Animated, a timer runs
 * until DeInitRagdoll puts the character back. Init has to come first, since it finds the root,
 * the character and the RagdollStatus that the other methods use. RagdollStatus calls back into
 * this class on hits, death and drowning.
 */
#pragma once
// Watches a knocked-down ragdoll; once it lies still, blends its bones into a get-up animation
// and hands control back to the replaced character at the ragdoll's place.
#include <memory>
#include <vector>

#include "contracts/defence.h"
#include "contracts/faction.h"
#include "contracts/i_ragdoll_wake_uper.h"
#include "combat/ragdoll_state.h"
#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class HitEntity;
namespace contracts {
class IHuman;
}
class HumanoidStatusNPC;
class RagdollStatus;

class RagdollWakeUper : public engine::Behaviour, public contracts::IRagdollWakeUper {
 public:
  static void Bind();
  struct BodyPart {
    engine::Handle<engine::Transform> Transform;
    // World-space pose saved when the get-up starts, so it stays valid after BlendStep moves the
    // root.
    engine::Vector3 StoredPosition;
    engine::Quaternion StoredRotation;
  };
  // Time after the get-up starts during which the root may be placed and the stored pose keeps
  // full weight.
  static constexpr float getUpTransTime = 0.05f;
  static constexpr float ForceWakeupTime = 10;
  static constexpr float PushRigidbodiesRadius = 10;
  static constexpr float PushForce = 500;
  static constexpr float PeriodicDamage = 10;
  static constexpr float ResistTimeout = 3;
  static inline int BigDynamicLayerNumber = -1;

  float BlendTime = 0.5f;
  int RayLayerMask = 0;
  engine::Handle<engine::Animator> WakeUpAnimController;
  float WakeUpFromChestAnimLength = 1;
  float WakeUpFromBackAnimationLength = 1;
  RagdollState CurrentState = RagdollState::Ragdolled;

  RagdollWakeUper() = default;
  // Copies the tuning fields only; the state of a running knockdown starts at its defaults.
  RagdollWakeUper(const RagdollWakeUper& o);

  void Init(engine::GameObject* root, float maxHp, float currentHp, const ::Defence& defence, ::Faction faction) override;
  void SetRagdollWakeUpStatus(bool wakeUp);
  void TryWakeup();
  void OnHealthChange(float amount);
  // mainObjectDead chooses between death and waking up; instantly only makes the hips, not the
  // root, the place to put the character.
  void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) override;
  void Drowning(float waterDepth);
  void PlaceEntityToRagdollPlace();
  static void SetupRagdollMark(engine::GameObject* obj);
  // True only between Init and DeInitRagdoll, because it tests mainHuman.
  bool IsPlayer() const;
  void ReplaceOnNpcWithDelay(float time);
  void CheckWakeUpAbility();

  HitEntity* OriginHitEntity() const { return mainHitEntity.get(); }
  engine::GameObject* MainObject() const { return mainObject.get(); }
  RagdollStatus* Status() const { return rdStatus.get(); }
  float CurrentReplaceTime() const { return currentReplaceTime; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void RestCheck();
  engine::Transform* Bone(const char* name) const;
  void BlendStep();

  float rdEndTime = -100;
  engine::Vector3 rdHipPosition, rdHeadPosition, rdFeetPosition;
  std::vector<BodyPart> bodyParts;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Transform> rootTransform;
  engine::Handle<engine::GameObject> mainObject;
  engine::Handle<HitEntity> mainHitEntity;
  engine::Handle<contracts::IHuman> mainHuman;
  engine::Handle<HumanoidStatusNPC> humanoidNPC;
  // Length of the chosen get-up animation, used as the delay before the hand-back.
  float currentReplaceTime = 0;
  engine::Handle<RagdollStatus> rdStatus;
  float ragDollDestroyTime = 0;
  float knockdownTime = 0;
  float resistTime = 0;
  // Makes BlendStep place the root once per get-up.
  bool placed_ = false;
  float nextRestCheck_ = -1;  // time of the next rest check; < 0 when none is running
  float handBackAt_ = -1;     // time of the pending hand-back; < 0 when none
  // Last value given to SetKinematic, which skips repeated calls.
  bool bodiesKinematic_ = false;
  void SetKinematic(bool on);
};
