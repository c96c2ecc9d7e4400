/*
 * Runs the player's body from input to animation. Once Initialization has gathered the components
 * and statistics, each FixedUpdate settles altitude and water, reads the controls, turns them into
 * a move vector and a MoveState, and hands the result to the AnimationController. Landings come
 * back from that controller as callbacks and end in damage, a knockdown or an explosion, depending
 * on the super landing ability. OnDieAction and Resurrect are the two ends of death, with the Dead
 * flag deciding which of them may act.
 */
#include "character/player.h"

#include <algorithm>
#include <cmath>

#include "character/animation_controller.h"
#include "contracts/character_stat_display.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_camera_mode.h"
#include "contracts/i_danger_indicator.h"
#include "contracts/i_drivable_vehicle.h"
#include "contracts/i_effect_manager.h"
#include "contracts/i_mini_map.h"
#include "contracts/i_multi_camera.h"
#include "contracts/i_traffic_manager.h"
#include "contracts/i_input_manager.h"
#include "character/player_die_manager.h"
#include "character/player_interactions_manager.h"
#include "character/player_manager.h"
#include "character/rope.h"
#include "character/super_landing_ability.h"
#include "character/surface_sensor.h"
#include "character/transformer.h"
#include "contracts/driver_status.h"
#include "contracts/i_ammo_manager.h"
#include "contracts/i_entity_manager.h"
#include "contracts/i_explosion.h"
#include "contracts/i_ragdoll_status.h"
#include "contracts/i_ragdoll_wake_uper.h"
#include "contracts/i_sound_manager.h"
#include "contracts/i_weapon_controller.h"
#include "core/pool_manager.h"
#include "core/profile/base_profile.h"
#include "engine/math/random.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The landing dip of the camera; nothing without the camera's effects in the scene.
void PlayFallEffect(float impactVelocity) {
  if (auto* effects = core::Seam<contracts::IEffectManager>::Find()) effects->PlayFall(impactVelocity);
}

// A designer value of a part, registered on the player under its own name.
template <typename Part, typename M>
void PartField(engine::TypeBuilder<Player>& type, const char* name, Part Player::*part, M Part::*member) {
  // The value sits inside a member object of Player, which a single member pointer can't reach;
  // the accessors therefore chain two, first to the part and then to its member.
  type.Property(
      name, [part, member](const Player* p) { return p->*part.*member; },
      [part, member](Player* p, M value) { p->*part.*member = std::move(value); });
}

// Prefers the view camera and falls back to the camera manager's own transform if the manager is a
// component. The result may be null, so FixedUpdate asks again while cam is empty.
engine::Transform* CameraTransform() {
  contracts::ICameraManager* cm = core::Seam<contracts::ICameraManager>::Find();
  if (!cm) return nullptr;
  if (contracts::IMultiCamera* view = cm->viewCamera()) return view->cameraTransform();
  auto* manager = dynamic_cast<engine::Component*>(cm);
  return manager ? manager->transform() : nullptr;
}

}  // namespace

void Player::Bind() {
  auto type = engine::RegisterType<Player>("Player");
  type.Base<Human>()
      .Field("fakeRunningVector", &Player::fakeRunningVector)
      .Field("DebugLog", &Player::DebugLog)
      .Field("stats", &Player::stats);
  PartField(type, "StaminaAduioSource", &Player::staminaCues, &character::PlayerStaminaCues::StaminaAduioSource);
  type.Field("WalkByDefault", &Player::WalkByDefault).Field("agent", &Player::agent);
  using Stamina = character::PlayerInputStamina;
  PartField(type, "StaminaPerSprint", &Player::controls, &Stamina::StaminaPerSprint);
  PartField(type, "StaminaPerFlySprint", &Player::controls, &Stamina::StaminaPerFlySprint);
  PartField(type, "StaminaPerSwim", &Player::controls, &Stamina::StaminaPerSwim);
  PartField(type, "StaminaPerJump", &Player::controls, &Stamina::StaminaPerJump);
  PartField(type, "TimeForStaminaSound", &Player::staminaCues, &character::PlayerStaminaCues::TimeForStaminaSound);
  type.Field("UseSuperLandingExplosion", &Player::UseSuperLandingExplosion)
      .Field("LandingExplosionOffset", &Player::LandingExplosionOffset)
      .Field("TriggerSpeed", &Player::TriggerSpeed)
      .Field("TriggerSpeedMults", &Player::TriggerSpeedMults)
      .Field("ExplosionOffset", &Player::ExplosionOffset)
      .Field("LandingExplosionPrefab", &Player::LandingExplosionPrefab)
      .Field("FlySounds", &Player::FlySounds)
      .Field("BlockedLayerMask", &Player::BlockedLayerMask)
      .Field("DriverStatusPrefab", &Player::DriverStatusPrefab)
      // Run-time values a scripted run checks.
      .Field("state", &Player::state)
      .Field("MoveToCar", &Player::MoveToCar);
}

Player::Player() { ListenToSteps(); }

// The event handlers, the presenters and initialized_ are not in this list, so a copy starts with
// their defaults and does not take over the source's subscriptions.
Player::Player(const Player& o)
    : Human(o),
      fakeRunningVector(o.fakeRunningVector),
      DebugLog(o.DebugLog),
      stats(o.stats),
      WalkByDefault(o.WalkByDefault),
      MoveToCar(o.MoveToCar),
      agent(o.agent),
      collider(o.collider),
      rigidbody(o.rigidbody),
      UseSuperLandingExplosion(o.UseSuperLandingExplosion),
      LandingExplosionOffset(o.LandingExplosionOffset),
      TriggerSpeed(o.TriggerSpeed),
      TriggerSpeedMults(o.TriggerSpeedMults),
      ExplosionOffset(o.ExplosionOffset),
      LandingExplosionPrefab(o.LandingExplosionPrefab),
      FlySounds(o.FlySounds),
      BlockedLayerMask(o.BlockedLayerMask),
      DriverStatusPrefab(o.DriverStatusPrefab),
      controls(o.controls),
      staminaCues(o.staminaCues),
      state(o.state) {
  ListenToSteps();
}

// Both constructors call this, because the listeners must be tied to this object and its own
// controls, not to those of the player it was copied from.
void Player::ListenToSteps() {
  controlsPresenter.Listen(*this);
  cameraPresenter.Listen(*this);
  staminaCues.Listen(*this);
  staminaOffer.Listen(controls);
}

// ---- properties ----

bool Player::ToHighToFly() const {
  // Compares the world height, not the height above ground, and holds only in flight. A true
  // result also guarantees an animation controller, which FixedUpdate relies on.
  const AnimationController* ac = animController.get();
  return IsFlying() && ac && transform()->position().y > ac->superFlight.MaxHigh;
}

contracts::IWeaponController* Player::WeaponController() { return attackAim.WeaponController(*this); }

float Player::SceneTime() const { return engine::Time::timeSinceLevelLoad(); }

// ---- set-up ----

void Player::Start() {
  Human::Start();
  if (SmallDynamicLayerNumber == -1) SmallDynamicLayerNumber = engine::LayerMask::NameToLayer("SmallDynamic");
}

void Player::OnEnable() {
  Human::OnEnable();
  if (!PlayerEnableEvent.empty()) PlayerEnableEvent.Invoke();
  if (AnimationController* ac = animController.get()) ac->SetCapsuleToVertical();
}

void Player::OnDisable() {
  if (!PlayerDisableEvent.empty()) PlayerDisableEvent.Invoke();
}

// Ignores reg: the base is told not to register, and the player enters the entity manager through
// RegisterPlayer instead. Statistics are initialised before UpdateStats reads them.
void Player::Initialization(bool setUpHealth, bool reg) {
  Human::Initialization(setUpHealth, false);
  (void)reg;
  stats.Init();
  UpdateStats(true);
  if (stats.upgradeValues) {
    Health.Setup(stats.GetPlayerStat(StatsList::Health), stats.GetPlayerStat(StatsList::Health));
    Health.RegenPerSecond = stats.GetPlayerStat(StatsList::HealthRegeneration);
    Health.UpdateRegenModifier();
  } else {
    engine::Log::Warning("Player '" + gameObject()->name() +
                             "': no upgrade list; health, stamina and defences keep their own values",
                         gameObject());
  }

  core::Seam<contracts::IEntityManager>::Get().RegisterPlayer(this);

  // Smooths the steering direction while the player walks to a car.
  velocityFilter = Game::Character::Input::InputFilter(10, 1.0f);
  if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
  if (!collider) collider = GetComponent<engine::Collider>();
  if (!agent) agent = GetComponent<engine::NavMeshAgent>();
  // The agent rests disabled, and MoveToCarFunction enables it when a walk to a car needs path
  // finding.
  if (!agent)
    engine::Log::Error("Can't find agent", gameObject());
  else
    agent->set_enabled(false);

  cam = CameraTransform();
  controls.inputManager = core::Seam<contracts::IInputManager>::Find();

  if (contracts::IWeaponController* wc = WeaponController()) wc->Hold();
  UpdateOnFallImpact();
  state = MoveState::Default;
  if (AnimationController* ac = animController.get()) {
    // Dropping the earlier handler keeps a repeated Initialization from charging stamina twice for
    // one jump.
    if (jumpHandler_) ac->JumpEvent.Remove(jumpHandler_);
    jumpHandler_ = ac->JumpEvent.Add([this] { ChangeStaminaForJump(); });
  }
  controls.staminaStatBar = stats.stamina.StatDisplay;
  // Opens the part of FixedUpdate that depends on the components and statistics gathered above.
  initialized_ = true;
}

// Brings health, costs and defences in line with the upgrades. With resetCurrent the bar is
// filled, otherwise the current health stays: at 60 of 100 with a new maximum of 120, false gives
// 60 of 120 and true gives 120 of 120.
void Player::UpdateStats(bool resetCurrent) {
  // Without the designer's upgrade list every statistic would read 0 (a dead player).
  if (!stats.upgradeValues) return;
  float health = stats.GetPlayerStat(StatsList::Health);
  Health.Setup(resetCurrent ? health : Health.Current, health);
  Health.RegenPerSecond = stats.GetPlayerStat(StatsList::HealthRegeneration);
  Health.UpdateRegenModifier();
  controls.StaminaPerFlySprint = stats.GetPlayerStat(StatsList::SuperFlySprintStaminaCost);
  Defence.SetValue(DamageType::Bullet, stats.GetPlayerStat(StatsList::BulletsDefence));
  Defence.SetValue(DamageType::Energy, stats.GetPlayerStat(StatsList::EnergyDefence));
  Defence.SetValue(DamageType::Explosion, stats.GetPlayerStat(StatsList::ExplosionsDefence));
  stats.UpdateStats(resetCurrent);
  // These two come after the statistics above, so that they refresh from the new values.
  if (AnimationController* ac = animController.get()) ac->UpdatePlayerStats();
  if (contracts::IWeaponController* wc = WeaponController()) wc->UpdatePlayerStats();
}

// Chooses the landing reaction at the time of the call, so it has to run again after the super
// landing ability is switched. The old handler goes first, otherwise one landing would trigger
// both reactions.
void Player::UpdateOnFallImpact() {
  AnimationController* ac = animController.get();
  if (!ac) return;
  if (fallHandler_) ac->OnFallImpactCallback.Remove(fallHandler_);
  if (SuperLandingAbility::IsEnabled())
    fallHandler_ = ac->OnFallImpactCallback.Add([this](Vector3 v) { OnFallImpactSuperhero(v); });
  else
    fallHandler_ = ac->OnFallImpactCallback.Add([this](Vector3 v) { OnFallImpact(v); });
}

// ---- operations ----

void Player::AddHealth(float amount) {
  Health.Change(amount);
  // Change may overshoot, so the surplus is cut off here.
  if (Health.Current > Health.Max) Health.Current = Health.Max;
  // The same amount for the driver status in use and the ragdoll the player lies as.
  if (::DriverStatus* driver = InitiatedDriverStatus.get()) driver->Health.Change(amount);
  if (engine::GameObject* ragdoll = currentRagdoll.get())
    if (auto* status = ragdoll->GetComponentInChildren<contracts::IRagdollStatus>()) status->ChangeHealth(amount);
}

void Player::AddAmmoForCurrentWeapon() {
  contracts::IWeaponController* wc = WeaponController();
  contracts::IWeapon* weapon = wc ? wc->GetCurrentWeapon() : nullptr;
  if (!weapon) return;
  if (contracts::IAmmoManager* ammo = core::Seam<contracts::IAmmoManager>::Find()) ammo->AddAmmo(weapon->GetAmmoType());
}

void Player::ShowWeapon() {
  if (contracts::IWeaponController* wc = WeaponController()) wc->ShowWeapon();
}

void Player::ResetRotation() {
  // Keeps the heading and removes pitch and roll, which stands the body upright.
  Vector3 e = transform()->eulerAngles();
  transform()->set_rotation(engine::Quaternion::Euler(0, e.y, 0));
}

// Sets the fallback state only; state itself follows when UpdateMoveState next reaches its last
// branch.
void Player::ResetMoveState() {
  defMoveState = MoveState::Default;
  if (AnimationController* ac = animController.get()) ac->ResetDrag();
}

void Player::ChangeStaminaForJump() { controls.ChangeStaminaForJump(stats.stamina); }

// Only vertical speed counts here. Damage grows with the square of the excess over the threshold:
// at mass 75 an excess of 10 gives 10 * 10 * 75 / 75 = 100, and an excess of 20 gives 400.
void Player::OnFallImpact(Vector3 velocity) {
  float v = std::fabs(velocity.y);
  if (v > FallVelocityTreshhold && !IsInWater) {
    float mass = rigidbody ? rigidbody->mass() : 1.0f;
    float over = v - FallVelocityTreshhold;
    OnHit(DamageType::Collision, nullptr, over * over * mass / 75.0f, transform()->position(), Vector3::up(), 0);
    // The hit above may have killed the player, and death arranges its own ragdoll, so Dead is
    // tested after it.
    if (!RDCollInvul() && !Dead) ReplaceOnRagdoll(true, false);
  }
  // Independent of damage: a soft landing dips the camera too, once the level has run longer than
  // the delay.
  if (SceneTime() > FallEffectDelay) PlayFallEffect(v);
}

void Player::OnFallImpactSuperhero(Vector3 velocity) {
  // The multipliers weight the axes before the length is taken: (3, -20, 4) with (0, 1, 0) gives
  // 20, so sideways speed would not count. This reaction itself deals no fall damage and causes no
  // knockdown.
  Vector3 scaled(velocity.x * TriggerSpeedMults.x, velocity.y * TriggerSpeedMults.y, velocity.z * TriggerSpeedMults.z);
  float s = scaled.magnitude();
  if (SceneTime() <= SuperLandingDelay || s < TriggerSpeed || IsInWater) return;
  PlayFallEffect(s);
  LandingExplosion();
}

void Player::LandingExplosion() {
  if (!UseSuperLandingExplosion || !LandingExplosionPrefab) return;
  Vector3 p = transform()->position();
  AnimationController* ac = animController.get();
  const SurfaceSensor* sensor = ac ? ac->SurfaceSensor.get() : nullptr;
  // The sensor's ground height puts the blast on the surface; without a sensor the player's own
  // height serves.
  float ground = sensor ? sensor->CurrGroundSurfaceHeight() : p.y;
  Vector3 at(p.x + LandingExplosionOffset.x, ground + LandingExplosionOffset.y, p.z + LandingExplosionOffset.z);
  PoolManager* pool = PoolManager::instance();
  if (!pool) {
    engine::Log::Error("No PoolManager for the landing explosion", gameObject());
    return;
  }
  engine::GameObject* go = pool->GetFromPool(LandingExplosionPrefab.get(), at, engine::Quaternion::identity());
  contracts::IExplosion* blast = go ? go->GetComponent<contracts::IExplosion>() : nullptr;
  if (!blast) {
    engine::Log::Error("The landing explosion template '" + LandingExplosionPrefab->name() + "' has no Explosion",
                       gameObject());
    // An instance without an explosion goes back to the pool, otherwise it would stay taken from
    // it.
    if (go) pool->ReturnToPool(go);
    return;
  }
  blast->Init(this, {gameObject()});
}

// Moves the player by offset at the end of the frame. An inactive object is left where it is, and
// Resurrect cancels a move still pending, since it stops the coroutines.
void Player::ApplyOffset(Vector3 offset) {
  if (!gameObject()->activeInHierarchy()) return;
  // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
  // while captures would belong to the temporary lambda, which is gone when the coroutine resumes.
  StartCoroutine([](Player* self, Vector3 by) -> engine::Routine {
    co_await engine::WaitForEndOfFrame();
    self->transform()->set_position(self->transform()->position() + by);
  }(this, offset));
}

// ---- death ----

void Player::OnDie() {
  // A second lethal hit on a dead player must not start the death steps again.
  if (Dead) return;
  OnDieAction(false);
}

void Player::OnDieAction(bool notDie) {
  if (notDie) return;
  Dead = true;
  // A dead player wants no attack: the movement controller's resets (the ragdoll's now, the
  // resurrection's later) would otherwise hand the last shot or blow of the living body to the
  // animator again, and its attack states would fire it once more with nobody pressing.
  attackState.Clear();
  if (AnimationController* ac = animController.get()) ac->input.AttackState.Clear();
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  // Death in a vehicle is left to the interactions manager; the ragdoll, the death manager and the
  // transformer steps below are skipped.
  if (pim && pim->inVehicle) {
    pim->DieInCar();
    return;
  }
  // The body's death steps; with Dead already set the registry, DiedEvent and kill-event steps
  // of the base do not run for the player, and the player drops nothing.
  Human::OnDie();
  // The death sequence takes over: the screen darkens and the player is brought back elsewhere.
  // Without a death manager in the scene the player lies dead until the Reset input.
  if (PlayerDieManager* die = PlayerDieManager::Instance()) die->OnPlayerDie();
  if (IsTransformer)
    if (::Transformer* robot = Transformer.get()) robot->DeInit();
}

void Player::OnDieSpecific() {
  // A knocked-down player dies as the ragdoll it already is: its get-up is called off.
  if (engine::GameObject* ragdoll = currentRagdoll.get()) {
    if (auto* wake = ragdoll->GetComponentInChildren<contracts::IRagdollWakeUper>(true))
      wake->DeInitRagdoll(true, false, false);
    return;
  }
  // False means that this ragdoll does not get up; a swimmer's ragdoll is started as a drowning
  // one.
  ReplaceOnRagdoll(false, IsSwiming);
}

// Copies in the opposite direction to a knockdown: the given pose is the source and the player's
// own model the target. Without a root model the player's transform receives it.
void Player::BakeRootModelOnPose(engine::GameObject* newPose) {
  if (!newPose) return;
  engine::GameObject* model = rootModel.get();
  CopyTransformRecurse(newPose->transform(), model ? model->transform() : transform());
}

// A dead player keeps its ragdoll until Resurrect clears it.
void Player::ResetRagdoll() {
  if (currentRagdoll && !Dead) ClearCurrentRagdoll();
}

// Undoes death in stages: the ragdoll and pending coroutines go, the body is made visible and
// physical, the bars are refilled, then animation, camera, map and movement return to their
// starting condition. Dead is cleared on the way, so a second call does nothing.
void Player::Resurrect(bool reg) {
  (void)reg;
  // Only the dead are brought back: a reset while alive changes nothing.
  if (!Dead) return;
  Human::Resurrect(true);
  ClearCurrentRagdoll();
  StopAllCoroutines();
  MoveToCar = false;
  gameObject()->SetActive(true);
  transform()->SetParent(nullptr, true);
  ShowOwnBody(true);
  if (collider) collider->set_enabled(true);
  if (rigidbody) {
    rigidbody->set_isKinematic(false);
    // Speed left from before death would otherwise carry the revived body away.
    rigidbody->set_velocity(Vector3::zero());
  }
  set_enabled(true);
  Dead = false;
  Health.Setup();
  stats.stamina.Setup();
  if (contracts::IWeaponController* wc = WeaponController()) wc->CheckReloadOnWakeUp();
  if (AnimationController* ac = animController.get()) {
    if (engine::Animator* a = ac->MainAnimator.get()) {
      a->set_enabled(true);
      a->Rebind();
    }
    ac->set_enabled(true);
    // The rope is let go before the animation controller is reset.
    if (::Rope* r = ac->ropeStage.rope.get()) r->Disable();
    ac->Reset();
    ac->ClimbEnd();
  }
  if (contracts::ICameraManager* cm = core::Seam<contracts::ICameraManager>::Find()) {
    cm->SetCameraTarget(transform());
    cm->ResetCameraMode();
    if (contracts::ICameraMode* m = cm->GetCurrentCameraMode()) {
      m->SetCameraConfigMode("Default");
      m->Reset();
    }
  }
  if (contracts::IMiniMap* map = core::Seam<contracts::IMiniMap>::Find()) map->SetTarget(gameObject());
  if (contracts::ITrafficManager* traffic = core::Seam<contracts::ITrafficManager>::Find()) traffic->ResetTransformersSpawnTime();
  ResetMoveState();
  character::PlayerControlsPresenter::SelectCharacterSubPanel(0);
  if (AnimationController* ac = animController.get()) {
    if (SurfaceSensor* s = ac->SurfaceSensor.get()) s->Reset();
    ac->superFlight.ResetCollisionNormal();
  }
  if (IsTransformer)
    if (::Transformer* robot = Transformer.get()) {
      robot->Init(TransformerForm::Robot);
      if (AnimationController* ac = animController.get()) ac->ExitAnimEnd();
    }
  // Set directly, because ResetMoveState changes only the fallback state.
  state = MoveState::Default;
}

// ---- body overrides ----

void Player::Footsteps() {
  if (IsFlying()) {
    FlySound();
    return;
  }
  // First step after flight: the flight clip is cut off and the pitch restored, since FlySound
  // bent both on the source that footsteps share.
  if (FlyingSound) {
    if (engine::AudioSource* s = AudioSource.get()) {
      s->Stop();
      s->set_pitch(1);
    }
    FlyingSound = false;
  }
  Human::Footsteps();
}

// Picks a random flight clip when the source is silent, and adjusts pitch and volume on each call
// so that they follow speed and height even in the middle of a clip.
void Player::FlySound() {
  engine::AudioSource* source = AudioSource.get();
  AnimationController* ac = animController.get();
  if (!source || !ac) return;
  float pace = std::max(std::fabs(ac->GetForwardAmount()), std::fabs(ac->GetStrafeAmount()));
  // Height as a share of the ceiling; the test avoids a division by zero when no ceiling is set.
  float h = ac->superFlight.MaxHigh > 0 ? transform()->position().y / ac->superFlight.MaxHigh : 0;
  if (!source->isPlaying()) {
    // The default player's sounds: a switched model flies with the same voice.
    const Player* voice = this;
    if (PlayerManager* pm = PlayerManager::Instance())
      if (const Player* def = pm->DefaulPlayer()) voice = def;
    if (!voice->FlySounds.empty()) {
      source->set_clip(voice->FlySounds[engine::Random::Range(0, static_cast<int>(voice->FlySounds.size()))]);
      source->Play();
      FlyingSound = true;
    }
  }
  // At full pace and half the maximum height this is 1 + 0.75 * 0.25 = 1.1875. Squaring h keeps
  // the effect of height small near the ground.
  source->set_pitch(pace + 0.75f * h * h);
  // Without a sound manager, the volume a new one would read.
  const contracts::ISoundManager* sounds = core::Seam<contracts::ISoundManager>::Find();
  source->set_volume((pace + h * h) * (sounds ? sounds->GetSoundValue() : BaseProfile::SoundVolume()));
}

void Player::Swim() { IsSwiming = CheckSwiming(); }

// More than a query: when the water is deep enough it also performs the swimming step of Human.
// With SwimOffset -1.6 and the surface at 10, a body at 8.2 swims (1.8 deep) and one at 8.5 does
// not.
bool Player::CheckSwiming() {
  if (IsFlying() || IsTransformer) return false;
  AnimationController* ac = animController.get();
  SurfaceSensor* sensor = ac ? ac->SurfaceSensor.get() : nullptr;
  if (!sensor || !IsInWater) return false;
  if (sensor->CurrWaterSurfaceHeight() - transform()->position().y <= std::fabs(SwimOffset)) return false;
  Human::Swim();
  return true;
}

// Reads IsSwiming, so it must run after CheckSwiming. A transformer takes damage as soon as it is
// in water and not flying; others do so when they swim with no stamina left.
bool Player::CheckDrowning() {
  AnimationController* ac = animController.get();
  SurfaceSensor* sensor = ac ? ac->SurfaceSensor.get() : nullptr;
  if (!sensor || !sensor->InWater() || IsFlying()) return false;
  if (IsTransformer || (IsSwiming && stats.stamina.Current <= 0)) {
    // Maximum health 100 and DamagePerDrow 10 give 10 per second, or 0.2 in a step of 0.02
    // seconds. A divisor of zero or less costs the full maximum per second.
    float perSecond = DamagePerDrow > 0 ? Health.Max / DamagePerDrow : Health.Max;
    OnHit(DamageType::Water, nullptr, perSecond * engine::Time::deltaTime(), Vector3::zero(), Vector3::zero(), 0);
    return true;
  }
  return false;
}

void Player::ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initRagdoll, bool isDrowning) {
  character::PlayerCameraPresenter::SprintShake(false);
  AnimationController* ac = animController.get();
  // Without KeepFlyingAfterRagdoll a knockdown ends flight, because the fallback state returns to
  // Default.
  if (!ac || !ac->superFlight.KeepFlyingAfterRagdoll) ResetMoveState();
  Human::ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
  // The test for a negative number covers a layer that has not been found.
  if (collision.gameObject && SmallDynamicLayerNumber >= 0 && collision.gameObject->layer() == SmallDynamicLayerNumber)
    return;
  if (IsSwiming) return;
  // With the super landing only heavy bodies knock the player about.
  if (SuperLandingAbility::IsEnabled() &&
      !(collision.gameObject && collision.gameObject->layer() == engine::LayerMask::NameToLayer("BigDynamic")))
    return;
  Human::OnCollisionEnter(collision);
}

void Player::OnCollisionSpecific(const engine::Collision& collision) {
  (void)collision;
  AnimationController* ac = animController.get();
  // A transformer is not knocked down here, nor is a player whose animation state does not ask for
  // collision checks.
  if (IsTransformer || !ac || !ac->NeedCollisionCheckInCurrentState()) return;
  if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Player::VelocityCheck() {
  AnimationController* ac = animController.get();
  if (ac && ac->NeedSpeedCheckInCurrentState()) Human::VelocityCheck();
}

// ---- the control loop ----

void Player::MoveToCarFunction(Vector2 moveInput) {
  engine::Transform* c = cam.get();
  // Normal control: the stick is read relative to the camera, or to the body without one. The
  // timer is held at 0 so that a later walk to a car starts its timeout afresh.
  if (!MoveToCar) {
    Vector3 forward = c ? c->forward() : transform()->forward();
    Vector3 right = c ? c->right() : transform()->right();
    // On foot the axes are flattened, so that a camera looking down doesn't shorten the step; in
    // flight they keep their slope, which lets the player climb and dive.
    if (!IsFlying()) {
      forward = Vector3(forward.x, 0, forward.z).normalized();
      right = Vector3(right.x, 0, right.z).normalized();
    }
    camForward = forward;
    move = camForward * moveInput.y + right * moveInput.x;
    MoveToCarTimer = 0;
    if (agent && agent->enabled()) agent->set_enabled(false);
    return;
  }
  // Walking to a car's door.
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  contracts::IDrivableVehicle* vehicle = pim ? pim->LastVehicle() : nullptr;
  engine::Transform* target = CarToMove.get();
  auto stopWalking = [this] {
    MoveToCar = false;
    if (agent) agent->set_enabled(false);
    move = Vector3::zero();
  };
  if (!vehicle || !target) {
    stopWalking();
    return;
  }
  MoveToCarTimer += engine::Time::deltaTime();
  engine::Rigidbody* vehicleBody = vehicle->MainRigidbody();
  // The timeout runs only while the car is slow enough. When it expires the player interacts with
  // the car without having reached the door.
  if (vehicleBody && vehicleBody->velocity().magnitude() > BlocketMoveToCarSpeed) {
    MoveToCarTimer = 0;
  } else if (MoveToCarTimer > MoveToCarTimeout && pim->IsAbleToInteractWithVehicle()) {
    stopWalking();
    pim->InteractionWithVehicle();
    return;
  }
  if ((dynamic_cast<engine::Component*>(vehicle)->transform()->position() - transform()->position()).magnitude() >
      RangeToStop) {
    stopWalking();
    return;
  }
  // Touching the stick cancels the walk and gives control back.
  if (moveInput.sqrMagnitude() > 0) {
    stopWalking();
    pim->RemoveObstacles();
    return;
  }
  // Without an agent the player stands still, but MoveToCar stays set, so the timeout above can
  // still complete the interaction.
  if (!agent) {
    move = Vector3::zero();
    return;
  }
  if (!agent->enabled()) agent->set_enabled(true);
  agent->SetDestination(target->position());
  Vector3 offset;
  // The distance is squared and DistanceForDoor is not, so the limit is in squared units: a value
  // of 4 means 2 units.
  if ((target->position() - transform()->position()).sqrMagnitude() < DistanceForDoor &&
      pim->IsAbleToInteractWithVehicle() && !vehicle->IsDoorBlockedOffset(BlockedLayerMask, transform(), offset, true)) {
    stopWalking();
    pim->InteractionWithVehicle();
    return;
  }
  Vector3 to = agent->steeringTarget() - transform()->position();
  // Only the horizontal direction is filtered; height is left to the ground.
  velocityFilter.AddSample(Vector2(to.x, to.z));
  Vector2 f = velocityFilter.GetValue();
  move = Vector3(f.x, 0, f.y).normalized();
  // After normalising, the length is about 1 or 0, so this replaces a vanished direction, such as
  // a steering target right at the player's position.
  if (move.magnitude() < fakeRunningVector.x) move = fakeRunningVector;
}

// The first matching branch wins: sprint, aim, crouch, the flight toggle, then the fallback state.
// After a toggle needToSwitchDefMoveState bars the first three until the last branch has put the
// new fallback into state, so a held sprint or aim can't swallow the switch.
void Player::UpdateMoveState(bool aim, const ::AttackState& attack) {
  AnimationController* ac = animController.get();
  bool onGround = ac ? ac->AnimOnGround : true;
  const Inputs& inputs = controls.inputs;
  if (inputs.sprint && !inputs.fly && !needToSwitchDefMoveState) {
    state = IsFlying() ? MoveState::FlySprint : (onGround ? MoveState::Sprint : MoveState::Default);
  } else if ((attack.Aim || aim) && !needToSwitchDefMoveState) {
    state = IsFlying() ? MoveState::FlyAim : MoveState::Aim;
  } else if (inputs.crouch && !needToSwitchDefMoveState) {
    state = MoveState::Crouch;
  } else if (ac && ac->superFlight.UseSuperFly && inputs.fly && ac->superFlight.CanStartSuperFly()) {
    float now = engine::Time::time();
    // The interval keeps a fly input that lasts several steps from switching flight on and off at
    // once.
    if (now - moveStateSwitchTime > MoveStateSwitchInterval) {
      if (IsFlying())
        ResetMoveState();
      else
        defMoveState = MoveState::Fly;
      needToSwitchDefMoveState = true;
      moveStateSwitchTime = now;
    }
  } else {
    state = defMoveState;
    needToSwitchDefMoveState = false;
  }
}

void Player::FixedUpdate() {
  Human::FixedUpdate();
  // Until Initialization has finished, only the step of Human runs.
  if (!initialized_) return;
  AnimationController* ac = animController.get();
  float dt = engine::Time::deltaTime();

  bool tooHigh = ToHighToFly();
  // The value is scaled by the step time, so it acts per second: 50 at 0.02 seconds costs 1 per
  // step.
  if (tooHigh) OnHit(DamageType::Instant, nullptr, ac->superFlight.OverHighDamagePerTic * dt, Vector3::zero(), Vector3::zero(), 0);
  if (contracts::IDangerIndicator* danger = core::Seam<contracts::IDangerIndicator>::Find()) {
    if (tooHigh)
      danger->Activate();
    else
      danger->Deactivate();
  }
  IsSwiming = CheckSwiming();
  IsDrowning = CheckDrowning();
  // A remote player gets the altitude and water checks above but no local input, stamina, health
  // step or movement.
  if (Remote) return;

  contracts::ICameraManager* cm = core::Seam<contracts::ICameraManager>::Find();
  cameraPresenter.mode = cm ? cm->GetCurrentCameraMode() : nullptr;
  if (!cam) cam = CameraTransform();
  if (!controls.inputManager) controls.inputManager = core::Seam<contracts::IInputManager>::Find();
  controls.ReadInputs();

  controls.ProceedStamina(stats.stamina, ac ? ac->GetForwardAmount() : 0.0f, IsFlying(), IsSwiming);
  Health.DoFixedUpdate();

  const Inputs& inputs = controls.inputs;
  MoveToCarFunction(inputs.moveInput);
  Footsteps();

  // Only longer vectors are cut: a diagonal (1, 1) of length 1.41 becomes 1, while a half-pressed
  // stick keeps its slower pace.
  if (move.magnitude() > 1) move = move.normalized();
  contracts::IInputManager* im = controls.inputManager.get();
  bool walk = im && im->GetInput<bool>(InputType::Walk, false);
  // The walk input inverts the default: with WalkByDefault set, no input means half speed and
  // holding it means full speed.
  move = move * ((walk != WalkByDefault) ? 0.5f : 1.0f);

  if (Dead && cm)
    if (cm->GetCameraModeByType(Game::Character::Modes::Type::Dead)) cm->SetMode(Game::Character::Modes::Type::Dead);
  // The Reset input revives only the dead, and the camera leaves its death mode first.
  if (inputs.reset && Dead) {
    if (cm) cm->ResetCameraMode();
    Resurrect(true);
  }

  // Begin and Finish enclose the state change: aim must be known before UpdateMoveState chooses a
  // state, and Finish runs with that state in place.
  bool aim = false;
  ::AttackState attack = attackAim.Begin(*this, aim);

  // Kept so that MoveStepped can report the old state next to the new one.
  MoveState prev = state;
  UpdateMoveState(aim, attack);
  if (!MoveStepped.empty())
    MoveStepped.Invoke({prev, state, attack, ac && ac->superFlight.FlyNearWalls() && IsFlying()});
  attackAim.Finish(*this, attack);

  if (!ac) return;
  AnimationController::Input in;
  in.camMove = move;
  in.inputMove = Vector3(inputs.moveInput.x, inputs.moveInput.y, 0);
  in.lookPos = attackAim.lookPos;
  in.crouch = state == MoveState::Crouch;
  // Jump and sprint are held back during a walk to a car, so that they don't disturb the agent's
  // route.
  in.jump = inputs.jump && !MoveToCar;
  in.die = Dead;
  in.reset = inputs.reset;
  in.smoothAimRotation = false;
  in.aimTurn = false;
  in.sprint = inputs.sprint && !MoveToCar;
  in.shootRope = inputs.shootRope;
  in.fly = IsFlying();
  in.AttackState = attack;
  ac->Move(in);
}
