#pragma once
// The player's character: a human body whose physics step reads the inputs and spends stamina
// (PlayerInputStamina), evaluates fire and aim (PlayerAttackAim), picks the move state, tells its
// listeners (camera, control panels, stamina cues and offer) about the step, walks to a car it
// was sent to and hands one movement input to the movement controller. It also takes the damage
// of hard landings and of the flight ceiling, drowns, and carries its own death and resurrection.
#include "contracts/i_player.h"
#include <memory>
#include <vector>

#include "character/player_attack_aim.h"
#include "character/player_camera_presenter.h"
#include "character/player_controls_presenter.h"
#include "character/player_input_stamina.h"
#include "character/player_move_state.h"
#include "character/player_stamina_cues.h"
#include "character/player_stamina_offer.h"
#include "contracts/input_filter.h"
#include "character/human.h"
#include "character/stats_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/enum_names.h"
#include "engine/base/event.h"
#include "engine/math/vector2.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/scene/routine.h"

class DriverStatus;
namespace contracts {
class IDrivableVehicle;
}

class Player : public Human, public contracts::IPlayer {
 public:
  static void Bind();

  using MoveState = character::PlayerMoveState;
  using Inputs = character::PlayerInputs;

  using PlayerEnableDisableDelegate = engine::Delegate<void()>;
  using PlayerGetInOutVehicle = engine::Delegate<void(bool isIn)>;

  static constexpr float FallVelocityTreshhold = 10;
  static constexpr float MoveToCarTimeout = 10;
  static constexpr float BlocketMoveToCarSpeed = 7;
  static constexpr float StaminaRefillDelayTimeout = character::PlayerInputStamina::StaminaRefillDelayTimeout;
  static constexpr float RangeToStop = 15;
  static constexpr float DistanceForDoor = 0.5f;
  // The fly toggle's debounce.
  static constexpr float MoveStateSwitchInterval = 0.3f;
  // A fall camera effect only this long after the scene loaded (seconds).
  static constexpr float FallEffectDelay = 5;
  static constexpr float SuperLandingDelay = 2;

  // The "SmallDynamic" layer, looked up once.
  static inline int SmallDynamicLayerNumber = -1;

  engine::Vector3 fakeRunningVector{0.4f, 0, 0};
  bool DebugLog = false;
  StatsManager stats;
  bool WalkByDefault = false;
  bool MoveToCar = false;
  engine::Handle<engine::Transform> CarToMove;
  engine::Handle<engine::NavMeshAgent> agent;
  engine::Handle<engine::Collider> collider;
  engine::Handle<engine::Rigidbody> rigidbody;
  bool UseSuperLandingExplosion = false;
  engine::Vector3 LandingExplosionOffset{0, 0.03f, 0};
  float TriggerSpeed = 5;
  engine::Vector3 TriggerSpeedMults{0, 1, 0};
  engine::Vector3 ExplosionOffset{0, -0.1f, 0};
  // The pooled explosion of a super landing.
  engine::Handle<engine::GameObject> LandingExplosionPrefab;
  std::vector<std::shared_ptr<engine::AudioClip>> FlySounds;
  // What blocks a vehicle's door for getting out.
  int BlockedLayerMask = 0;
  // The template of the driver status the player uses in a vehicle.
  engine::Handle<engine::GameObject> DriverStatusPrefab;
  engine::Handle<::DriverStatus> InitiatedDriverStatus;
  engine::Handle<engine::GameObject> initiatedDriverStatusGO;

  engine::Event<> PlayerDisableEvent;
  engine::Event<> PlayerEnableEvent;
  engine::Event<bool> PlayerGetInOutVehicleEvent;

  // Each physics step's move state, after it was chosen.
  engine::Event<const character::PlayerMoveStep&> MoveStepped;

  // The parts of the step: inputs and stamina, attack and aim, and the listeners.
  character::PlayerInputStamina controls;
  character::PlayerAttackAim attackAim;
  character::PlayerCameraPresenter cameraPresenter;
  character::PlayerControlsPresenter controlsPresenter;
  character::PlayerStaminaCues staminaCues;
  character::PlayerStaminaOffer staminaOffer;

  engine::Handle<engine::Transform> cam;
  engine::Vector3 camForward;
  engine::Vector3 move;
  Game::Character::Input::InputFilter velocityFilter{10, 1.0f};
  MoveState state = MoveState::Default;
  float MoveToCarTimer = 0;
  float moveStateSwitchTime = -1000;
  MoveState defMoveState = MoveState::Default;
  bool needToSwitchDefMoveState = false;
  bool FlyingSound = false;

  Player();
  // A copy takes the designer data and the registered run-time values (state, MoveToCar); the
  // rest of the run-time state starts afresh.
  Player(const Player& o);

  // Properties.
  bool IsFlying() const { return defMoveState == MoveState::Fly; }
  bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
  bool ToHighToFly() const;
  engine::Vector3 LookVector() const { return character::PlayerAttackAim::LookVector(*this); }
  contracts::IWeaponController* WeaponController();
  bool Initialized() const { return initialized_; }

  // Set-up and statistics.
  void Initialization(bool setUpHealth = true, bool reg = true) override;
  void UpdateStats(bool resetCurrent);
  void UpdateOnFallImpact();

  // Operations for other parts of the game.
  HitEntity* Entity() override { return this; }
  void AddHealth(float amount) override;
  float MaxHealth() const override { return Health.Max; }
  CharacterStat& Stamina() override { return stats.stamina; }
  bool InRobotForm() const override { return IsTransformer; }
  engine::GameObject* CurrentRagdoll() const override { return Human::CurrentRagdoll(); }
  void SetDestroyRagdollTime(float time) override { DestroyRagdollTime = time; }
  void AddAmmoForCurrentWeapon();
  void ShowWeapon();
  void ResetRotation() override;
  void ResetMoveState();
  void ChangeStaminaForJump();
  void OnFallImpact(engine::Vector3 velocity);
  void OnFallImpactSuperhero(engine::Vector3 velocity);
  void LandingExplosion();
  // The weapons are left as they are.
  void LostCurrentWeapon() {}
  void ApplyOffset(engine::Vector3 offset);

  // Getting into and out of vehicles.
  void GetInOutVehicle(bool isIn, bool force, contracts::IDrivableVehicle* vehicle, bool crash);
  void EnterToVehicleInstantly(contracts::IDrivableVehicle* vehicle);
  void ForcedOutOfTheVehicle(engine::Vector3 offset, contracts::IDrivableVehicle* vehicle);
  void JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool lookOnVehicleFirst,
                          bool jumpInAir, bool revertYRotateOnFinish, contracts::IDrivableVehicle* vehicle);
  void ProceedDriverStatus(contracts::IDrivableVehicle* vehicle, bool isGettingIn, float delayedActivateTime);
  bool IsJumpingOut() const { return jumpingOut_; }
  // The body drawn by the player's own object stays at the door while the rig takes the seat: it
  // is not drawn from the get-in until the way out (or a resurrection) starts.
  void ShowOwnBody(bool show);

  // Death and resurrection.
  void OnDie() override;
  void OnDieAction(bool notDie);
  void OnDieSpecific() override;
  void ResetRagdoll();
  // The model takes the pose of newPose's bones.
  void BakeRootModelOnPose(engine::GameObject* newPose);
  void Resurrect(bool reg = true) override;

  // Overrides of the body.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Footsteps() override;
  void Swim() override;
  using Human::ReplaceOnRagdoll;
  void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initRagdoll, bool isDrowning) override;
  void DropPickup() override {}
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionSpecific(const engine::Collision& collision) override;
  void VelocityCheck() override;

  // The steps of the control loop (public for tests of each rule).
  bool CheckSwiming();
  bool CheckDrowning();
  void MoveToCarFunction(engine::Vector2 moveInput);
  // The move-state choice of one step from the inputs, the attack state and the flight switch.
  void UpdateMoveState(bool aim, const ::AttackState& attack);

 private:
  // The listeners hear this player's steps.
  void ListenToSteps();
  void FlySound();
  float SceneTime() const;
  engine::Routine JumpOutRoutine(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool jumpInAir,
                                 bool revertYRotateOnFinish, engine::Handle<contracts::IDrivableVehicle> vehicle);
  bool initialized_ = false;
  bool jumpingOut_ = false;
  std::vector<engine::Handle<engine::Renderer>> hiddenBody_;
  engine::Event<>::Handler jumpHandler_;
  engine::Event<engine::Vector3>::Handler fallHandler_;
};
