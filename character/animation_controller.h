#pragma once
// Locomotion of a humanoid body: once per physics step its owner hands it one Input through Move,
// which works out the animation state, turning, the capsule's shape, ground contact, friction,
// gravity and the body's velocity, runs the climbing, wall and rope stages and writes the animator
// parameters. On the ground the animator's root motion moves the body.
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "character/advanced_settings.h"
#include "character/anim_state.h"
#include "character/climbing_sensors.h"
#include "character/obstacle.h"
#include "character/rope_shoot_state.h"
#include "character/animation_controller_input.h"
#include "contracts/look_at_weights.h"
#include "character/ray_hit_comparer.h"
#include "contracts/stats_list.h"
#include "character/surface_sensor.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "contracts/vehicle_type.h"

class Player;
class Rope;
class WeaponController;

class AnimationController : public engine::Behaviour {
 public:
  using Input = animation_controller_detail::Input;
  using AdvancedSettings = animation_controller_detail::AdvancedSettings;
  using LookAtWeights = animation_controller_detail::LookAtWeights;
  using RayHitComparer = animation_controller_detail::RayHitComparer;

  static constexpr float MaxmaxHeightObstacle = 3;
  static constexpr float ExitTimeMultipler = 0.7f;
  static constexpr int BaseLayer = 0;
  static constexpr float half = 0.5f;

  AnimationController() = default;
  AnimationController(const AnimationController& o);

  // Set-up by the body's initializer.
  void Initialization();
  void ComponentInitialize();
  void InicializeWithoutDestroyChildAnimator() { ComponentInitialize(); }
  void SetUpAnimator();
  void SetAnimator(engine::Animator* animator);
  void UpdatePlayerStats();

  // The physics step.
  void Move(const Input& input);
  void Reset();

  // Queries.
  bool IsGettingInOrOut() const { return isGetinOutState; }
  AnimState CurAnimState() const { return animState; }
  engine::Vector3 SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier, 0}; }
  void set_SpeedMults(engine::Vector3 v) {
    moveSpeedMultiplier = v.x;
    animSpeedMultiplier = v.y;
  }
  bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
  bool IsRopeFlying() const { return ropeIsActive; }
  bool CanStartSuperFly() const { return animState != AnimState::WallClimb && !ropeIsActive; }
  float AirSpeed() const { return airSpeed; }
  void set_AirSpeed(float s) { airSpeed = s; }
  bool IsAming() const { return isAiming; }
  bool hasWall() const { return hasWall_; }
  void set_hasWall(bool on);
  bool FlyNearWalls() const { return flyNearWalls; }
  bool IsGliding() const { return isGliding_; }
  void set_IsGliding(bool on) { SetGliding(on); }
  void SetGliding(bool on);
  bool EnoughHeightForGlide();
  float GetForwardAmount() const { return forwardAmount; }
  float GetStrafeAmount() const { return strafeAmount; }
  bool CanRotate() const {
    return animState == AnimState::Move || animState == AnimState::Fly || animState == AnimState::Crouch;
  }
  bool CanShootInCurrentState() const;
  bool NeedSpeedCheckInCurrentState() const;
  bool NeedCollisionCheckInCurrentState() const;
  void SetCollisionInvulStatus(bool on);
  void SetExplosionInvulStatus(bool on);
  void ResetDrag();
  void SetCapsuleToVertical();
  void SetCapsuleToHorizontal();
  bool CanJump();
  bool HasRobotInFront();

  // Animation hooks (clip events).
  void ClimbStart();
  void ClimbEnd();
  void Smash();
  void StartTweak() { tweakStart = true; }
  void ExitAnimStart();
  void ExitAnimEnd();

  // Vehicle hooks.
  void SetGetInTrigger(VehicleType vehicleType);
  void GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump, bool jumpInAir);
  void StartInCar(VehicleType vehicleType, bool force, bool driverDead);
  void ExitAnimEndDelay(float delay);
  void NotAnimatedGetInOutVehicle(bool on, engine::GameObject* hidden);
  void SetAnimation(int hash, bool value);

  // Obstacles and walls.
  void CheckForObstacles();
  bool CanClimb() const;
  void WallClimbCheck();
  void CheckClimbSensors();
  void JumpOffTheWall();
  void FaceWall(const engine::Collision& collision);
  bool IsClimbAngle(engine::Vector3 normal) const { return engine::Mathf::Abs(engine::Vector3::Dot(normal, engine::Vector3::up())) < climbDotParameter; }

  // The rope.
  void HandleRopeStage();
  void ShootRope();
  void BeginRopeFlyStage();
  void BeginDragStage();
  void RopeFlyStart();
  void RopeFlying();
  void Drag();
  void RopeFlyCancel();
  void RopeFlyFinish();
  void RopeFlyReshoot();
  bool RopeAnimationsFinished() const;
  void HideShowButtons();
  void ActivateObjectWithDelay(engine::GameObject* object, float delay);
  engine::Vector3 TargetDirection() const;
  float TargetDistance() const;
  // The rope ray's length for a direction: the horizontal reach at any elevation, capped.
  engine::Ray RopeRay() const;
  static float RopeRayLength(engine::Vector3 direction, float maxXZDistance);
  static inline float MaxRopeRayLengthFactor = 10;

  // Super flight, gliding.
  void ManageSuperFlying();
  void StartSuperFlying();
  void StopSuperFlying();
  void SuperFlyMovement(engine::Vector3 lookDelta);
  static float SwitchButtonsState(std::vector<engine::Handle<engine::GameObject>>& buttons, float CDstartTime, float CD);
  static void AutoResetButtonsState(std::vector<engine::Handle<engine::GameObject>>& buttons, float CDstartTime, float CD);
  void ResetCollisionNormal();

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;
  void OnAnimatorMove() override;
  void OnAnimatorIK(int layerIndex) override;

  static void Bind();
  // Where the player's upgradable statistics come from; without one the speeds keep their values.
  static inline float (*PlayerStat)(StatsList stat) = nullptr;

  // Jump and air.
  float jumpPower = 12;
  float airSpeed = 6;
  float airControl = 2;
  float gravityMultiplier = 1;
  bool useGravityMults = false;
  float jumpGravityMultiplier = 1;
  float fallGravityMultiplier = 1;
  float MaxFallSpeed = 110;
  float jumpToFallSpeed = 3;
  float fallToGlideSpeed = 10;
  float MinHeightForGlide = 5;
  float superheroAirSpeed = 5;
  float superheroFastAirSpeed = 10;
  float maxGlideAngle = 45;
  // Speed.
  float moveToSprintMultiplier = 0.8f;
  float moveSpeedMultiplier = 1;
  float animSpeedMultiplier = 1;
  float fistsAttackSpeedMultipler = 1;
  float meleeWeaponAttackSpeedMultipler = 1;
  // Super flight speeds (set from the statistics).
  float SuperFlyDefaultSpeed = 10;
  float SuperFlyDefaultSprintSpeed = 30;
  float SuperFlySpeed = 10;
  float SuperFlyStrafeSpeed = 5;
  float SuperFlyBackwardsSpeed = 5;
  float SuperFlySprintSpeed = 30;
  // The flight ceiling and the damage per second above it (applied by the player's loop).
  float MaxHigh = 100;
  float OverHighDamagePerTic = 25;

  // References.
  AdvancedSettings advancedSettings;
  int ObstaclesLayerMask = 0;
  engine::Handle<::SurfaceSensor> SurfaceSensor;
  engine::Handle<engine::Animator> MainAnimator;
  engine::Handle<engine::GameObject> CharacterModel;
  engine::Handle<engine::CapsuleCollider> capsule;
  engine::Handle<engine::Collider> coll;
  engine::Handle<engine::Rigidbody> rbody;
  engine::Handle<::Player> player;
  engine::Handle<::WeaponController> weaponController;
  engine::Handle<engine::Transform> cameraTransform;
  engine::Handle<engine::GameObject> smashPrefab;
  engine::Vector3 SmashOffset{0, 0, 1};
  engine::Handle<engine::Transform> lookTarget;

  // Switches.
  bool useIKLook = true;
  bool DebugLog = false;
  bool EnableClimbWalls = false;
  bool EnableClimbOverObstacles = false;
  bool useRope = false;
  bool UseSuperFly = false;
  bool UseRopeWhileFlying = false;
  bool KeepFlyingAfterRagdoll = true;
  bool RDExpInvulOnFly = false;
  bool RDCollInvulOnFly = false;

  // Climbing and wall climbing.
  Obstacle obstacle;
  engine::Vector3 obstacleVelocity;
  bool climbTrigger = false;
  int climbTriggerHash = 0;
  float climbVelocity = 1;
  bool startClimbEvent = false;
  float ClimbingSpeed = 2;
  float JumpOffTheWallForce = 500;
  float climbDotParameter = 0.5f;
  engine::Handle<ClimbingSensors> climbingSensors;
  engine::Vector3 WallNormal;
  bool tweening = false;
  bool reverseTurn = false;
  float ClimbingForwardSpeed = 3;

  // The rope.
  std::vector<engine::Handle<engine::GameObject>> ShootRopeButtons;
  engine::Handle<engine::GameObject> SprintButton;
  int WallsLayerMask = 0;
  int DoNotShootThroughThisLayerMask = 0;
  int DragLayerMask = 0;
  float maxRopeXZDistance = 100;
  float ropeStartForce = 1000;
  float ropeForce = 800;
  float dragDelay = 0.5f;
  engine::Handle<::Rope> rope;
  float ropeExpandTime = 0.2f;
  float ropeStraighteningTime = 0.2f;
  float cooldownTime = 1;
  float StaminaCost = 0;
  float startTime = 0;
  float flyStartDelay = 0.4f;
  engine::RaycastHit target;
  float dragVerticalSpeedComponent = 5;
  engine::Vector3 targetOffset{0, 1, 0};
  float cooldownStartTime = -1000;
  RopeShootState ropeState = RopeShootState::Default;
  bool flyCameraEnabled = false;
  engine::Vector3 movingTargetOffset;
  float activateTimerValue = 0;
  // Where the rope aims on the screen (the rope sight); the centre when nobody sets it.
  static inline std::function<engine::Ray()> RopeAimRay;
  // Makes the fists the active weapon (rope flight, climbing).
  static inline std::function<void(AnimationController&)> ChooseFists;
  // The camera's fly mode on (fast transition or not) and back to the default mode.
  static inline std::function<void(bool fast)> FlyCameraOn;
  static inline std::function<void()> FlyCameraOff;

  // Super flight.
  std::vector<engine::Handle<engine::GameObject>> FlyInputs;
  float FlyInputsCD = 1;
  float FlyInputsCDstart = -1000;
  float MaxAngleNearTheGround = 5;
  float FlyRotationLerpMult = 10;
  engine::Vector3 collisionNormal;
  bool flyNearWalls = false;
  float nearWallsLastChangeTime = 0;
  bool resetNearWalls = false;

  // Events.
  engine::Event<> JumpEvent;
  engine::Event<engine::Vector3> OnFallImpactCallback;
  engine::Event<> StartSuperFlyEvent;
  engine::Event<> StopSuperFlyEvent;

  // Step state (read by tests and the owner).
  Input input;
  float forwardAmount = 0;
  float turnAmount = 0;
  float turnAnimMult = 1;
  float strafeAmount = 0;
  engine::Vector3 lookPos;
  AnimState animState = AnimState::Move;
  AnimState defAnimState = AnimState::Move;
  engine::Vector3 velocity;
  bool AnimOnGround = true;
  float lastAirTime = 0;
  float originalHeight = 0;
  engine::Vector3 prevFallVelocity;
  int FUCounts = 0;
  bool isAiming = false;
  bool isGetinOutState = false;
  bool meleePerformed = false;
  bool IsSuperFlying = false;
  bool ropeIsActive = false;
  bool isPlayer = false;
  float defaultDrag = 1;
  bool tweakStart = false;
  bool activateTimer = false;
  int SimpleObjectsLH = -1;
  int ComplexObjectsLH = -1;
  int SmallDynamicLH = -1;

 private:
  // Steps of Move.
  void UpdateAnimState();
  void ConvertMoveInput();
  void TurnTowardsCameraForward();
  void ScaleCapsule();
  void ApplyExtraTurnRotation();
  void AnimOnGroundCheck();
  void SetFriction();
  bool ShouldStickToTheGround() const;
  void HandleGroundedVelocities();
  void HandleAirborneVelocities();
  void UpdateAnimator();
  void UpdateMelee();

  bool Swimming() const;
  void AddImpulse(engine::Vector3 impulse);
  float Dt() const;
  void SetGravity(bool on);
  void SetMaterial(const std::shared_ptr<engine::PhysicMaterial>& m);
  void HashParameters();

  RayHitComparer rayHitComparer_;
  bool hasWall_ = false;
  bool isGliding_ = false;
  int pendingClimbTrigger_ = 0;
  bool initialized_ = false;

  struct Hashes {
    int Flying, NearWall, Gliding, Strafe, StrafeDir, Forward, IsOnWater, Sprint, IsFlying, GroundedSpeedMultiplier,
        IsMoving, Turn, Crouch, Reset, Die, OnGround, Jump, ClimbLow, ClimbMedium, ClimbHigh, JumpLeg, DoSmash,
        DoMelee, Melee, MeleeWeaponType, MeleeWeaponAttackSpeed, RangedWeaponShoot, RangedWeaponType,
        RangedWeaponRecharge, GetIn, GetOut, StartInCar, JumpOut, ForceGet, DeadInCar, CharacterLeftFromVehicle,
        VehicleType, ShootRopeFly, ShootRopeDrag, RopeFail, UseSuperheroLandings;
  } hash_{};
};
