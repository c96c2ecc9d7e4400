#include "character/animation_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "contracts/attack_state.h"
#include "character/player.h"
#include "character/surface_sensor.h"
#include "character/rope.h"
#include "camera/camera_manager.h"
#include "camera/multi_camera/multi_camera.h"
#include "combat/weapon_controller.h"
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
      fallToGlideSpeed(o.fallToGlideSpeed),
      MinHeightForGlide(o.MinHeightForGlide),
      superheroAirSpeed(o.superheroAirSpeed),
      superheroFastAirSpeed(o.superheroFastAirSpeed),
      maxGlideAngle(o.maxGlideAngle),
      moveToSprintMultiplier(o.moveToSprintMultiplier),
      moveSpeedMultiplier(o.moveSpeedMultiplier),
      animSpeedMultiplier(o.animSpeedMultiplier),
      fistsAttackSpeedMultipler(o.fistsAttackSpeedMultipler),
      meleeWeaponAttackSpeedMultipler(o.meleeWeaponAttackSpeedMultipler),
      SuperFlyDefaultSpeed(o.SuperFlyDefaultSpeed),
      SuperFlyDefaultSprintSpeed(o.SuperFlyDefaultSprintSpeed),
      SuperFlySpeed(o.SuperFlySpeed),
      SuperFlyStrafeSpeed(o.SuperFlyStrafeSpeed),
      SuperFlyBackwardsSpeed(o.SuperFlyBackwardsSpeed),
      SuperFlySprintSpeed(o.SuperFlySprintSpeed),
      MaxHigh(o.MaxHigh),
      OverHighDamagePerTic(o.OverHighDamagePerTic),
      advancedSettings(o.advancedSettings),
      ObstaclesLayerMask(o.ObstaclesLayerMask),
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
      EnableClimbWalls(o.EnableClimbWalls),
      EnableClimbOverObstacles(o.EnableClimbOverObstacles),
      useRope(o.useRope),
      UseSuperFly(o.UseSuperFly),
      UseRopeWhileFlying(o.UseRopeWhileFlying),
      KeepFlyingAfterRagdoll(o.KeepFlyingAfterRagdoll),
      RDExpInvulOnFly(o.RDExpInvulOnFly),
      RDCollInvulOnFly(o.RDCollInvulOnFly),
      ClimbingSpeed(o.ClimbingSpeed),
      JumpOffTheWallForce(o.JumpOffTheWallForce),
      climbDotParameter(o.climbDotParameter),
      climbingSensors(o.climbingSensors),
      ClimbingForwardSpeed(o.ClimbingForwardSpeed),
      ShootRopeButtons(o.ShootRopeButtons),
      SprintButton(o.SprintButton),
      WallsLayerMask(o.WallsLayerMask),
      DoNotShootThroughThisLayerMask(o.DoNotShootThroughThisLayerMask),
      DragLayerMask(o.DragLayerMask),
      maxRopeXZDistance(o.maxRopeXZDistance),
      ropeStartForce(o.ropeStartForce),
      ropeForce(o.ropeForce),
      dragDelay(o.dragDelay),
      rope(o.rope),
      ropeExpandTime(o.ropeExpandTime),
      ropeStraighteningTime(o.ropeStraighteningTime),
      cooldownTime(o.cooldownTime),
      StaminaCost(o.StaminaCost),
      flyStartDelay(o.flyStartDelay),
      dragVerticalSpeedComponent(o.dragVerticalSpeedComponent),
      targetOffset(o.targetOffset),
      FlyInputs(o.FlyInputs),
      FlyInputsCD(o.FlyInputsCD),
      MaxAngleNearTheGround(o.MaxAngleNearTheGround),
      FlyRotationLerpMult(o.FlyRotationLerpMult) {}

// ---- set-up ----

void AnimationController::Initialization() {
  ComponentInitialize();
  SetUpAnimator();
  if (auto* cm = Game::Character::CameraManager::Instance())
    if (cm->ViewCamera) cameraTransform = cm->ViewCamera->transform();
  SimpleObjectsLH = engine::LayerMask::NameToLayer("SimpleStaticObject");
  ComplexObjectsLH = engine::LayerMask::NameToLayer("ComplexStaticObject");
  SmallDynamicLH = engine::LayerMask::NameToLayer("SmallDynamic");
}

void AnimationController::ComponentInitialize() {
  rbody = GetComponent<engine::Rigidbody>();
  if (rbody) defaultDrag = rbody->drag();
  coll = GetComponent<engine::Collider>();
  player = GetComponentInParent<::Player>();
  weaponController = GetComponent<::WeaponController>();
  if (!climbingSensors) climbingSensors = GetComponentInChildren<ClimbingSensors>();
  isPlayer = static_cast<bool>(player);
  if (!SurfaceSensor) SurfaceSensor = GetComponentInChildren<::SurfaceSensor>();
  if (!MainAnimator) MainAnimator = GetComponentInChildren<engine::Animator>();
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

void AnimationController::UpdatePlayerStats() {
  if (!isPlayer || !player || !PlayerStat) return;
  meleeWeaponAttackSpeedMultipler = PlayerStat(StatsList::MeleeWeaponAttackSpeed);
  float mult = PlayerStat(StatsList::SuperFlySpeedMult);
  SuperFlySpeed = SuperFlyDefaultSpeed * mult;
  SuperFlyStrafeSpeed = SuperFlyBackwardsSpeed = SuperFlySpeed * half;
  SuperFlySprintSpeed = SuperFlyDefaultSprintSpeed * mult;
}

void AnimationController::HashParameters() {
  auto h = [](const char* n) { return engine::Animator::StringToHash(n); };
  hash_ = {h("Flying"), h("NearWall"), h("Gliding"), h("Strafe"), h("StrafeDir"), h("Forward"), h("IsOnWater"),
           h("Sprint"), h("IsFlying"), h("GroundedSpeedMultiplier"), h("IsMoving"), h("Turn"), h("Crouch"),
           h("Reset"), h("Die"), h("OnGround"), h("Jump"), h("ClimbLow"), h("ClimbMedium"), h("ClimbHigh"),
           h("JumpLeg"), h("DoSmash"), h("DoMelee"), h("Melee"), h("MeleeWeaponType"), h("MeleeWeaponAttackSpeed"),
           h("RangedWeaponShoot"), h("RangedWeaponType"), h("RangedWeaponRecharge"), h("GetIn"), h("GetOut"),
           h("StartInCar"), h("JumpOut"), h("ForceGet"), h("DeadInCar"), h("CharacterLeftFromVehicle"),
           h("VehicleType"), h("ShootRopeFly"), h("ShootRopeDrag"), h("RopeFail"), h("UseSuperheroLandings")};
}

// ---- helpers ----

float AnimationController::Dt() const { return engine::Time::deltaTime(); }

bool AnimationController::Swimming() const { return isPlayer && player && player->IsSwiming; }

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

void AnimationController::FixedUpdate() {
  ++FUCounts;
  if (UseSuperFly) AutoResetButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
}

void AnimationController::Move(const Input& in) {
  if (!MainAnimator) return;
  if (!initialized_) HashParameters(), initialized_ = true;
  input = in;
  if (isPlayer) ManageSuperFlying();
  UpdateAnimState();
  if (!IsSuperFlying) CheckForObstacles();
  lookPos = input.lookPos;
  velocity = rbody ? rbody->velocity() : Vector3::zero();
  ConvertMoveInput();
  TurnTowardsCameraForward();
  ScaleCapsule();
  ApplyExtraTurnRotation();
  AnimOnGroundCheck();
  SetFriction();
  bool superFlyingPlayer = isPlayer && IsSuperFlying;
  if (!AnimOnGround && !Swimming()) {
    if (!superFlyingPlayer) HandleAirborneVelocities();
  } else if (ShouldStickToTheGround()) {
    if (!superFlyingPlayer) HandleGroundedVelocities();
  }
  if (isPlayer) {
    if (EnableClimbWalls && !IsSuperFlying) WallClimbCheck();
    if ((useRope || (IsSuperFlying && UseRopeWhileFlying)) && !(animState == AnimState::Fly && input.sprint))
      HandleRopeStage();
  }
  UpdateAnimator();
  if (rbody) rbody->set_velocity(velocity);
}

void AnimationController::UpdateAnimState() {
  if (defAnimState == AnimState::Fly && !IsSuperFlying) defAnimState = AnimState::Move;
  if (defAnimState == AnimState::Move && IsSuperFlying) defAnimState = AnimState::Fly;
  bool aim = input.AttackState.Aim;
  switch (animState) {
    case AnimState::Move:
    case AnimState::MoveAim:
    case AnimState::Crouch:
    case AnimState::Fly:
    case AnimState::FlyAim: {
      bool flying = animState == AnimState::Fly || animState == AnimState::FlyAim;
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
      if (input.reset) animState = defAnimState;
      break;
    case AnimState::Jump:
      if (IsSuperFlying) animState = AnimState::Fly;
      break;
    case AnimState::Obstacle:
    case AnimState::WallClimb:
    case AnimState::GetInOutVehicle:
      break;
  }
}

void AnimationController::ConvertMoveInput() {
  if (!input.sprint) {
    input.camMove = input.camMove * moveToSprintMultiplier;
    input.inputMove = input.inputMove * moveToSprintMultiplier;
  }
  Vector3 local = transform()->InverseTransformDirection(input.camMove);
  if (isAiming || (IsSuperFlying && !input.sprint)) {
    turnAmount = 0;
    forwardAmount = input.inputMove.y;
    strafeAmount = input.inputMove.x;
  } else {
    forwardAmount = local.z;
    turnAmount = Mathf::Atan2(local.x, local.z);
    strafeAmount = local.x;
  }
}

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
  if (animState == AnimState::Crouch && AnimOnGround)
    factor = advancedSettings.crouchHeightFactor;
  else if (animState == AnimState::Fly || animState == AnimState::FlyAim)
    factor = advancedSettings.FlyHeightFactor;
  float dt = Dt();
  float target = factor * originalHeight;
  if (Mathf::Abs(capsule->height() - target) > 0.01f)
    capsule->set_height(Mathf::MoveTowards(capsule->height(), target, 4 * dt));
  Vector3 centre(0, factor * originalHeight * half, 0);
  if ((capsule->center() - centre).magnitude() > 1e-5f)
    capsule->set_center(Vector3::MoveTowards(capsule->center(), centre, 2 * dt));
}

void AnimationController::ApplyExtraTurnRotation() {
  if (animState != AnimState::Move && animState != AnimState::Crouch && animState != AnimState::Fly) return;
  const auto& s = advancedSettings;
  float speed = s.stationaryTurnSpeed + (s.movingTurnSpeed - s.stationaryTurnSpeed) * Mathf::Clamp01(forwardAmount);
  float angle = Dt() * turnAmount * speed;
  if (angle != 0) transform()->Rotate(Vector3::up(), angle, engine::Space::World);
}

bool AnimationController::ShouldStickToTheGround() const {
  return animState != AnimState::Jump && animState != AnimState::WallClimb && animState != AnimState::Fly &&
         animState != AnimState::FlyAim && !ropeIsActive && !Swimming();
}

void AnimationController::AnimOnGroundCheck() {
  if (animState == AnimState::Obstacle) return;
  bool swimming = Swimming();
  if (swimming && !ropeIsActive) {
    SetGravity(false);
    animState = AnimState::Move;
    SetGliding(false);
  }
  bool wasOnGround = AnimOnGround;
  bool sense = true;
  if (velocity.y < jumpPower * half) {
    AnimOnGround = false;
    // The rope's fly stage pulls the body without gravity, as the air handling below keeps it.
    if (!IsSuperFlying && !swimming && !ropeIsActive) SetGravity(true);
  } else if (!IsSuperFlying) {
    sense = false;  // rising fast: the flag stays as it is
  } else {
    AnimOnGround = false;
  }
  if (sense) {
    ::SurfaceSensor* sensor = SurfaceSensor.get();
    AnimOnGround = sensor && sensor->AboveGround();
    float groundHeight = sensor ? sensor->CurrGroundSurfaceHeight() : 0;
    if (AnimOnGround && ShouldStickToTheGround() && !IsSuperFlying) {
      engine::Transform* t = transform();
      Vector3 pos = t->position();
      if (velocity.y <= 0 &&
          !engine::Physics::Raycast(pos, t->forward(), 0.7f, advancedSettings.GroundLayerMask)) {
        float sticky = advancedSettings.groundStickyEffect;
        float speed = Mathf::Max(t->InverseTransformDirection(velocity).z, 0.1f);
        if (Mathf::Abs(pos.y - groundHeight) > 0.2f) speed = Mathf::Max(speed, sticky);
        Vector3 to = Vector3::MoveTowards(pos, Vector3(pos.x, groundHeight, pos.z), speed * Dt() * sticky);
        Quaternion yaw = Quaternion::Euler(0, t->eulerAngles().y, 0);
        t->SetPositionAndRotation(to, yaw);
      }
      SetGliding(false);
      SetGravity(false);
    }
    if (AnimOnGround && animState == AnimState::Jump) animState = defAnimState;
  }
  if (!AnimOnGround) lastAirTime = engine::Time::time();
  if (AnimOnGround && !wasOnGround && !IsSuperFlying) {
    Vector3 sampled = prevFallVelocity;
    bool handled = !OnFallImpactCallback.empty();
    OnFallImpactCallback.Invoke(sampled);
    if (handled) velocity.x = velocity.z = 0;
  }
  if (FUCounts >= 5) {
    prevFallVelocity = transform()->InverseTransformDirection(velocity);
    FUCounts = 0;
  }
}

void AnimationController::SetFriction() {
  if (AnimOnGround && !IsSuperFlying && input.camMove.magnitude() < Mathf::Epsilon) {
    SetMaterial(advancedSettings.highFrictionMaterial);
    return;
  }
  SetMaterial(advancedSettings.zeroFrictionMaterial);
  if (rbody) {
    int frozen = engine::RigidbodyConstraints_FreezeRotationX | engine::RigidbodyConstraints_FreezeRotationZ;
    if ((rbody->constraints() & frozen) != frozen) rbody->set_constraints(rbody->constraints() | frozen);
  }
}

void AnimationController::HandleGroundedVelocities() {
  velocity.y = 0;
  if (input.camMove.magnitude() < Mathf::Epsilon) velocity.x = velocity.z = 0;
  if (input.jump && CanJump()) {
    JumpEvent.Invoke();
    AnimOnGround = false;
    animState = AnimState::Jump;
    velocity = Vector3(input.camMove.x * airSpeed, jumpPower, input.camMove.z * airSpeed);
  }
  if (CharacterModel) CharacterModel->transform()->set_localRotation(Quaternion::identity());
}

bool AnimationController::CanJump() {
  if (!MainAnimator || !MainAnimator->GetCurrentAnimatorStateInfo(BaseLayer).IsName("Grounded")) return false;
  if (!(engine::Time::time() > lastAirTime + advancedSettings.jumpRepeatDelayTime)) return false;
  if (coll) {
    Vector3 up = transform()->up();
    Vector3 origin = coll->bounds().max() - up * 0.2f;
    if (engine::Physics::Raycast(origin, up, 0.7f, advancedSettings.GroundLayerMask)) return false;
    if (DebugLog) engine::Log::Info(name() + ": headroom ray from the capsule's top corner is clear", this);
  }
  switch (animState) {
    case AnimState::Move:
    case AnimState::Jump:
    case AnimState::WallClimb:
    case AnimState::GetInOutVehicle: return true;
    default: return false;
  }
}

void AnimationController::HandleAirborneVelocities() {
  if (!ropeIsActive && animState != AnimState::WallClimb) SetGravity(true);
  if (useGravityMults) {
    gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
  } else {
    float t = Mathf::Clamp01(Dt() * airControl);
    velocity.x = Mathf::Lerp(velocity.x, input.camMove.x * airSpeed, t);
    velocity.z = Mathf::Lerp(velocity.z, input.camMove.z * airSpeed, t);
  }
  if (rbody && rbody->useGravity()) {
    Vector3 g = engine::Physics::gravity();
    Vector3 extra = g * gravityMultiplier - g;
    if (extra.sqrMagnitude() > 0) rbody->AddForce(extra * rbody->mass());
  }
  if (isPlayer) {
    velocity = velocity + transform()->forward() * 0.1f;
    float vy = rbody ? rbody->velocity().y : velocity.y;
    if (vy < -jumpToFallSpeed && animState == AnimState::Jump) animState = AnimState::Move;
    SetGliding(vy < -fallToGlideSpeed && EnoughHeightForGlide());
    velocity.y = Mathf::Max(velocity.y, -MaxFallSpeed);
  }
}

bool AnimationController::EnoughHeightForGlide() {
  if (isGliding_) return true;
  auto hits = engine::Physics::RaycastAll(transform()->position() + Vector3::up() * 0.1f, Vector3::down(),
                                          MinHeightForGlide, advancedSettings.GroundLayerMask);
  std::sort(hits.begin(), hits.end(), rayHitComparer_);
  for (const auto& h : hits)
    if (h.collider && !h.collider->isTrigger() && !(rbody && h.rigidbody == rbody.get())) return false;
  return true;
}

// ---- animator ----

void AnimationController::UpdateAnimator() {
  engine::Animator* a = MainAnimator.get();
  if (!a || !a->isInitialized()) return;
  float dt = Dt();
  bool swimming = Swimming();
  bool aim = input.AttackState.Aim;
  a->SetBool(hash_.Flying, ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying);
  a->set_applyRootMotion(AnimOnGround || IsSuperFlying || swimming);
  a->SetBool(hash_.NearWall, hasWall_);
  a->SetBool(hash_.Gliding, isGliding_);
  a->SetBool(hash_.Strafe, aim);
  a->SetFloat(hash_.StrafeDir, strafeAmount);
  a->SetFloat(hash_.Forward, forwardAmount, 0.1f, dt);
  a->SetBool(hash_.IsOnWater, swimming);
  a->SetBool(hash_.Sprint, input.sprint);
  a->SetBool(hash_.IsFlying, IsSuperFlying);
  if (isPlayer && player && player->IsTransformer) {
    if (player->IsDrowning) {
      a->SetFloat(hash_.GroundedSpeedMultiplier, advancedSettings.UnderWaterSpeedMult);
      a->SetBool(hash_.IsOnWater, false);
    } else {
      a->SetFloat(hash_.GroundedSpeedMultiplier, advancedSettings.DefaultSpeedMult);
    }
  }
  a->SetBool(hash_.IsMoving, strafeAmount != 0 || forwardAmount < -0.1f || forwardAmount > 0.1f);
  if (!aim) {
    a->SetFloat(hash_.Turn, turnAmount * turnAnimMult, 0.1f, dt);
    a->SetBool(hash_.Crouch, animState == AnimState::Crouch);
  }
  if (input.reset) {
    a->SetTrigger(hash_.Reset);
    a->ResetTrigger(hash_.Die);
  }
  if (input.die) {
    a->SetTrigger(hash_.Die);
    a->ResetTrigger(hash_.Reset);
  }
  a->SetBool(hash_.OnGround, AnimOnGround);
  if (!AnimOnGround && !swimming) a->SetFloat(hash_.Jump, velocity.y);
  if (pendingClimbTrigger_ != 0) {
    a->SetTrigger(pendingClimbTrigger_);
    pendingClimbTrigger_ = 0;
  }
  if (AnimOnGround) {
    float cycle = Mathf::Repeat(a->GetCurrentAnimatorStateInfo(BaseLayer).normalizedTime +
                                    advancedSettings.runCycleLegOffset,
                                1.0f);
    float leg = (Mathf::Clamp01(cycle) < half ? 1.0f : -1.0f) * forwardAmount;
    a->SetFloat(hash_.JumpLeg, leg);
  }
  if (animSpeedMultiplier >= 1 && input.camMove.magnitude() > 0)
    a->set_speed(AnimOnGround && !IsSuperFlying ? animSpeedMultiplier : 1.0f);
  a->SetBool(hash_.DoSmash, false);
  UpdateMelee();
  const AttackState& st = input.AttackState;
  a->SetBool(hash_.RangedWeaponShoot, st.RangedAttackState == RangedAttackState::Shoot);
  a->SetInteger(hash_.RangedWeaponType, static_cast<int>(st.RangedWeaponType));
  a->SetBool(hash_.RangedWeaponRecharge, st.RangedAttackState == RangedAttackState::Recharge);
}

void AnimationController::UpdateMelee() {
  engine::Animator* a = MainAnimator.get();
  useIKLook = true;
  const AttackState& st = input.AttackState;
  MeleeAttackState melee = st.MeleeAttackState;
  if (melee == MeleeAttackState::None) {
    if (meleePerformed) {
      a->SetBool(hash_.DoMelee, false);
      meleePerformed = false;
    }
    // The crosshair comes back here once the targeting exists.
    return;
  }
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
  if (!engine::Physics::Raycast(origin, t->forward(), hit, 4.0f)) return false;
  if (!hit.collider) return false;
  return hit.collider->CompareTag("Player") || hit.collider->CompareTag("Robot");
}

void AnimationController::OnAnimatorMove() {
  engine::Animator* a = MainAnimator.get();
  if (!a || isGetinOutState) return;
  engine::Transform* t = transform();
  float dt = Dt();
  Vector3 local = t->InverseTransformPoint(lookPos);
  if (animState == AnimState::MoveAim) {
    float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;
    if (input.smoothAimRotation) angle *= dt * 10;
    if (angle != 0) t->Rotate(Vector3::up(), angle, engine::Space::World);
  }
  if (animState == AnimState::Obstacle && startClimbEvent) {
    Vector3 goal = obstacle.WallPoint + Vector3::up() * 0.1f;
    t->set_position(Vector3::SmoothDamp(t->position(), goal, obstacleVelocity, dt * climbVelocity, dt));
  } else if (animState == AnimState::WallClimb && rbody) {
    Vector3 climb = t->InverseTransformDirection(a->velocity());
    climb.z = reverseTurn ? 0 : ClimbingForwardSpeed;
    rbody->set_velocity(t->TransformDirection(climb));
  }
  if (IsSuperFlying) {
    SuperFlyMovement(local);
  } else {
    // The clip's turn on top of the pose the body has now.
    t->set_rotation(t->rotation() * a->deltaRotation());
    if ((AnimOnGround || Swimming()) && dt > 0 && rbody) {
      Vector3 d = a->deltaPosition();
      rbody->set_velocity(Vector3(d.x * moveSpeedMultiplier / dt, 0, d.z * moveSpeedMultiplier / dt));
    }
  }
  isAiming = (animState == AnimState::MoveAim || animState == AnimState::FlyAim) &&
             input.AttackState.RangedAttackState != RangedAttackState::Recharge;
}

void AnimationController::OnAnimatorIK(int) {
  engine::Animator* a = MainAnimator.get();
  if (!a || !useIKLook) return;
  const AttackState& st = input.AttackState;
  const LookAtWeights* w = &advancedSettings.IdlelookAtWeights;
  Vector3 offset;  // the current weapon's aim offset once weapons carry one
  if (st.Aim || st.CanAttack)
    w = IsSuperFlying ? &advancedSettings.FlyAimlookAtWeights : &advancedSettings.AimlookAtWeights;
  if (lookTarget) lookPos = lookTarget->position();
  engine::Transform* t = transform();
  float d = Vector3::Distance(t->position(), lookPos);
  a->SetLookAtWeight(w->weight, w->bodyWeight, w->headWeight, w->eyesWeight, w->clampWeight);
  a->SetLookAtPosition(lookPos + t->right() * (offset.x * d) + t->up() * (offset.y * d));
}

// ---- other operations ----

void AnimationController::Reset() {
  if (MainAnimator) MainAnimator->StopPlayback();
  input.AttackState.Aim = false;
  input.crouch = input.jump = input.die = input.shootRope = false;
  AnimOnGround = true;
  animState = defAnimState;
  set_hasWall(false);
  strafeAmount = forwardAmount = turnAmount = 0;
  velocity = prevFallVelocity = Vector3::zero();
  if (SurfaceSensor) SurfaceSensor->AboveGround(true);
  IsSuperFlying = false;
  Input again = input;
  Move(again);
}

void AnimationController::set_hasWall(bool on) {
  // The camera's wall-climb configuration follows this flag once the camera manager exists.
  hasWall_ = on;
}

bool AnimationController::CanShootInCurrentState() const {
  if (ropeIsActive || animState == AnimState::WallClimb) return false;
  return IsSuperFlying || Swimming() || AnimOnGround;
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
  return !IsSuperFlying && !useRope && AnimOnGround && isGetinOutState;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
  if (ropeIsActive || isGliding_) return false;
  if (IsSuperFlying) return !RDCollInvulOnFly;
  return true;
}

void AnimationController::SetCollisionInvulStatus(bool on) { RDCollInvulOnFly = on; }
void AnimationController::SetExplosionInvulStatus(bool on) { RDExpInvulOnFly = on; }

void AnimationController::ResetDrag() {
  if (rbody) rbody->set_drag(defaultDrag);
}

void AnimationController::SetCapsuleToVertical() {
  if (capsule && capsule->direction() != 1) {
    capsule->set_direction(1);
    capsule->set_center({0, 1, 0});
  }
}

void AnimationController::SetCapsuleToHorizontal() {
  if (!capsule) return;
  capsule->set_direction(2);
  capsule->set_center({0, 0.55f, 0});
}

void AnimationController::Smash() {
  if (!smashPrefab) return;
  engine::Transform* t = transform();
  Vector3 at = t->position() + t->right() * SmashOffset.x + t->up() * SmashOffset.y + t->forward() * SmashOffset.z;
  // The blast's own start (initiator, ignored objects) is wired when explosions exist.
  PoolManager::Instance().GetFromPool(smashPrefab.get(), at, t->rotation());
}

void AnimationController::ExitAnimStart() {
  if (isGetinOutState) return;
  if (player) player->set_enabled(false);
  isGetinOutState = true;
}

void AnimationController::ExitAnimEnd() {
  if (!isGetinOutState || !player) return;
  player->set_enabled(true);
  if (coll) coll->set_enabled(true);
  // The weapon is shown and the rotation reset by the player once it has those operations.
  if (!player->IsTransformer) player->transform()->SetParent(nullptr, true);
  isGetinOutState = false;
}

void AnimationController::SetGetInTrigger(VehicleType vehicleType) {
  if (!MainAnimator) return;
  MainAnimator->SetTrigger(hash_.GetIn);
  MainAnimator->SetInteger(hash_.VehicleType, static_cast<int>(vehicleType));
}

void AnimationController::GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft,
                                          bool jump, bool jumpInAir) {
  engine::Animator* a = MainAnimator.get();
  if (!a) return;
  a->SetInteger(hash_.VehicleType, static_cast<int>(vehicleType));
  a->SetBool(hash_.CharacterLeftFromVehicle, isLeft);
  a->SetBool(hash_.JumpOut, jump);
  if (isGettingIn) {
    a->SetTrigger(hash_.GetIn);
    a->SetBool(hash_.ForceGet, force);
  } else {
    a->SetTrigger(hash_.GetOut);
    if (!jump)
      a->SetBool(hash_.ForceGet, force);
    else if (jumpInAir)
      a->SetBool(hash_.OnGround, false);
  }
  float delay = Dt();
  auto clips = a->GetCurrentAnimatorClipInfo(BaseLayer);
  if (!clips.empty() && clips.front().clip) delay = ExitTimeMultipler * clips.front().clip->length();
  if (!isGettingIn && CharacterModel && CharacterModel->activeSelf()) {
    isGetinOutState = true;
    ExitAnimEndDelay(delay);
  }
}

void AnimationController::StartInCar(VehicleType vehicleType, bool force, bool driverDead) {
  engine::Animator* a = MainAnimator.get();
  if (!a) return;
  a->SetInteger(hash_.VehicleType, static_cast<int>(vehicleType));
  a->SetBool(hash_.ForceGet, force);
  a->SetBool(hash_.DeadInCar, driverDead);
  a->SetTrigger(hash_.StartInCar);
  isGetinOutState = true;
  float delay = Dt();
  auto clips = a->GetCurrentAnimatorClipInfo(BaseLayer);
  if (!clips.empty() && clips.front().clip) delay = ExitTimeMultipler * clips.front().clip->length();
  ExitAnimEndDelay(delay);
}

void AnimationController::ExitAnimEndDelay(float delay) {
  Invoke([this] { ExitAnimEnd(); }, delay);
}

void AnimationController::NotAnimatedGetInOutVehicle(bool on, engine::GameObject* hidden) {
  if (hidden) hidden->SetActive(!on);
}

void AnimationController::SetAnimation(int hash, bool value) {
  if (MainAnimator) MainAnimator->SetBool(hash, value);
}

void AnimationController::Bind() {
  using engine::RegisterType;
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
  RegisterType<AnimationController>("AnimationController")
      .Field("jumpPower", &AnimationController::jumpPower)
      .Field("airSpeed", &AnimationController::airSpeed)
      .Field("airControl", &AnimationController::airControl)
      .Field("gravityMultiplier", &AnimationController::gravityMultiplier)
      .Field("useGravityMults", &AnimationController::useGravityMults)
      .Field("jumpGravityMultiplier", &AnimationController::jumpGravityMultiplier)
      .Field("fallGravityMultiplier", &AnimationController::fallGravityMultiplier)
      .Field("MaxFallSpeed", &AnimationController::MaxFallSpeed)
      .Field("jumpToFallSpeed", &AnimationController::jumpToFallSpeed)
      .Field("fallToGlideSpeed", &AnimationController::fallToGlideSpeed)
      .Field("MinHeightForGlide", &AnimationController::MinHeightForGlide)
      .Field("superheroAirSpeed", &AnimationController::superheroAirSpeed)
      .Field("superheroFastAirSpeed", &AnimationController::superheroFastAirSpeed)
      .Field("MaxHigh", &AnimationController::MaxHigh)
      .Field("OverHighDamagePerTic", &AnimationController::OverHighDamagePerTic)
      .Field("maxGlideAngle", &AnimationController::maxGlideAngle)
      .Field("moveToSprintMultiplier", &AnimationController::moveToSprintMultiplier)
      .Field("moveSpeedMultiplier", &AnimationController::moveSpeedMultiplier)
      .Field("animSpeedMultiplier", &AnimationController::animSpeedMultiplier)
      .Field("fistsAttackSpeedMultipler", &AnimationController::fistsAttackSpeedMultipler)
      .Field("meleeWeaponAttackSpeedMultipler", &AnimationController::meleeWeaponAttackSpeedMultipler)
      .Field("SuperFlyDefaultSpeed", &AnimationController::SuperFlyDefaultSpeed)
      .Field("SuperFlyDefaultSprintSpeed", &AnimationController::SuperFlyDefaultSprintSpeed)
      .Field("advancedSettings", &AnimationController::advancedSettings)
      .Field("ObstaclesLayerMask", &AnimationController::ObstaclesLayerMask)
      .Field("SurfaceSensor", &AnimationController::SurfaceSensor)
      .Field("CharacterModel", &AnimationController::CharacterModel)
      .Field("SmashPrefab", &AnimationController::smashPrefab)
      .Field("SmashOffset", &AnimationController::SmashOffset)
      .Field("useIKLook", &AnimationController::useIKLook)
      .Field("DebugLog", &AnimationController::DebugLog)
      .Field("EnableClimbWalls", &AnimationController::EnableClimbWalls)
      .Field("EnableClimbOverObstacles", &AnimationController::EnableClimbOverObstacles)
      .Field("useRope", &AnimationController::useRope)
      .Field("UseSuperFly", &AnimationController::UseSuperFly)
      .Field("UseRopeWhileFlying", &AnimationController::UseRopeWhileFlying)
      .Field("KeepFlyingAfterRagdoll", &AnimationController::KeepFlyingAfterRagdoll)
      .Field("RDExpInvulOnFly", &AnimationController::RDExpInvulOnFly)
      .Field("RDCollInvulOnFly", &AnimationController::RDCollInvulOnFly)
      .Field("climbingSensors", &AnimationController::climbingSensors)
      .Field("ClimbingSpeed", &AnimationController::ClimbingSpeed)
      .Field("JumpOffTheWallForce", &AnimationController::JumpOffTheWallForce)
      .Field("climbDotParameter", &AnimationController::climbDotParameter)
      .Field("ClimbingForwardSpeed", &AnimationController::ClimbingForwardSpeed)
      .Field("ShootRopeButtons", &AnimationController::ShootRopeButtons)
      .Field("SprintButton", &AnimationController::SprintButton)
      .Field("WallsLayerMask", &AnimationController::WallsLayerMask)
      .Field("DoNotShootThroughThisLayerMask", &AnimationController::DoNotShootThroughThisLayerMask)
      .Field("DragLayerMask", &AnimationController::DragLayerMask)
      .Field("maxRopeXZDistance", &AnimationController::maxRopeXZDistance)
      .Field("ropeStartForce", &AnimationController::ropeStartForce)
      .Field("ropeForce", &AnimationController::ropeForce)
      .Field("dragDelay", &AnimationController::dragDelay)
      .Field("rope", &AnimationController::rope)
      .Field("ropeExpandTime", &AnimationController::ropeExpandTime)
      .Field("ropeStraighteningTime", &AnimationController::ropeStraighteningTime)
      .Field("cooldownTime", &AnimationController::cooldownTime)
      .Field("StaminaCost", &AnimationController::StaminaCost)
      .Field("flyStartDelay", &AnimationController::flyStartDelay)
      .Field("dragVerticalSpeedComponent", &AnimationController::dragVerticalSpeedComponent)
      .Field("targetOffset", &AnimationController::targetOffset)
      .Field("FlyInputs", &AnimationController::FlyInputs)
      .Field("FlyInputsCD", &AnimationController::FlyInputsCD)
      .Field("MaxAngleNearTheGround", &AnimationController::MaxAngleNearTheGround)
      .Field("FlyRotationLerpMult", &AnimationController::FlyRotationLerpMult)
      // The step state a script or an inspector reads; writing it changes nothing.
      .Property("animState", [](const AnimationController* c) { return c->animState; }, [](AnimationController*, AnimState) {})
      .Property("IsSuperFlying", [](const AnimationController* c) { return c->IsSuperFlying; }, [](AnimationController*, bool) {})
      .Property("IsGliding", [](const AnimationController* c) { return c->IsGliding(); }, [](AnimationController*, bool) {})
      .Property("IsRopeFlying", [](const AnimationController* c) { return c->ropeIsActive; }, [](AnimationController*, bool) {})
      .Property("AnimOnGround", [](const AnimationController* c) { return c->AnimOnGround; }, [](AnimationController*, bool) {})
      .Property("tweakStart", [](const AnimationController* c) { return c->tweakStart; }, [](AnimationController*, bool) {})
      .Method("ClimbStart", &AnimationController::ClimbStart)
      .Method("ClimbEnd", &AnimationController::ClimbEnd)
      .Method("Smash", &AnimationController::Smash)
      .Method("StartTweak", &AnimationController::StartTweak)
      .Method("ExitAnimStart", &AnimationController::ExitAnimStart)
      .Method("ExitAnimEnd", &AnimationController::ExitAnimEnd);
}
