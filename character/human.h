#pragma once
// The damageable humanoid body: walks, swims, drowns, plays footsteps, is knocked down by
// collisions and high speed and is replaced by a ragdoll when knocked down or killed.
#include <memory>
#include <vector>

#include "contracts/attack_state.h"
#include "contracts/hit_entity.h"
#include "contracts/i_draggable.h"
#include "contracts/i_human.h"
#include "contracts/i_ragdoll_wake_uper.h"
#include "contracts/i_weapon_controller.h"
#include "contracts/weapon_archetype.h"
#include "core/pool_manager.h"
#include "core/slow_update_proc.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

class AnimationController;
class WeaponController;
class Transformer;

class Human : public HitEntity, public IInitable, public IDraggable, public contracts::IHuman {
 public:
  static void Bind();
  static constexpr float OnBackCollisionRelativeForceCouter = 2;
  static constexpr float OnBigDynamicCollisionForceCounter = 3;
  static constexpr float OnCollisionDamageCounter = 1;
  static constexpr float VelocityReduction = 5;
  static constexpr float VelocityTreshold = 35;
  static constexpr float AlarmShoutRange = 20;
  static constexpr float MinVelocityToFall = 22;
  static constexpr float CheckSpeedTime = 2;
  static constexpr float lowInputMultiplier = 4;
  static constexpr float MinPlayerHealthToHealthPack = 50;
  // Layer numbers shared by every human; -1 until found by name.
  static inline int CharacterLayerNumber = -1;
  static inline int BigDynamicLayerNumber = -1;

  engine::Handle<engine::GameObject> specificRagdoll;
  bool Remote = false;
  // Player lends this source to its flight sounds as well, and stops it and puts the pitch back to
  // 1 when footsteps take over again.
  engine::Handle<engine::AudioSource> AudioSource;
  std::vector<std::shared_ptr<engine::AudioClip>> footsteps;
  std::vector<std::shared_ptr<engine::AudioClip>> SwimSplashes;
  bool IsSwiming = false;
  bool IsDrowning = false;
  // Player uses the absolute value as a depth: with -1.6 the water surface must lie more than 1.6
  // units above the body's position before it swims.
  float SwimOffset = -1.6f;
  float SwimLerpMult = 5;
  // Player divides maximum health by this value, so a larger number means slower drowning: 100
  // health and 10 give 10 damage per second.
  float DamagePerDrow = 10;
  engine::Handle<engine::GameObject> Ragdoll;
  engine::Handle<contracts::IRagdollWakeUper> RagdollWakeUper;
  float DestroyTime = 0;
  int LayerNumber = 12;
  engine::Handle<engine::GameObject> rootModel;
  bool IsTransformer = false;
  // The leading :: is required, because the member has the same name as the class and hides it
  // inside this scope.
  engine::Handle<::Transformer> Transformer;
  float OnCollisionKnockingTreshold = 10;
  engine::Handle<engine::GameObject> currentRagdoll;
  // The floating of the current ragdoll in water, while it drowns.
  engine::Handle<engine::Component> ragdollDrowning;
  float DestroyRagdollTime = 0;
  engine::Handle<AnimationController> animController;
  engine::Handle<contracts::IWeaponController> weaponController;
  bool rdCollInvul = false;
  int rdCollInvulCount = 0;
  bool rdExpInvul = false;
  int rdExpInvulCount = 0;
  float timeToClipEnd = 0;
  int footstepIndex = 0;
  int SplashIndex = 0;
  // A unique_ptr member rules out the implicit copy constructor, which is one reason the class
  // declares its own.
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  engine::Vector3 lastPosition;
  float checkSpeedTimer = 0;
  engine::Vector3 velocityDamage;
  engine::Handle<engine::Rigidbody> mainRigidbody;
  engine::Handle<engine::Transform> metarig;
  engine::Handle<engine::Transform> hips;
  ::AttackState attackState;

  Human() = default;
  // A copy takes the designer data; run-time state starts afresh.
  Human(const Human& o);

  // Set-up.
  void Initialization(bool setUpHealth = true, bool reg = true) override;
  void InitializationWithoutHPAndAnimator();
  void Init() override;
  void DeInit() override;

  // Lookups.
  void SetRootModel(engine::GameObject* model) { rootModel = model; }
  engine::Transform* GetHips();
  engine::Transform* GetMetarig();
  engine::Transform* GetRagdollHips() const;
  engine::GameObject* CurrentRagdoll() const { return currentRagdoll.get(); }
  engine::GameObject* GetCurrentRagdoll() const { return currentRagdoll.get(); }
  virtual engine::Rigidbody* MainRigidbody();

  // Weapons.
  WeaponArchetype GetWeaponType() const;
  RangedWeaponType GetRangedWeaponType() const;
  void ChangeTypeOfWeapon(WeaponArchetype archetype);
  bool CheckWeaponAmmoExist() const;
  void Aim(bool aim);
  void Attack();
  void Attack(HitEntity* victim);
  void Attack(engine::Vector3 direction);
  void CheckReloadOnWakeUp() override;
  ::AttackState UpdateAttackState(bool attack);

  // Ragdoll immunity: each true adds one, each false removes one (never below 0).
  bool RDCollInvul() const { return rdCollInvul; }
  void RDCollInvul(bool on);
  bool RDExpInvul() const override { return rdExpInvul; }
  void RDExpInvul(bool on);
  // True only while both immunities hold; immunity to collisions alone leaves it false.
  bool RDFullInvul() const { return rdCollInvul && rdExpInvul; }
  void RDFullInvul(bool on);

  void ClearCurrentRagdoll() override;

  // The contract.
  HitEntity& Body() override { return *this; }
  bool IsRemote() const override { return Remote; }
  // Reports DestroyTime; DestroyRagdollTime is a separate field and has no part in this value.
  float RagdollDestroyTime() const override { return DestroyTime; }

  // Hooks and virtual operations.
  void Awake() override;
  virtual void WakeUp() {}
  virtual void Footsteps();
  virtual void Swim();
  // Player's version turns the body into a ragdoll that can't get up, or calls off the get-up of
  // the ragdoll it already is.
  virtual void OnDieSpecific();
  void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) override;
  void ReplaceOnRagdoll(bool canWakeUp, engine::Vector3 forceVector, bool isDrowning) override;
  // Player overrides this overload to reset its movement first. Overriding a single overload hides
  // the other two in the derived class unless a using declaration brings them back.
  virtual void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initRagdoll, bool isDrowning);
  virtual void DropPickup();
  void OnCollisionEnter(const engine::Collision& collision) override;
  virtual void OnCollisionSpecific(const engine::Collision& collision);
  // Player lets this run only in animation states that ask for a speed check.
  virtual void VelocityCheck();
  void FixedUpdate() override;
  void OnEnable() override;

  void Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) override;
  void Drowning(float waterHeight, float multiplier) override;
  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
             engine::Vector3 hitVector, float defenceReduction) override;
  void OnDie() override;

 protected:
  // Position, rotation and scale of the model part onto the ragdoll part, then the children of
  // the same names, depth first.
  void CopyTransformRecurse(engine::Transform* model, engine::Transform* ragdoll);
  bool IsPlayerBody() const;

 private:
  static engine::Transform* FindHips(engine::Transform* root);
};
