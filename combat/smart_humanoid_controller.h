/*
 * Decides at a slow pace and acts each frame. FixedUpdate drives SlowUpdate, which chooses the
 * target and sets attackEnemy, moveToDestination and moveSpeed; Update then turns those into an
 * attack state from the weapon controller and a movement input for the animation controller.
 * Sensors feed the target lists and the obstacle flags in between. The target work needs Init
 * first, because the list methods return while the controller is not initialised. The controller
 * can end its own run: after a fruitless search it asks the NPC to change back, which may happen
 * in the middle of SlowUpdate.
 */
#pragma once
// The combat behaviour of an NPC: keeps its targets, picks the nearest one it may attack, runs a
// navigation path to it, picks a weapon by distance, aims and attacks, flees when it is a coward
// (or a hurt neutral) and goes back to its quiet behaviour when nothing is left to fight.
#include <memory>
#include <vector>

#include "contracts/input_filter.h"
#include "contracts/attack_state.h"
#include "combat/action_state.h"
#include "contracts/action_type.h"
#include "combat/base_controller_npc.h"
#include "combat/humanoid_sensor_type.h"
#include "combat/smart_humanoid_animation_controller.h"
#include "combat/smart_humanoid_weapon_controller.h"
#include "contracts/weapon_archetype.h"
#include "core/slow_update_proc.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"

class BaseStatusNPC;
class HitEntity;

class SmartHumanoidController : public BaseControllerNPC {
 public:
  static void Bind();
  static constexpr float TargetHeightOffset = 1.4f;
  static constexpr float LerpMult = 2;
  // Multiplies RunSpeed during the first SprintDurationTime seconds of a flight.
  static constexpr float RunOutSpeedCounter = 2.5f;
  // Compared with a squared distance, which makes no difference while the value is 1.
  static constexpr float TargetCornersError = 1;
  static constexpr float AimDelay = 2;
  static constexpr float StrafeTime = 1;
  static constexpr float BackToTargetSearchingTime = 0.5f;
  static constexpr float BackToDummyTime = 3;
  static constexpr float EvadeTime = 1;
  static constexpr float RunOutEvadeTime = 5;
  // Multiplies the ranged attack distance against a target in the air, so 15 becomes 30.
  static constexpr float AirAttackDistanceCounter = 2;
  static constexpr float SlowUpdatePeriod = 0.5f;
  // Compared with the squared height above ground; at 1 this equals a height of 1.
  static constexpr float FlyingCheckHigh = 1;

  bool DebugLog = false;
  ActionType NPCActionType = ActionType::Neutral;
  float WalkSpeed = 0.5f;
  float RunSpeed = 1.0f;
  float SprintDurationTime = 2;
  float RangeAttackDistance = 15;
  float MeleeWeaponDistance = 2;
  float MeleeAttackDistance = 3.4f;
  bool IsFCKingManiac = false;
  bool VehiclesAsTargets = false;
  engine::Handle<SmartHumanoidAnimationController> AnimationController;
  engine::Handle<SmartHumanoidWeaponController> WeaponController;
  engine::Handle<engine::Collider> AutoAimTrigger;
  engine::Handle<engine::NavMeshAgent> NavMeshAgent;

  SmartHumanoidController();
  SmartHumanoidController(const SmartHumanoidController& o);

  void Init(BaseNPC* npc) override;
  void DeInit() override;
  void Update() override;
  void FixedUpdate() override;

  void AddTarget(HitEntity* target, bool toSecondary);
  void RemoveTarget(HitEntity* target, bool fromSighnLine);
  void AddPersonalTarget(HitEntity* target);
  void InitBackToDummyLogic();
  // Bound to the hit event by InitBackToDummyLogic, so that each hit postpones the search that
  // ends in the quiet controller.
  void ResetSearchTimer(HitEntity*) { BackToTargetSearching = BackToTargetSearchingTime; }
  void AggroOnHitEvent(HitEntity*) {}
  void UpdateSensorInfo(HumanoidSensorType type);
  // ProceedMove calls this once it has used the flags; the triggers raise them again while contact
  // lasts.
  void DropSensorStatus() { frontBlocked = rightBlocked = leftBlocked = false; }

  HitEntity* FindNearesEnemyTarget(float& minRange);
  void UpdateEnemyState(float minRangeToTarget);
  void UpdateEnemyLostState();
  void RunAwayFromTarget(HitEntity* target);
  void SearchForTarget();
  void SwitchOnComfortWeapon(float rangeToClosestTarget);
  // onSuccess also runs when a weapon of that archetype is already active, so it must be harmless
  // to repeat.
  template <typename F>
  void ChangeWeaponType(WeaponArchetype archetype, F onSuccess) {
    if (SmartHumanoidWeaponController* w = WeaponController.get())
      if (w->ActivateWeaponByType(archetype)) onSuccess();
  }
  bool TargetInSightLine(HitEntity* target) const;
  static bool IsPlayersVehicle(engine::Transform* t);
  float RangeToPoint(engine::Vector3 point) const;
  bool ProjectionOnGround(engine::Vector3 point, float maxDistance, engine::RaycastHit& hit) const;
  bool CalculatePathToPoint(engine::Vector3 point);
  void SetNavMeshPath();
  engine::Vector3 SmoothVelocityVector(engine::Vector3 v);
  engine::Vector3 CalculateMoveVectorWithObstaclesAvoid(engine::Vector3 v, bool resetEvade, float evadeTime);
  void ProceedMove();
  void UpdateAttack(::AttackState state);
  void DropGunOnDeath();
  void SlowUpdate();

  // Inspection.
  ActionState CurrentActionState() const { return currentActionState; }
  HitEntity* EnemyTarget() const { return enemyTarget.get(); }
  bool AttackEnemy() const { return attackEnemy; }
  bool MoveToDestination() const { return moveToDestination; }
  float MoveSpeed() const { return moveSpeed; }
  float AttackDistance() const { return attackDistance; }
  // Inside this range an attacking NPC stops walking closer; 15 gives 13.
  float FollowDistance() const { return attackDistance - 2; }
  bool ChangeOnDummy() const { return changeOnDummy; }
  bool SmoothAim() const { return smoothAim; }
  float StrafeTimer() const { return strafeTimer; }
  const std::vector<engine::Handle<HitEntity>>& PersonalTargets() const { return personalTargets; }
  const std::vector<engine::Handle<HitEntity>>& SensorTargets() const { return targetInSightSensor; }
  const std::vector<engine::Handle<HitEntity>>& SecondaryTargets() const { return secondaryTargetInSightSensor; }
  engine::Vector3 LastMoveVector() const { return lastMove_; }
  bool Blocked(HumanoidSensorType t) const {
    return t == HumanoidSensorType::Front ? frontBlocked : t == HumanoidSensorType::Right ? rightBlocked : leftBlocked;
  }
  // The back-off before searching; inspection and tests.
  float BackToTargetSearching = 0;

 private:
  bool PersonalFilter(const HitEntity* t) const;
  bool SensorFilter(const HitEntity* t) const;
  HitEntity* PassOver(std::vector<engine::Handle<HitEntity>>& source, std::vector<engine::Handle<HitEntity>>& working,
                      bool personal, int which, float& minRange);
  void RemoveEverywhere(const HitEntity* t);
  float RangeToEntity(HitEntity* e) const;

  // Sources of the target choice, in falling priority: those who hit the NPC, those in sight, and
  // second-choice ones such as vehicle drivers.
  std::vector<engine::Handle<HitEntity>> personalTargets, targetInSightSensor, secondaryTargetInSightSensor;
  // Filtered copies that PassOver walks, so that entries can be removed from the sources
  // meanwhile.
  std::vector<engine::Handle<HitEntity>> personalTargetsToAttack, targetsToAttack, secondaryTargetsToAttack;
  engine::Handle<BaseStatusNPC> currentStatus;
  engine::Handle<engine::Transform> rootTransform;
  ActionState currentActionState = ActionState::None;
  bool attackEnemy = false, moveToDestination = false;
  engine::Handle<HitEntity> enemyTarget;
  // Squared, and infinite when no target was found.
  float rangeToNearestTarget = 0;
  // Stays at the last known place after the target is lost; UpdateEnemyLostState measures against
  // it.
  engine::Vector3 enemyTargetPosition;
  float attackDistance = 3.4f;
  float moveSpeed = 1.0f;
  float smoothedSpeed = 0;
  float startRunTime = 0;
  bool previousAim = false;
  float lastAimTime = 0;
  bool smoothAim = false;
  ::AttackState currentAttackState;
  // Seconds of sidestepping left, started when a shot would hit a friend.
  float strafeTimer = 0;
  bool changeOnDummy = false;
  float SearchingStartTime = 0;
  bool frontBlocked = false, rightBlocked = false, leftBlocked = false;
  // The evasive direction, held while evadeTimer runs so that the NPC does not swing back into the
  // obstacle.
  engine::Vector3 stashedMoveVector;
  bool hasStash_ = false;
  float evadeTimer = 0;
  int bigDynamicLM = 0, smallDynamicLM = 0;
  engine::NavMeshPath path;
  // Tells whether path may be followed; DeInit drops it together with the corners.
  bool hasPath_ = false;
  Game::Character::Input::PositionFilter velocityFilter{10, 1};
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  engine::Vector3 lastMove_;
  // Remembers that ResetSearchTimer is subscribed, so DeInit removes just what was added.
  bool hooked_ = false;
};

// One of the three obstacle triggers of a smart NPC.
class SmartHumanoidCollisionTrigger : public engine::Behaviour {
 public:
  static void Bind();
  HumanoidSensorType SensorType = HumanoidSensorType::Front;
  engine::Handle<SmartHumanoidController> HumanoidController;
  // Reports on each physics step with contact, because ProceedMove clears the flags after each
  // use.
  void OnTriggerStay(engine::Collider&) override {
    if (SmartHumanoidController* c = HumanoidController.get()) c->UpdateSensorInfo(SensorType);
  }
};

// The smart NPC's target sensor: what enters its trigger becomes a target.
class NPCSensor : public engine::Behaviour {
 public:
  static void Bind();
  bool DebugLog = false;
  engine::Handle<SmartHumanoidController> SmartNpcController;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
