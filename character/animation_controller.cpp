/*
 * Moves a humanoid by combining input, ground sensing, physics and the animator. Move runs one
 * step: it settles the state, reads the body's velocity into a working copy, lets the ground or
 * air handling and the climbing and rope stages change that copy, updates the animator and writes
 * the copy back. OnAnimatorMove then turns clip movement into the velocity that the next step
 * reads. The stages share the controller's state, velocity and input, so the order inside Move
 * matters. Initialization has to run before the capsule, drag and player values can be used.
 */
#include "character/animation_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "contracts/attack_state.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_multi_camera.h"
#include "contracts/i_weapon_controller.h"
#include "contracts/i_player_stat_source.h"
#include "character/player.h"
#include "character/rope.h"
#include "character/surface_sensor.h"
#include "core/pool_manager.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
// A stage's setting registered on the controller under its own name, as the content sets it.
template <typename Stage, typename M>
void StageSetting(engine::TypeBuilder<AnimationController>& t, const char* name, Stage AnimationController::*stage,
                  M Stage::*member) {
  // The lambdas outlive this call, so they capture the member pointers by value. Each access goes
  // through the controller it is given, so one registration serves all instances.
  t.Property(
      name, [stage, member](const AnimationController* c) { return (c->*stage).*member; },
      [stage, member](AnimationController* c, M v) { (c->*stage).*member = std::move(v); });
}
}  // namespace

// Copies settings and component references. Each stage is built anew with this controller as its
// owner, since a plain copy would stay tied to the source. State, input and velocity are left out
// and start at their defaults. A new setting has to be added to this list, or copies lose it.
AnimationController::AnimationController(const AnimationController& o)
    : engine::Behaviour(o),
      jumpPower(o.jumpPower),
      airSpeed(o.airSpeed),
      airControl(o.airControl),
      gravityMultiplier(o.gravityMultiplier),
      useGravityMults(o.useGravityMults),
      jumpGravityMultiplier(o.jumpGravityMultiplier),
      fallGravityMultiplier(o.fallGravityMultiplier),
      MaxFallSpeed(o.MaxFallSpeed),
      jumpToFallSpeed(o.jumpToFallSpeed),
      moveToSprintMultiplier(o.moveToSprintMultiplier),
      moveSpeedMultiplier(o.moveSpeedMultiplier),
      animSpeedMultiplier(o.animSpeedMultiplier),
      fistsAttackSpeedMultipler(o.fistsAttackSpeedMultipler),
      meleeWeaponAttackSpeedMultipler(o.meleeWeaponAttackSpeedMultipler),
      advancedSettings(o.advancedSettings),
      SurfaceSensor(o.SurfaceSensor),
      MainAnimator(o.MainAnimator),
      CharacterModel(o.CharacterModel),
      capsule(o.capsule),
      coll(o.coll),
      rbody(o.rbody),
      player(o.player),
      cameraTransform(o.cameraTransform),
      smashPrefab(o.smashPrefab),
      SmashOffset(o.SmashOffset),
      lookTarget(o.lookTarget),
      useIKLook(o.useIKLook),
      DebugLog(o.DebugLog),
      climbing(*this, o.climbing),
      ropeStage(*this, o.ropeStage),
      superFlight(*this, o.superFlight),
      glide(*this, o.glide) {}

// ---- set-up ----

void AnimationController::Initialization() {
  // The components come first: SetUpAnimator reads isPlayer and the player through
  // UpdatePlayerStats.
  ComponentInitialize();
  SetUpAnimator();
  if (auto* cm = core::Seam<contracts::ICameraManager>::Find())
    if (contracts::IMultiCamera* camera = cm->viewCamera()) cameraTransform = camera->cameraTransform();
  superFlight.Initialize();
}

void AnimationController::ComponentInitialize() {
  rbody = GetComponent<engine::Rigidbody>();
  // Kept so that ResetDrag can undo a change of drag.
  if (rbody) defaultDrag = rbody->drag();
  coll = GetComponent<engine::Collider>();
  player = GetComponentInParent<::Player>();
  weaponController = GetComponent<contracts::IWeaponController>();
  climbing.Initialize();
  // Only a controller below a Player runs the climbing, rope and flight steps in Move.
  isPlayer = static_cast<bool>(player);
  if (!SurfaceSensor) SurfaceSensor = GetComponentInChildren<::SurfaceSensor>();
  if (!MainAnimator) MainAnimator = GetComponentInChildren<engine::Animator>();
  // The cast gives null for any other collider. The height is then not recorded, and the methods
  // that resize the capsule return early.
  capsule = dynamic_cast<engine::CapsuleCollider*>(coll.get());
  if (capsule) {
    originalHeight = capsule->height();
    capsule->set_center(Vector3::up() * (originalHeight * half));
  } else {
    engine::Log::Error(name() + " collider cannot be cast to CapsuleCollider", this);
  }
  HashParameters();
  initialized_ = true;
}

// The animator on the controller's own object does the work. It takes over the avatar of the first
// other animator that has one, and that animator component is destroyed, so only one drives the
// skeleton.
void AnimationController::SetUpAnimator() {
  MainAnimator = GetComponent<engine::Animator>();
  for (engine::Animator* a : GetComponentsInChildren<engine::Animator>(true)) {
    if (a == MainAnimator.get() || !a->avatar()) continue;
    if (MainAnimator) MainAnimator->set_avatar(a->avatar());
    engine::Object::Destroy(a);
    break;
  }
  UpdatePlayerStats();
}

void AnimationController::SetAnimator(engine::Animator* animator) { MainAnimator = animator; }

// Without a statistics source the speeds keep their values.
void AnimationController::UpdatePlayerStats() {
  // Only the player has statistics; other characters keep the speeds from their settings.
  const contracts::IPlayerStatSource* stats = core::Seam<contracts::IPlayerStatSource>::Find();
  if (!isPlayer || !player || !stats) return;
  meleeWeaponAttackSpeedMultipler = stats->PlayerStat(StatsList::MeleeWeaponAttackSpeed);
  superFlight.UpdateSpeeds(stats->PlayerStat(StatsList::SuperFlySpeedMult));
}

void AnimationController::HashParameters() {
  // The list fills hash_ by position, so a new parameter has to be put at the same place here and
  // in that structure.
  auto h = [](const char* n) { return engine::Animator::StringToHash(n); };
  hash_ = {h("Flying"), h("NearWall"), h("Gliding"), h("Strafe"), h("StrafeDir"), h("Forward"), h("IsOnWater"),
           h("Sprint"), h("IsFlying"), h("GroundedSpeedMultiplier"), h("IsMoving"), h("Turn"), h("Crouch"),
           h("Reset"), h("Die"), h("OnGround"), h("Jump"), h("JumpLeg"), h("DoSmash"), h("DoMelee"), h("Melee"),
           h("MeleeWeaponType"), h("MeleeWeaponAttackSpeed"), h("RangedWeaponShoot"), h("RangedWeaponType"),
           h("RangedWeaponRecharge")};
  climbing.HashParameters();
  ropeStage.HashParameters();
  getInOut.HashParameters();
}

// ---- helpers ----

float AnimationController::Dt() const { return engine::Time::deltaTime(); }

// False for every character without a Player, whatever its sensor says.
bool AnimationController::Swimming() const { return isPlayer && player && player->IsSwiming; }

// Writes only on a change, as this is called several times in one step.
void AnimationController::SetGravity(bool on) {
  if (rbody && rbody->useGravity() != on) rbody->set_useGravity(on);
}

void AnimationController::SetMaterial(const std::shared_ptr<engine::PhysicMaterial>& m) {
  if (capsule && capsule->sharedMaterial() != m) capsule->set_sharedMaterial(m);
}

// ---- the physics step ----

// The body reads the water state through the sensor from its first step on.
void AnimationController::Awake() {
  if (!SurfaceSensor) SurfaceSensor = GetComponentInChildren<::SurfaceSensor>(true);
}

// Counts physics steps; AnimOnGroundCheck uses the count to space its velocity samples and sets it
// back.
void AnimationController::FixedUpdate() {
  ++FUCounts;
  superFlight.FixedStep();
}

// Runs one step. Between reading the body's velocity and writing it back at the end, changes
// belong in the working copy: a velocity set directly on the body in between would be overwritten.
void AnimationController::Move(const Input& in) {
  if (!MainAnimator) return;
  // Covers a controller whose ComponentInitialize has not run; without the hashes the animator
  // calls would use wrong parameters.
  if (!initialized_) HashParameters(), initialized_ = true;
  input = in;
  // Flight comes first because UpdateAnimState derives the default state from IsSuperFlying.
  if (isPlayer) superFlight.ManageSuperFlying();
  UpdateAnimState();
  if (!superFlight.IsSuperFlying) climbing.CheckForObstacles();
  lookPos = input.lookPos;
  velocity = rbody ? rbody->velocity() : Vector3::zero();
  ConvertMoveInput();
  TurnTowardsCameraForward();
  ScaleCapsule();
  ApplyExtraTurnRotation();
  AnimOnGroundCheck();
  SetFriction();
  bool superFlyingPlayer = isPlayer && superFlight.IsSuperFlying;
  // A swimming body gets neither handler: the first condition excludes it, and
  // ShouldStickToTheGround is false in water. A super-flying player gets neither as well, because
  // the flight stage moves it.
  if (!AnimOnGround && !Swimming()) {
    if (!superFlyingPlayer) HandleAirborneVelocities();
  } else if (ShouldStickToTheGround()) {
    if (!superFlyingPlayer) HandleGroundedVelocities();
  }
  if (isPlayer) {
    climbing.Step();
    ropeStage.Step();
  }
  // The animator reads the working vertical speed, so it has to come after all the stages that
  // change it.
  UpdateAnimator();
  if (rbody) rbody->set_velocity(velocity);
}

void AnimationController::UpdateAnimState() {
  bool superFlying = superFlight.IsSuperFlying;
  // The resting state follows flight, so leaving aim, crouch or death ends in Fly or Move as
  // appropriate.
  if (defAnimState == AnimState::Fly && !superFlying) defAnimState = AnimState::Move;
  if (defAnimState == AnimState::Move && superFlying) defAnimState = AnimState::Fly;
  bool aim = input.AttackState.Aim;
  switch (animState) {
    case AnimState::Move:
    case AnimState::MoveAim:
    case AnimState::Crouch:
    case AnimState::Fly:
    case AnimState::FlyAim: {
      // Judged by the state the body is in, not by the flight flag. A character that takes off
      // while aiming therefore stays in MoveAim until the aim is released.
      bool flying = animState == AnimState::Fly || animState == AnimState::FlyAim;
      // Death beats crouch, crouch beats aim, and aim beats the resting state. Crouch is ignored
      // in the flying states.
      if (input.die)
        animState = AnimState::Death;
      else if (!flying && input.crouch)
        animState = AnimState::Crouch;
      else if (aim)
        animState = flying ? AnimState::FlyAim : AnimState::MoveAim;
      else
        animState = defAnimState;
      break;
    }
    case AnimState::Death:
      // Only a reset leaves Death here; releasing the die input does not.
      if (input.reset) animState = defAnimState;
      break;
    case AnimState::Jump:
      // Landing is handled in AnimOnGroundCheck, so only the start of a flight ends a jump here.
      if (superFlying) animState = AnimState::Fly;
      break;
    // The code that enters these states also has to end them; input has no effect on them here.
    case AnimState::Obstacle:
    case AnimState::WallClimb:
    case AnimState::GetInOutVehicle:
      break;
  }
}

void AnimationController::ConvertMoveInput() {
  bool superFlying = superFlight.IsSuperFlying;
  // Sprint is the full input and ordinary movement is scaled down from it: with a multiplier of
  // 0.5 a full stick gives 0.5. The stored input itself is changed, so jump and air speed later in
  // the step use the scaled value.
  if (!input.sprint) {
    input.camMove = input.camMove * moveToSprintMultiplier;
    input.inputMove = input.inputMove * moveToSprintMultiplier;
  }
  Vector3 local = transform()->InverseTransformDirection(input.camMove);
  // While aiming, and in flight without sprint, the stick moves the body sideways and forwards
  // without turning it.
  if (isAiming || (superFlying && !input.sprint)) {
    turnAmount = 0;
    forwardAmount = input.inputMove.y;
    strafeAmount = input.inputMove.x;
  } else {
    forwardAmount = local.z;
    // An angle in radians from the body's forward: input straight to the right gives about 1.57,
    // straight ahead 0. No input also gives 0.
    turnAmount = Mathf::Atan2(local.x, local.z);
    strafeAmount = local.x;
  }
}

// Turns a standing character once the look point is far enough round. With threshold 100 and speed
// 2, a point at 150 degrees adds 150 * 2 * 0.001 = 0.3 to the turn, while one at 90 adds nothing.
void AnimationController::TurnTowardsCameraForward() {
  if (Mathf::Abs(forwardAmount) >= 0.01f) return;
  Vector3 local = transform()->InverseTransformPoint(lookPos);
  float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;
  if (Mathf::Abs(angle) > advancedSettings.autoTurnThresholdAngle)
    turnAmount += angle * advancedSettings.autoTurnSpeed * 0.001f;
}

void AnimationController::ScaleCapsule() {
  if (!capsule) return;
  float factor = 1;
  // In the air a crouched body aims for its full height again.
  if (animState == AnimState::Crouch && AnimOnGround)
    factor = advancedSettings.crouchHeightFactor;
  else if (animState == AnimState::Fly || animState == AnimState::FlyAim)
    factor = advancedSettings.FlyHeightFactor;
  float dt = Dt();
  float target = factor * originalHeight;
  if (Mathf::Abs(capsule->height() - target) > 0.01f)
    capsule->set_height(Mathf::MoveTowards(capsule->height(), target, 4 * dt));
  // The height changes by 4 units per second and the centre by 2. Half the rate on the centre
  // keeps the capsule's lower end in place while both move. From height 2 to 1.2 this takes 0.2 s.
  Vector3 centre(0, factor * originalHeight * half, 0);
  if ((capsule->center() - centre).magnitude() > 1e-5f)
    capsule->set_center(Vector3::MoveTowards(capsule->center(), centre, 2 * dt));
}

void AnimationController::ApplyExtraTurnRotation() {
  // MoveAim is left out because OnAnimatorMove turns the body toward the look point in that state;
  // both turns together would add up.
  if (animState != AnimState::Move && animState != AnimState::Crouch && animState != AnimState::Fly) return;
  const auto& s = advancedSettings;
  // With the default speeds, forward 0.5 gives 270. A turn amount of 1.57 over 0.02 s then rotates
  // the body by about 8.5 degrees. Moving backwards counts as standing because of the clamp.
  float speed = s.stationaryTurnSpeed + (s.movingTurnSpeed - s.stationaryTurnSpeed) * Mathf::Clamp01(forwardAmount);
  float angle = Dt() * turnAmount * speed;
  if (angle != 0) transform()->Rotate(Vector3::up(), angle, engine::Space::World);
}

// Also decides in Move whether the grounded handler may run, so a jump is possible only where this
// holds.
bool AnimationController::ShouldStickToTheGround() const {
  return animState != AnimState::Jump && animState != AnimState::WallClimb && animState != AnimState::Fly &&
         animState != AnimState::FlyAim && !ropeStage.ropeIsActive && !Swimming();
}

void AnimationController::AnimOnGroundCheck() {
  // An obstacle move keeps its ground flag and gravity until the state ends.
  if (animState == AnimState::Obstacle) return;
  bool superFlying = superFlight.IsSuperFlying;
  bool ropeActive = ropeStage.ropeIsActive;
  bool swimming = Swimming();
  // Water replaces gravity, and a glide ends on entering it. An active rope keeps its own handling
  // of gravity.
  if (swimming && !ropeActive) {
    SetGravity(false);
    animState = AnimState::Move;
    glide.SetGliding(false);
  }
  bool wasOnGround = AnimOnGround;
  bool sense = true;
  // Just after a jump the vertical speed is still near jumpPower and the ground is still within
  // reach of the sensor. Sensing then would count as a landing and end the jump at once, so it
  // waits until the rise has slowed.
  if (velocity.y < jumpPower * half) {
    AnimOnGround = false;
    // The rope's fly stage pulls the body without gravity, as the air handling below keeps it.
    if (!superFlying && !swimming && !ropeActive) SetGravity(true);
  } else if (!superFlying) {
    sense = false;  // rising fast: the flag stays as it is
  } else {
    AnimOnGround = false;
  }
  if (sense) {
    ::SurfaceSensor* sensor = SurfaceSensor.get();
    AnimOnGround = sensor && sensor->AboveGround();
    float groundHeight = sensor ? sensor->CurrGroundSurfaceHeight() : 0;
    if (AnimOnGround && ShouldStickToTheGround() && !superFlying) {
      engine::Transform* t = transform();
      Vector3 pos = t->position();
      // The body is drawn to the ground height only when it is not rising and nothing stands
      // within 0.7 ahead; otherwise the pull would work against a step or a slope in front.
      if (velocity.y <= 0 &&
          !engine::Physics::Raycast(pos, t->forward(), 0.7f, advancedSettings.GroundLayerMask)) {
        float sticky = advancedSettings.groundStickyEffect;
        // The pull grows with forward speed so that a running body follows a slope. With
        // stickiness 1 and a frame of 0.02 s, speed 3 allows 0.06 per step, and a standing body
        // 0.002. A gap above 0.2 raises the standing case to 0.02.
        float speed = Mathf::Max(t->InverseTransformDirection(velocity).z, 0.1f);
        if (Mathf::Abs(pos.y - groundHeight) > 0.2f) speed = Mathf::Max(speed, sticky);
        Vector3 to = Vector3::MoveTowards(pos, Vector3(pos.x, groundHeight, pos.z), speed * Dt() * sticky);
        // Only the heading is kept; any tilt left from flight or the rope is removed.
        Quaternion yaw = Quaternion::Euler(0, t->eulerAngles().y, 0);
        t->SetPositionAndRotation(to, yaw);
      }
      glide.SetGliding(false);
      // On the ground the height comes from the pull above, so gravity is off.
      SetGravity(false);
    }
    if (AnimOnGround && animState == AnimState::Jump) animState = defAnimState;
  }
  // CanJump measures its delay from this time, the last step in the air.
  if (!AnimOnGround) lastAirTime = engine::Time::time();
  if (AnimOnGround && !wasOnGround && !superFlying) {
    // The earlier sample is reported, because contact may already have stopped the body when the
    // ground is sensed. It is in the body's own space, not the world's.
    Vector3 sampled = prevFallVelocity;
    // Horizontal speed is cut only if someone listens to the impact; otherwise the character keeps
    // running through the landing.
    bool handled = !OnFallImpactCallback.empty();
    OnFallImpactCallback.Invoke(sampled);
    if (handled) velocity.x = velocity.z = 0;
  }
  // Sampled once at least five physics steps have passed, so the value can be a few steps old at
  // landing.
  if (FUCounts >= 5) {
    prevFallVelocity = transform()->InverseTransformDirection(velocity);
    FUCounts = 0;
  }
}

// High friction holds a standing body on a slope. Moving, airborne and flying bodies get zero
// friction so that they do not catch on walls.
void AnimationController::SetFriction() {
  if (AnimOnGround && !superFlight.IsSuperFlying && input.camMove.magnitude() < Mathf::Epsilon) {
    SetMaterial(advancedSettings.highFrictionMaterial);
    return;
  }
  SetMaterial(advancedSettings.zeroFrictionMaterial);
  if (rbody) {
    // Only adds the two tilt locks and keeps other constraints as they are.
    int frozen = engine::RigidbodyConstraints_FreezeRotationX | engine::RigidbodyConstraints_FreezeRotationZ;
    if ((rbody->constraints() & frozen) != frozen) rbody->set_constraints(rbody->constraints() | frozen);
  }
}

void AnimationController::HandleGroundedVelocities() {
  velocity.y = 0;
  // Without input the body stops at once instead of sliding on.
  if (input.camMove.magnitude() < Mathf::Epsilon) velocity.x = velocity.z = 0;
  if (input.jump && CanJump()) {
    // Listeners run before the state changes, so they still see the character on the ground.
    JumpEvent.Invoke();
    AnimOnGround = false;
    animState = AnimState::Jump;
    // The horizontal speed comes from the input alone, not from the speed before the jump: input
    // 0.5 with airSpeed 6 gives 3.
    velocity = Vector3(input.camMove.x * airSpeed, jumpPower, input.camMove.z * airSpeed);
  }
  if (CharacterModel) CharacterModel->transform()->set_localRotation(Quaternion::identity());
}

bool AnimationController::CanJump() {
  // The animator has to be back in its grounded state, so a jump cannot start during a landing or
  // attack clip on the base layer.
  if (!MainAnimator || !MainAnimator->GetCurrentAnimatorStateInfo(BaseLayer).IsName("Grounded")) return false;
  if (!(engine::Time::time() > lastAirTime + advancedSettings.jumpRepeatDelayTime)) return false;
  if (coll) {
    Vector3 up = transform()->up();
    // The ray starts 0.2 below the top of the bounds and is 0.7 long, so about 0.5 above the head
    // has to be clear.
    Vector3 origin = coll->bounds().max() - up * 0.2f;
    if (engine::Physics::Raycast(origin, up, 0.7f, advancedSettings.GroundLayerMask)) return false;
    if (DebugLog) engine::Log::Info(name() + ": headroom ray from the capsule's top corner is clear", this);
  }
  // Crouching, aiming, flying, dead and obstacle states refuse a jump.
  switch (animState) {
    case AnimState::Move:
    case AnimState::Jump:
    case AnimState::WallClimb:
    case AnimState::GetInOutVehicle: return true;
    default: return false;
  }
}

void AnimationController::HandleAirborneVelocities() {
  if (!ropeStage.ropeIsActive && animState != AnimState::WallClimb) SetGravity(true);
  // The two modes exclude each other: with the multipliers on, gravity depends on the state and
  // the input does not steer in the air.
  if (useGravityMults) {
    gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
  } else {
    // Closes a share of the gap to the wanted speed: airControl 2 at 0.02 s gives 4 percent per
    // step. The clamp stops overshoot on long frames.
    float t = Mathf::Clamp01(Dt() * airControl);
    velocity.x = Mathf::Lerp(velocity.x, input.camMove.x * airSpeed, t);
    velocity.z = Mathf::Lerp(velocity.z, input.camMove.z * airSpeed, t);
  }
  if (rbody && rbody->useGravity()) {
    Vector3 g = engine::Physics::gravity();
    // The engine already applies gravity once, so only the difference is added. A multiplier of 2
    // adds 9.81 to the usual 9.81, and 1 adds nothing. The factor of mass makes the force act as
    // an acceleration.
    Vector3 extra = g * gravityMultiplier - g;
    if (extra.sqrMagnitude() > 0) rbody->AddForce(extra * rbody->mass());
  }
  if (isPlayer) {
    velocity = velocity + transform()->forward() * 0.1f;
    // The body's own speed is used, since the working copy may already have been changed in this
    // step.
    float vy = rbody ? rbody->velocity().y : velocity.y;
    // A fast fall ends the jump state, which also selects fallGravityMultiplier at the next step.
    if (vy < -jumpToFallSpeed && animState == AnimState::Jump) animState = AnimState::Move;
    glide.FollowFall(vy);
    velocity.y = Mathf::Max(velocity.y, -MaxFallSpeed);
  }
}

// ---- animator ----

void AnimationController::UpdateAnimator() {
  engine::Animator* a = MainAnimator.get();
  if (!a || !a->isInitialized()) return;
  float dt = Dt();
  bool swimming = Swimming();
  bool aim = input.AttackState.Aim;
  bool superFlying = superFlight.IsSuperFlying;
  RopeShootState ropeState = ropeStage.ropeState;
  a->SetBool(hash_.Flying, ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying);
  // Clip movement drives the body on the ground, in flight and in water; in a free fall physics
  // does.
  a->set_applyRootMotion(AnimOnGround || superFlying || swimming);
  a->SetBool(hash_.NearWall, climbing.hasWall());
  a->SetBool(hash_.Gliding, glide.IsGliding());
  a->SetBool(hash_.Strafe, aim);
  a->SetFloat(hash_.StrafeDir, strafeAmount);
  a->SetFloat(hash_.Forward, forwardAmount, 0.1f, dt);
  a->SetBool(hash_.IsOnWater, swimming);
  a->SetBool(hash_.Sprint, input.sprint);
  a->SetBool(hash_.IsFlying, superFlying);
  if (isPlayer && player && player->IsTransformer) {
    if (player->IsDrowning) {
      a->SetFloat(hash_.GroundedSpeedMultiplier, advancedSettings.UnderWaterSpeedMult);
      a->SetBool(hash_.IsOnWater, false);
    } else {
      a->SetFloat(hash_.GroundedSpeedMultiplier, advancedSettings.DefaultSpeedMult);
    }
  }
  // Any sideways input counts as moving, but forward input has to exceed 0.1 either way.
  a->SetBool(hash_.IsMoving, strafeAmount != 0 || forwardAmount < -0.1f || forwardAmount > 0.1f);
  // Turn and Crouch keep their last values while aiming.
  if (!aim) {
    a->SetFloat(hash_.Turn, turnAmount * superFlight.turnAnimMult, 0.1f, dt);
    a->SetBool(hash_.Crouch, animState == AnimState::Crouch);
  }
  // Each trigger clears the other, so a stale one cannot fire later. If both inputs are set, the
  // die block runs second and wins.
  if (input.reset) {
    a->SetTrigger(hash_.Reset);
    a->ResetTrigger(hash_.Die);
  }
  if (input.die) {
    a->SetTrigger(hash_.Die);
    a->ResetTrigger(hash_.Reset);
  }
  a->SetBool(hash_.OnGround, AnimOnGround);
  // On the ground the parameter keeps the last airborne speed, so a landing can still depend on
  // it.
  if (!AnimOnGround && !swimming) a->SetFloat(hash_.Jump, velocity.y);
  climbing.ApplyPendingTrigger(*a);
  if (AnimOnGround) {
    // Repeat drops the whole loops: time 3.4 with an offset of 0.2 gives 3.6 and so 0.6. The
    // position in the cycle selects the sign, which tells the animator the leading leg, and the
    // forward amount gives the strength.
    float cycle = Mathf::Repeat(a->GetCurrentAnimatorStateInfo(BaseLayer).normalizedTime +
                                    advancedSettings.runCycleLegOffset,
                                1.0f);
    float leg = (Mathf::Clamp01(cycle) < half ? 1.0f : -1.0f) * forwardAmount;
    a->SetFloat(hash_.JumpLeg, leg);
  }
  // Without movement input, or with a multiplier below 1, the animator keeps its current speed.
  if (animSpeedMultiplier >= 1 && input.camMove.magnitude() > 0)
    a->set_speed(AnimOnGround && !superFlying ? animSpeedMultiplier : 1.0f);
  // Has to come before UpdateMelee, which may set it again. This way a smash lasts only for steps
  // in which it is asked for.
  a->SetBool(hash_.DoSmash, false);
  UpdateMelee();
  const AttackState& st = input.AttackState;
  a->SetBool(hash_.RangedWeaponShoot, st.RangedAttackState == RangedAttackState::Shoot);
  a->SetInteger(hash_.RangedWeaponType, static_cast<int>(st.RangedWeaponType));
  a->SetBool(hash_.RangedWeaponRecharge, st.RangedAttackState == RangedAttackState::Recharge);
}

void AnimationController::UpdateMelee() {
  engine::Animator* a = MainAnimator.get();
  // Restored at each step, so only a smash in this same step switches the look off.
  useIKLook = true;
  const AttackState& st = input.AttackState;
  MeleeAttackState melee = st.MeleeAttackState;
  if (melee == MeleeAttackState::None) {
    // The flag makes sure that DoMelee is cleared once after an attack, not at each idle step.
    if (meleePerformed) {
      a->SetBool(hash_.DoMelee, false);
      meleePerformed = false;
    }
    // The crosshair comes back here once the targeting exists.
    return;
  }
  // A character with a smash prefab punches only when a target stands in front, and smashes
  // otherwise. One without a prefab does not cast the ray at all.
  if (!smashPrefab || HasRobotInFront()) {
    meleePerformed = true;
    a->SetBool(hash_.DoMelee, true);
    a->SetFloat(hash_.MeleeWeaponAttackSpeed, meleeWeaponAttackSpeedMultipler);
    a->SetInteger(hash_.Melee, static_cast<int>(melee));
    a->SetInteger(hash_.MeleeWeaponType, static_cast<int>(st.MeleeWeaponType));
  } else {
    useIKLook = false;
    a->SetBool(hash_.DoMelee, false);
    a->SetBool(hash_.DoSmash, true);
  }
}

bool AnimationController::HasRobotInFront() {
  engine::Transform* t = transform();
  engine::RaycastHit hit;
  // The aim-point offset and the targeting mask come with the body and the targeting; until
  // then the ray starts at the body's position and sees every layer.
  Vector3 origin = t->position();
  // Only the first hit counts, so a wall in front of a target hides it.
  if (!engine::Physics::Raycast(origin, t->forward(), hit, 4.0f)) return false;
  if (!hit.collider) return false;
  return hit.collider->CompareTag("Player") || hit.collider->CompareTag("Robot");
}

void AnimationController::OnAnimatorMove() {
  engine::Animator* a = MainAnimator.get();
  if (!a || getInOut.isGetinOutState) return;
  engine::Transform* t = transform();
  float dt = Dt();
  Vector3 local = t->InverseTransformPoint(lookPos);
  if (animState == AnimState::MoveAim) {
    float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;
    // Turns by a share of the angle: at 0.02 s it is a fifth, so 30 degrees give 6. Without the
    // flag the whole angle is taken at once.
    if (input.smoothAimRotation) angle *= dt * 10;
    if (angle != 0) t->Rotate(Vector3::up(), angle, engine::Space::World);
  }
  climbing.FollowAnimator(*a, dt);
  if (superFlight.IsSuperFlying) {
    superFlight.SuperFlyMovement(local);
  } else {
    // The clip's turn on top of the pose the body has now.
    t->set_rotation(t->rotation() * a->deltaRotation());
    // The clip's movement becomes a velocity that the next Move reads back: 0.05 in 0.02 s is 2.5
    // per second. A frame of no length is skipped, as it would divide by zero. The vertical part
    // is dropped because the ground pull sets the height.
    if ((AnimOnGround || Swimming()) && dt > 0 && rbody) {
      Vector3 d = a->deltaPosition();
      rbody->set_velocity(Vector3(d.x * moveSpeedMultiplier / dt, 0, d.z * moveSpeedMultiplier / dt));
    }
  }
  // Recharging suspends the strafing controls in ConvertMoveInput although the state stays an
  // aiming one.
  isAiming = (animState == AnimState::MoveAim || animState == AnimState::FlyAim) &&
             input.AttackState.RangedAttackState != RangedAttackState::Recharge;
}

void AnimationController::OnAnimatorIK(int) {
  engine::Animator* a = MainAnimator.get();
  if (!a || !useIKLook) return;
  const AttackState& st = input.AttackState;
  const LookAtWeights* w = &advancedSettings.IdlelookAtWeights;
  Vector3 offset;  // the current weapon's aim offset once weapons carry one
  // Being able to attack is enough for the aiming weights, even without the aim input.
  if (st.Aim || st.CanAttack)
    w = superFlight.IsSuperFlying ? &advancedSettings.FlyAimlookAtWeights : &advancedSettings.AimlookAtWeights;
  if (lookTarget) lookPos = lookTarget->position();
  engine::Transform* t = transform();
  float d = Vector3::Distance(t->position(), lookPos);
  a->SetLookAtWeight(w->weight, w->bodyWeight, w->headWeight, w->eyesWeight, w->clampWeight);
  // The offset is scaled by distance so that it stays the same angle near and far.
  a->SetLookAtPosition(lookPos + t->right() * (offset.x * d) + t->up() * (offset.y * d));
}

// Collisions reach the stages only through these three methods. The rope is told before flight, so
// flight sees the rope's reaction to the same contact.
void AnimationController::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject) return;
  ropeStage.OnContact(c);
  superFlight.OnContactEnter(c);
}

void AnimationController::OnCollisionStay(const engine::Collision& c) {
  climbing.FaceWall(c);
  superFlight.OnContactStay(c);
}

void AnimationController::OnCollisionExit(const engine::Collision& c) {
  if (!c.gameObject) return;
  superFlight.OnContactExit(c);
}

// The body takes the impulse at once; the working velocity written back at the end of the step
// carries it too.
void AnimationController::AddImpulse(Vector3 impulse) {
  if (!rbody) return;
  rbody->AddForce(impulse, engine::ForceMode::Impulse);
  // An impulse of 100 on a mass of 80 adds 1.25 to the speed, the same as the body itself
  // receives. Without this line the write at the end of Move would cancel the push.
  velocity = velocity + impulse / rbody->mass();
}

// ---- other operations ----

void AnimationController::Reset() {
  if (MainAnimator) MainAnimator->StopPlayback();
  input.AttackState.Aim = false;
  input.crouch = input.jump = input.die = input.shootRope = false;
  AnimOnGround = true;
  // May still be Fly here; the flight flag is cleared below, and Move then brings both the default
  // and the current state back to Move.
  animState = defAnimState;
  climbing.set_hasWall(false);
  strafeAmount = forwardAmount = turnAmount = 0;
  velocity = prevFallVelocity = Vector3::zero();
  if (SurfaceSensor) SurfaceSensor->AboveGround(true);
  superFlight.IsSuperFlying = false;
  // Move assigns to input and then changes it, so it gets a separate copy. The movement part of
  // the last input is kept and used once more.
  Input again = input;
  Move(again);
}

// The rope and a wall need the hands, so they refuse first, even if the body is also on the ground
// or in flight.
bool AnimationController::CanShootInCurrentState() const {
  if (ropeStage.ropeIsActive || animState == AnimState::WallClimb) return false;
  return superFlight.IsSuperFlying || Swimming() || AnimOnGround;
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
  return !superFlight.IsSuperFlying && !ropeStage.useRope && AnimOnGround && getInOut.isGetinOutState;
}

// The rope and a glide skip the check. In super flight the setting decides: invulnerability to
// collisions means no check.
bool AnimationController::NeedCollisionCheckInCurrentState() const {
  if (ropeStage.ropeIsActive || glide.IsGliding()) return false;
  if (superFlight.IsSuperFlying) return !superFlight.RDCollInvulOnFly;
  return true;
}

void AnimationController::ResetDrag() {
  if (rbody) rbody->set_drag(defaultDrag);
}

void AnimationController::SetCapsuleToVertical() {
  // Direction 1 is the Y axis. The test keeps the centre that ScaleCapsule has set when the
  // capsule is already upright.
  if (capsule && capsule->direction() != 1) {
    capsule->set_direction(1);
    capsule->set_center({0, 1, 0});
  }
}

void AnimationController::SetCapsuleToHorizontal() {
  if (!capsule) return;
  // Direction 2 is the Z axis, along the body's forward. The lower centre suits a lying capsule.
  capsule->set_direction(2);
  capsule->set_center({0, 0.55f, 0});
}

void AnimationController::Smash() {
  if (!smashPrefab) return;
  engine::Transform* t = transform();
  // The offset is along the body's own axes, so the blast turns with the character.
  Vector3 at = t->position() + t->right() * SmashOffset.x + t->up() * SmashOffset.y + t->forward() * SmashOffset.z;
  // The blast's own start (initiator, ignored objects) is wired when explosions exist.
  PoolManager::Instance().GetFromPool(smashPrefab.get(), at, t->rotation());
}

void AnimationController::SetAnimation(int hash, bool value) {
  if (MainAnimator) MainAnimator->SetBool(hash, value);
}

void AnimationController::Bind() {
  using engine::RegisterType;
  // The nested setting types are registered before the controller, whose advancedSettings field is
  // made of them.
  RegisterType<LookAtWeights>("AnimationController+LookAtWeights")
      .Field("weight", &LookAtWeights::weight)
      .Field("bodyWeight", &LookAtWeights::bodyWeight)
      .Field("headWeight", &LookAtWeights::headWeight)
      .Field("eyesWeight", &LookAtWeights::eyesWeight)
      .Field("clampWeight", &LookAtWeights::clampWeight);
  RegisterType<AdvancedSettings>("AnimationController+AdvancedSettings")
      .Field("stationaryTurnSpeed", &AdvancedSettings::stationaryTurnSpeed)
      .Field("movingTurnSpeed", &AdvancedSettings::movingTurnSpeed)
      .Field("headLookResponseSpeed", &AdvancedSettings::headLookResponseSpeed)
      .Field("crouchHeightFactor", &AdvancedSettings::crouchHeightFactor)
      .Field("FlyHeightFactor", &AdvancedSettings::FlyHeightFactor)
      .Field("crouchChangeSpeed", &AdvancedSettings::crouchChangeSpeed)
      .Field("autoTurnThresholdAngle", &AdvancedSettings::autoTurnThresholdAngle)
      .Field("autoTurnSpeed", &AdvancedSettings::autoTurnSpeed)
      .Field("zeroFrictionMaterial", &AdvancedSettings::zeroFrictionMaterial)
      .Field("highFrictionMaterial", &AdvancedSettings::highFrictionMaterial)
      .Field("jumpRepeatDelayTime", &AdvancedSettings::jumpRepeatDelayTime)
      .Field("runCycleLegOffset", &AdvancedSettings::runCycleLegOffset)
      .Field("GroundLayerMask", &AdvancedSettings::GroundLayerMask)
      .Field("groundStickyEffect", &AdvancedSettings::groundStickyEffect)
      .Field("climbVelocityLow", &AdvancedSettings::climbVelocityLow)
      .Field("climbVelocityMedium", &AdvancedSettings::climbVelocityMedium)
      .Field("climbVelocityHigh", &AdvancedSettings::climbVelocityHigh)
      .Field("wallClimbDistanceLow", &AdvancedSettings::wallClimbDistanceLow)
      .Field("wallClimbDistanceMedium", &AdvancedSettings::wallClimbDistanceMedium)
      .Field("wallClimbDistanceHigh", &AdvancedSettings::wallClimbDistanceHigh)
      .Field("IdlelookAtWeights", &AdvancedSettings::IdlelookAtWeights)
      .Field("AimlookAtWeights", &AdvancedSettings::AimlookAtWeights)
      .Field("FlyAimlookAtWeights", &AdvancedSettings::FlyAimlookAtWeights)
      .Field("DefaultSpeedMult", &AdvancedSettings::DefaultSpeedMult)
      .Field("UnderWaterSpeedMult", &AdvancedSettings::UnderWaterSpeedMult);
  using character::ClimbingStage;
  using character::GlideStage;
  using character::RopeStage;
  using character::SuperFlightStage;
  // One builder is kept for the whole function, since plain fields and stage settings are added to
  // it in turns.
  auto t = RegisterType<AnimationController>("AnimationController");
  // The stages' settings keep their names on the controller.
  auto glide = [&t](const char* name, auto member) { StageSetting(t, name, &AnimationController::glide, member); };
  // Each helper fixes the stage, so a line below names only the setting and its member.
  auto flight = [&t](const char* name, auto member) {
    StageSetting(t, name, &AnimationController::superFlight, member);
  };
  auto climb = [&t](const char* name, auto member) { StageSetting(t, name, &AnimationController::climbing, member); };
  auto rope = [&t](const char* name, auto member) { StageSetting(t, name, &AnimationController::ropeStage, member); };
  // The names are those that stored settings use. Changing one here would leave stored values
  // without a target, even if the member keeps its name.
  t.Field("jumpPower", &AnimationController::jumpPower)
      .Field("airSpeed", &AnimationController::airSpeed)
      .Field("airControl", &AnimationController::airControl)
      .Field("gravityMultiplier", &AnimationController::gravityMultiplier)
      .Field("useGravityMults", &AnimationController::useGravityMults)
      .Field("jumpGravityMultiplier", &AnimationController::jumpGravityMultiplier)
      .Field("fallGravityMultiplier", &AnimationController::fallGravityMultiplier)
      .Field("MaxFallSpeed", &AnimationController::MaxFallSpeed)
      .Field("jumpToFallSpeed", &AnimationController::jumpToFallSpeed);
  glide("fallToGlideSpeed", &GlideStage::fallToGlideSpeed);
  glide("MinHeightForGlide", &GlideStage::MinHeightForGlide);
  glide("superheroAirSpeed", &GlideStage::superheroAirSpeed);
  glide("superheroFastAirSpeed", &GlideStage::superheroFastAirSpeed);
  flight("MaxHigh", &SuperFlightStage::MaxHigh);
  flight("OverHighDamagePerTic", &SuperFlightStage::OverHighDamagePerTic);
  glide("maxGlideAngle", &GlideStage::maxGlideAngle);
  t.Field("moveToSprintMultiplier", &AnimationController::moveToSprintMultiplier)
      .Field("moveSpeedMultiplier", &AnimationController::moveSpeedMultiplier)
      .Field("animSpeedMultiplier", &AnimationController::animSpeedMultiplier)
      .Field("fistsAttackSpeedMultipler", &AnimationController::fistsAttackSpeedMultipler)
      .Field("meleeWeaponAttackSpeedMultipler", &AnimationController::meleeWeaponAttackSpeedMultipler);
  flight("SuperFlyDefaultSpeed", &SuperFlightStage::SuperFlyDefaultSpeed);
  flight("SuperFlyDefaultSprintSpeed", &SuperFlightStage::SuperFlyDefaultSprintSpeed);
  t.Field("advancedSettings", &AnimationController::advancedSettings);
  climb("ObstaclesLayerMask", &ClimbingStage::ObstaclesLayerMask);
  // SmashPrefab is registered with a capital although the member is smashPrefab, so the two must
  // not be matched by spelling.
  t.Field("SurfaceSensor", &AnimationController::SurfaceSensor)
      .Field("CharacterModel", &AnimationController::CharacterModel)
      .Field("SmashPrefab", &AnimationController::smashPrefab)
      .Field("SmashOffset", &AnimationController::SmashOffset)
      .Field("useIKLook", &AnimationController::useIKLook)
      .Field("DebugLog", &AnimationController::DebugLog);
  climb("EnableClimbWalls", &ClimbingStage::EnableClimbWalls);
  climb("EnableClimbOverObstacles", &ClimbingStage::EnableClimbOverObstacles);
  rope("useRope", &RopeStage::useRope);
  flight("UseSuperFly", &SuperFlightStage::UseSuperFly);
  rope("UseRopeWhileFlying", &RopeStage::UseRopeWhileFlying);
  flight("KeepFlyingAfterRagdoll", &SuperFlightStage::KeepFlyingAfterRagdoll);
  flight("RDExpInvulOnFly", &SuperFlightStage::RDExpInvulOnFly);
  flight("RDCollInvulOnFly", &SuperFlightStage::RDCollInvulOnFly);
  climb("climbingSensors", &ClimbingStage::climbingSensors);
  climb("ClimbingSpeed", &ClimbingStage::ClimbingSpeed);
  climb("JumpOffTheWallForce", &ClimbingStage::JumpOffTheWallForce);
  climb("climbDotParameter", &ClimbingStage::climbDotParameter);
  climb("ClimbingForwardSpeed", &ClimbingStage::ClimbingForwardSpeed);
  rope("ShootRopeButtons", &RopeStage::ShootRopeButtons);
  rope("SprintButton", &RopeStage::SprintButton);
  rope("WallsLayerMask", &RopeStage::WallsLayerMask);
  rope("DoNotShootThroughThisLayerMask", &RopeStage::DoNotShootThroughThisLayerMask);
  rope("DragLayerMask", &RopeStage::DragLayerMask);
  rope("maxRopeXZDistance", &RopeStage::maxRopeXZDistance);
  rope("ropeStartForce", &RopeStage::ropeStartForce);
  rope("ropeForce", &RopeStage::ropeForce);
  rope("dragDelay", &RopeStage::dragDelay);
  rope("rope", &RopeStage::rope);
  rope("ropeExpandTime", &RopeStage::ropeExpandTime);
  rope("ropeStraighteningTime", &RopeStage::ropeStraighteningTime);
  rope("cooldownTime", &RopeStage::cooldownTime);
  rope("StaminaCost", &RopeStage::StaminaCost);
  rope("flyStartDelay", &RopeStage::flyStartDelay);
  rope("dragVerticalSpeedComponent", &RopeStage::dragVerticalSpeedComponent);
  rope("targetOffset", &RopeStage::targetOffset);
  flight("FlyInputs", &SuperFlightStage::FlyInputs);
  flight("FlyInputsCD", &SuperFlightStage::FlyInputsCD);
  flight("MaxAngleNearTheGround", &SuperFlightStage::MaxAngleNearTheGround);
  flight("FlyRotationLerpMult", &SuperFlightStage::FlyRotationLerpMult);
  // The step state a script or an inspector reads; writing it changes nothing.
  t.Property("animState", [](const AnimationController* c) { return c->animState; }, [](AnimationController*, AnimState) {})
      .Property("IsSuperFlying", [](const AnimationController* c) { return c->superFlight.IsSuperFlying; }, [](AnimationController*, bool) {})
      .Property("IsGliding", [](const AnimationController* c) { return c->glide.IsGliding(); }, [](AnimationController*, bool) {})
      .Property("IsRopeFlying", [](const AnimationController* c) { return c->ropeStage.ropeIsActive; }, [](AnimationController*, bool) {})
      .Property("AnimOnGround", [](const AnimationController* c) { return c->AnimOnGround; }, [](AnimationController*, bool) {})
      .Property("tweakStart", [](const AnimationController* c) { return c->getInOut.tweakStart; }, [](AnimationController*, bool) {})
      .Method("ClimbStart", &AnimationController::ClimbStart)
      .Method("ClimbEnd", &AnimationController::ClimbEnd)
      .Method("Smash", &AnimationController::Smash)
      .Method("StartTweak", &AnimationController::StartTweak)
      .Method("ExitAnimStart", &AnimationController::ExitAnimStart)
      .Method("ExitAnimEnd", &AnimationController::ExitAnimEnd);
}
