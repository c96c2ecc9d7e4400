#pragma once
// Locomotion of a humanoid body: once per physics step its owner hands it one Input through Move,
// which works out the animation state, turning, the capsule's shape, ground contact, friction,
// gravity and the body's velocity, runs the climbing, wall and rope stages and writes the animator
// parameters. On the ground the animator's root motion moves the body. Climbing, the rope, super
// flight, gliding and the vehicle get-in and get-out are parts of their own that the controller
// owns and steps.
#include <memory>

#include "character/advanced_settings.h"
#include "character/anim_state.h"
#include "character/animation_controller_input.h"
#include "character/climbing_stage.h"
#include "character/glide_stage.h"
#include "character/ray_hit_comparer.h"
#include "character/rope_stage.h"
#include "character/super_flight_stage.h"
#include "character/surface_sensor.h"
#include "character/vehicle_get_in_out.h"
#include "contracts/look_at_weights.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

class Player;
namespace contracts {
class IWeaponController;
}

class AnimationController : public engine::Behaviour {
 public:
  using Input = animation_controller_detail::Input;
  using AdvancedSettings = animation_controller_detail::AdvancedSettings;
  using LookAtWeights = animation_controller_detail::LookAtWeights;
  using RayHitComparer = animation_controller_detail::RayHitComparer;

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
  AnimState CurAnimState() const { return animState; }
  engine::Vector3 SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier, 0}; }
  void set_SpeedMults(engine::Vector3 v) {
    moveSpeedMultiplier = v.x;
    animSpeedMultiplier = v.y;
  }
  float AirSpeed() const { return airSpeed; }
  void set_AirSpeed(float s) { airSpeed = s; }
  bool IsAming() const { return isAiming; }
  float GetForwardAmount() const { return forwardAmount; }
  float GetStrafeAmount() const { return strafeAmount; }
  bool CanRotate() const {
    return animState == AnimState::Move || animState == AnimState::Fly || animState == AnimState::Crouch;
  }
  bool CanShootInCurrentState() const;
  bool NeedSpeedCheckInCurrentState() const;
  bool NeedCollisionCheckInCurrentState() const;
  void ResetDrag();
  void SetCapsuleToVertical();
  void SetCapsuleToHorizontal();
  bool CanJump();
  bool HasRobotInFront();
  void SetAnimation(int hash, bool value);

  // Animation hooks (clip events call them by name).
  void ClimbStart() { climbing.ClimbStart(); }
  void ClimbEnd() { climbing.ClimbEnd(); }
  void Smash();
  void StartTweak() { getInOut.StartTweak(); }
  void ExitAnimStart() { getInOut.ExitAnimStart(); }
  void ExitAnimEnd() { getInOut.ExitAnimEnd(); }

  // Shared by the stages.
  bool Swimming() const;
  void AddImpulse(engine::Vector3 impulse);
  float Dt() const;
  void SetGravity(bool on);

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;
  void OnAnimatorMove() override;
  void OnAnimatorIK(int layerIndex) override;

  static void Bind();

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
  // Speed.
  float moveToSprintMultiplier = 0.8f;
  float moveSpeedMultiplier = 1;
  float animSpeedMultiplier = 1;
  float fistsAttackSpeedMultipler = 1;
  float meleeWeaponAttackSpeedMultipler = 1;

  // References.
  AdvancedSettings advancedSettings;
  engine::Handle<::SurfaceSensor> SurfaceSensor;
  engine::Handle<engine::Animator> MainAnimator;
  engine::Handle<engine::GameObject> CharacterModel;
  engine::Handle<engine::CapsuleCollider> capsule;
  engine::Handle<engine::Collider> coll;
  engine::Handle<engine::Rigidbody> rbody;
  engine::Handle<::Player> player;
  engine::Handle<contracts::IWeaponController> weaponController;
  engine::Handle<engine::Transform> cameraTransform;
  engine::Handle<engine::GameObject> smashPrefab;
  engine::Vector3 SmashOffset{0, 0, 1};
  engine::Handle<engine::Transform> lookTarget;

  // Switches.
  bool useIKLook = true;
  bool DebugLog = false;

  // The stages and parts, each with its settings and step state.
  character::ClimbingStage climbing{*this};
  character::RopeStage ropeStage{*this};
  character::SuperFlightStage superFlight{*this};
  character::GlideStage glide{*this};
  character::VehicleGetInOut getInOut{*this};

  // Events.
  engine::Event<> JumpEvent;
  engine::Event<engine::Vector3> OnFallImpactCallback;

  // Step state (read by tests and the owner).
  Input input;
  float forwardAmount = 0;
  float turnAmount = 0;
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
  bool meleePerformed = false;
  bool isPlayer = false;
  float defaultDrag = 1;
  // The camera is in its fly mode for the rope or the glide.
  bool flyCameraEnabled = false;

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

  void SetMaterial(const std::shared_ptr<engine::PhysicMaterial>& m);
  void HashParameters();

  bool initialized_ = false;

  struct Hashes {
    int Flying, NearWall, Gliding, Strafe, StrafeDir, Forward, IsOnWater, Sprint, IsFlying, GroundedSpeedMultiplier,
        IsMoving, Turn, Crouch, Reset, Die, OnGround, Jump, JumpLeg, DoSmash, DoMelee, Melee, MeleeWeaponType,
        MeleeWeaponAttackSpeed, RangedWeaponShoot, RangedWeaponType, RangedWeaponRecharge;
  } hash_{};
};
