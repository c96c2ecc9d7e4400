/*
 * Runs a character body: its weapons, its hits and death, its swimming and footsteps, and its
 * replacement by a ragdoll. Hard collisions, sudden speed, dragging and death lead into the
 * ReplaceOnRagdoll overloads, which hide the body and pose a ragdoll in its place;
 * ClearCurrentRagdoll gives that ragdoll back. FixedUpdate refreshes IsInWater, which collisions
 * and death then read. Weapon calls go through weaponController and do nothing, or return a
 * neutral answer, when it is empty. Initialization fills the component handles that other methods
 * rely on, and Init resets health and death state for a further life.
 */
#include "character/human.h"

#include <algorithm>
#include <cmath>

#include "character/animation_controller.h"
#include "character/player.h"
#include "character/player_die_manager.h"
#include "character/player_interactions_manager.h"
#include "character/player_manager.h"
#include "contracts/rope_drag_ability.h"
#include "character/transformer.h"
#include "contracts/i_entity_manager.h"
#include "contracts/i_melee_weapon.h"
#include "contracts/i_pick_up_manager.h"
#include "contracts/i_ragdoll_drowning.h"
#include "contracts/i_ranged_weapon.h"
#include "contracts/i_weapon_controller.h"
#include "core/seam.h"
#include "contracts/i_vehicle_status.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Carries over settings and references; the current ragdoll, immunity counts and timers are not
// copied, so the new body starts without them.
Human::Human(const Human& o)
    : HitEntity(o),
      IInitable(o),
      IDraggable(o),
      Remote(o.Remote),
      AudioSource(o.AudioSource),
      footsteps(o.footsteps),
      SwimSplashes(o.SwimSplashes),
      SwimOffset(o.SwimOffset),
      SwimLerpMult(o.SwimLerpMult),
      DamagePerDrow(o.DamagePerDrow),
      Ragdoll(o.Ragdoll),
      RagdollWakeUper(o.RagdollWakeUper),
      DestroyTime(o.DestroyTime),
      LayerNumber(o.LayerNumber),
      rootModel(o.rootModel),
      IsTransformer(o.IsTransformer),
      Transformer(o.Transformer),
      OnCollisionKnockingTreshold(o.OnCollisionKnockingTreshold),
      animController(o.animController),
      weaponController(o.weaponController) {}

// ---- set-up ----

void Human::Initialization(bool setUpHealth, bool reg) {
  HitEntity::Initialization(setUpHealth, true);
  if (!rootModel) {
    // The animated model: the child carrying an animator other than the body's own.
    for (int i = 0; i < transform()->childCount(); ++i) {
      Transform* child = transform()->GetChild(i);
      if (child->GetComponentInChildren<engine::Animator>(true)) {
        rootModel = child->gameObject();
        break;
      }
    }
  }
  InitializationWithoutHPAndAnimator();
  if (!AudioSource) AudioSource = GetComponent<engine::AudioSource>();
  // Footsteps is silent without a source, so one is added when the object has none.
  if (!AudioSource) AudioSource = gameObject()->AddComponent<engine::AudioSource>();
}

void Human::InitializationWithoutHPAndAnimator() {
  // Looks both up on this object, replacing any handles that came with a copy.
  animController = GetComponent<AnimationController>();
  weaponController = GetComponent<contracts::IWeaponController>();
}

void Human::Init() {
  Health.Setup();
  // Listeners of an earlier life must not hear of the next death.
  DiedEvent.Clear();
  Dead = false;
  core::Seam<contracts::IEntityManager>::Get().Register(this);
}

void Human::DeInit() { ClearCurrentRagdoll(); }

// ---- lookups ----

Transform* Human::FindHips(Transform* root) {
  if (!root) return nullptr;
  if (Transform* t = root->Find("mixamorig:Hips")) return t;
  return root->Find("metarig/hips");
}

Transform* Human::GetHips() {
  if (!hips) hips = FindHips(rootModel ? rootModel->transform() : transform());
  return hips.get();
}

Transform* Human::GetMetarig() {
  if (!metarig) metarig = (rootModel ? rootModel->transform() : transform())->Find("metarig");
  return metarig.get();
}

// Looked up afresh, because the current ragdoll changes over the body's life.
Transform* Human::GetRagdollHips() const { return currentRagdoll ? FindHips(currentRagdoll->transform()) : nullptr; }

engine::Rigidbody* Human::MainRigidbody() {
  if (!mainRigidbody) mainRigidbody = GetComponent<engine::Rigidbody>();
  return mainRigidbody.get();
}

bool Human::IsPlayerBody() const { return dynamic_cast<const Player*>(this) != nullptr; }

// ---- weapons ----

WeaponArchetype Human::GetWeaponType() const {
  contracts::IWeaponController* wc = weaponController.get();
  if (!wc || !wc->GetCurrentWeapon()) return WeaponArchetype::Melee;
  return wc->GetCurrentWeapon()->GetArchetype();
}

RangedWeaponType Human::GetRangedWeaponType() const {
  contracts::IWeaponController* wc = weaponController.get();
  auto* ranged = wc ? dynamic_cast<contracts::IRangedWeapon*>(wc->GetCurrentWeapon()) : nullptr;
  return ranged ? ranged->GetRangedWeaponType() : RangedWeaponType::None;
}

void Human::ChangeTypeOfWeapon(WeaponArchetype archetype) {
  if (contracts::IWeaponController* wc = weaponController.get()) wc->ActivateWeaponByType(archetype);
}

bool Human::CheckWeaponAmmoExist() const {
  contracts::IWeaponController* wc = weaponController.get();
  contracts::IWeapon* w = wc ? wc->GetCurrentWeapon() : nullptr;
  // A missing or non-ranged weapon has nothing to run out of, so the answer is true.
  if (!w || w->GetArchetype() != WeaponArchetype::Ranged) return true;
  auto* ranged = dynamic_cast<contracts::IRangedWeapon*>(w);
  return !ranged || ranged->AmmoCount() > 0;
}

void Human::Aim(bool aim) {
  if (contracts::IWeaponController* wc = weaponController.get()) aim ? wc->Aim() : wc->Hold();
}

void Human::Attack() {
  if (contracts::IWeaponController* wc = weaponController.get()) wc->Attack();
}

void Human::Attack(HitEntity* victim) {
  if (contracts::IWeaponController* wc = weaponController.get()) wc->Attack(victim);
}

void Human::Attack(Vector3 direction) {
  if (contracts::IWeaponController* wc = weaponController.get()) wc->Attack(direction);
}

void Human::CheckReloadOnWakeUp() {
  if (contracts::IWeaponController* wc = weaponController.get()) wc->CheckReloadOnWakeUp();
}

::AttackState Human::UpdateAttackState(bool attack) {
  // The same state object is refilled on each call, so nothing may linger from the last one.
  attackState.Clear();
  contracts::IWeaponController* wc = weaponController.get();
  contracts::IWeapon* w = wc ? wc->GetCurrentWeapon() : nullptr;
  auto* ranged = dynamic_cast<contracts::IRangedWeapon*>(w);
  if (ranged) attackState.RangedWeaponType = ranged->GetRangedWeaponType();
  if (!attack) return attackState;
  if (ranged) {
    // Aiming holds even while the weapon can't fire; CanAttack needs the Shoot state.
    attackState.Aim = true;
    attackState.RangedAttackState = ranged->GetRangedAttackState();
    attackState.CanAttack = attackState.RangedAttackState == ::RangedAttackState::Shoot;
  } else if (auto* melee = dynamic_cast<contracts::IMeleeWeapon*>(w)) {
    attackState.MeleeWeaponType = melee->GetMeleeType();
    // On cooldown the pose is kept through Aim, while CanAttack stays at its cleared value.
    if (w->IsOnCooldown()) {
      attackState.MeleeAttackState = ::MeleeAttackState::Idle;
      attackState.Aim = true;
    } else {
      attackState.MeleeAttackState = melee->GetMeleeAttackState();
      bool realMove = attackState.MeleeAttackState != ::MeleeAttackState::None &&
                      attackState.MeleeAttackState != ::MeleeAttackState::Idle;
      attackState.Aim = realMove;
      attackState.CanAttack = realMove;
    }
  }
  return attackState;
}

// ---- immunity ----

void Human::RDCollInvul(bool on) {
  // Counted so that overlapping requests nest: on, on, off leaves 1 and still immune. A surplus
  // off stays at 0 and can't cancel a later on.
  rdCollInvulCount = on ? rdCollInvulCount + 1 : std::max(0, rdCollInvulCount - 1);
  rdCollInvul = rdCollInvulCount > 0;
}

void Human::RDExpInvul(bool on) {
  rdExpInvulCount = on ? rdExpInvulCount + 1 : std::max(0, rdExpInvulCount - 1);
  rdExpInvul = rdExpInvulCount > 0;
}

void Human::RDFullInvul(bool on) {
  RDCollInvul(on);
  RDExpInvul(on);
}

// ---- ragdoll ----

void Human::ClearCurrentRagdoll() {
  if (GameObject* rag = currentRagdoll.get()) {
    // A specificRagdoll is drawn from the pool in ReplaceOnRagdoll and goes back there; the
    // PlayerManager's ragdoll is reused, so it is just hidden.
    if (specificRagdoll) {
      if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(rag);
      specificRagdoll = nullptr;
    } else {
      rag->SetActive(false);
    }
  }
  // The sinking component was added to the ragdoll for this fall alone and must not stay on one
  // that is reused.
  if (engine::Component* sinking = ragdollDrowning.get()) engine::Object::Destroy(sinking);
  ragdollDrowning = nullptr;
  currentRagdoll = nullptr;
}

void Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
  if (IsTransformer) {
    bool carForm = Transformer && Transformer->currentForm == TransformerForm::Car;
    // Through this overload a transformer gets a ragdoll only for a final fall outside its car
    // form.
    if (canWakeUp || carForm) return;
  }
  GameObject* ragdoll = nullptr;
  ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, Vector3 forceVector, bool isDrowning) {
  if (IsTransformer && canWakeUp) return;
  GameObject* ragdoll = nullptr;
  ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
  if (!ragdoll) return;
  // The push acts on the hips' rigidbody; a ragdoll without one is left with the copied hit
  // velocity.
  if (Transform* h = FindHips(ragdoll->transform()))
    if (auto* body = h->GetComponent<engine::Rigidbody>()) body->AddForce(forceVector, engine::ForceMode::Impulse);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, GameObject*& initRagdoll, bool isDrowning) {
  initRagdoll = nullptr;
  // Only a final fall picks a ragdoll by damage type; when that gives none, the PlayerManager's
  // ragdoll serves below.
  if (!canWakeUp && !IsTransformer)
    if (PlayerDieManager* die = PlayerDieManager::Instance()) specificRagdoll = die->GetSpecificRagdoll(LastDamageType);
  // A ragdoll already in place is posed anew instead of drawing a second one.
  if (!currentRagdoll) {
    if (specificRagdoll) {
      if (PoolManager* pool = PoolManager::instance()) currentRagdoll = pool->GetFromPool(specificRagdoll.get());
    } else if (PlayerManager* players = PlayerManager::Instance()) {
      currentRagdoll = players->PlayerRagdoll;
    }
  }
  GameObject* ragdoll = currentRagdoll.get();
  // Returns with initRagdoll null and the body still active; callers take null as failure.
  if (!ragdoll) {
    engine::Log::Error("Human '" + gameObject()->name() + "': no ragdoll to replace the body with");
    return;
  }
  Transform* rt = ragdoll->transform();
  rt->set_position(transform()->position());
  rt->set_rotation(transform()->rotation());

  // Caps the damage that feeds the push. With VelocityTreshold 50 and VelocityReduction 10, for
  // example, a hit of 80 counts as 50 and scales LastHitVector by 5.
  LastDamage = std::min(LastDamage, VelocityTreshold);
  velocityDamage = LastHitVector * (LastDamage / VelocityReduction);

  // Posed while inactive, so that it appears already in the body's pose and moving with the hit.
  ragdoll->SetActive(false);
  CopyTransformRecurse(rootModel ? rootModel->transform() : transform(), rt);
  ragdoll->SetActive(true);
  // Placed beside the body, not under it: the body is deactivated next and would hide a child.
  rt->SetParent(transform()->parent());
  initRagdoll = ragdoll;

  gameObject()->SetActive(false);
  if (mainRigidbody) mainRigidbody->set_velocity(Vector3::zero());
  if (AnimationController* ac = animController.get()) ac->Reset();

  if (isDrowning) {
    float water = engine::Mathf::NegativeInfinity;
    if (animController && animController->SurfaceSensor) water = animController->SurfaceSensor->CurrWaterSurfaceHeight();
    ragdollDrowning = core::Seam<contracts::IRagdollDrowning>::Get().AddTo(ragdoll, water, FindHips(rt));
  }

  if (!canWakeUp) {
    // With a DestroyTime of 0 or less no clearing is scheduled, as a DestroyRagdollTime of 0 means
    // none.
    if (DestroyTime > 0) DestroyRagdollTime = engine::Time::time() + DestroyTime;
    return;
  }

  if (RagdollWakeUper) {
    // A reused ragdoll may still carry its wake-up helper; a new one is drawn from the pool only
    // when none is found, so they don't pile up.
    auto* wake = ragdoll->GetComponentInChildren<contracts::IRagdollWakeUper>(true);
    if (!wake) {
      PoolManager* pool = PoolManager::instance();
      auto* tpl = dynamic_cast<const engine::Component*>(RagdollWakeUper.get());
      GameObject* copy = pool && tpl ? pool->GetFromPool(tpl->gameObject(), Vector3::zero(), engine::Quaternion::identity())
                                     : nullptr;
      wake = copy ? copy->GetComponent<contracts::IRagdollWakeUper>() : nullptr;
      if (wake) {
        Transform* parent = FindHips(rt);
        // The helper sits on the hips, which move with the physics, and falls back to the
        // ragdoll's root without them.
        copy->transform()->SetParent(parent ? parent : rt, false);
        copy->transform()->set_localPosition(Vector3::zero());
      }
    }
    if (wake) wake->Init(gameObject(), Health.Max, Health.Current, Defence, Faction);
  }
}

void Human::CopyTransformRecurse(Transform* model, Transform* ragdoll) {
  // World positions are written parent first; moving a parent afterwards would drag children
  // already placed.
  ragdoll->set_position(model->position());
  ragdoll->set_rotation(model->rotation());
  ragdoll->set_localScale(model->localScale());
  ragdoll->gameObject()->set_layer(LayerNumber);
  if (auto* body = ragdoll->GetComponent<engine::Rigidbody>()) body->set_velocity(velocityDamage);
  for (int i = 0; i < ragdoll->childCount(); ++i) {
    Transform* child = ragdoll->GetChild(i);
    for (int j = 0; j < model->childCount(); ++j) {
      Transform* match = model->GetChild(j);
      // Bones pair by name, so child order may differ; a ragdoll bone with no namesake keeps its
      // own local pose along with its whole branch.
      if (match->gameObject()->name() == child->gameObject()->name()) {
        CopyTransformRecurse(match, child);
        break;
      }
    }
  }
}

void Human::Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) {
  GameObject* ragdoll = nullptr;
  ReplaceOnRagdoll(true, ragdoll, false);
  if (!ragdoll) return;
  if (auto* body = ragdoll->GetComponentInChildren<engine::Rigidbody>())
    RopeDragAbility::Push(body, 6, 6, Vector3::zero(), hit, source);
}

// ---- death ----

void Human::OnDie() {
  HitEntity::OnDie();
  PoolManager* pool = PoolManager::instance();
  // A body already under the pool has been returned; going on would drop pickups and return it a
  // second time.
  if (pool && transform()->IsChildOf(pool->transform())) return;
  // Drops come first, while the body still stands where it died and holds its weapon.
  DropPickup();
  OnDieSpecific();
}

void Human::OnDieSpecific() {
  // Someone killed while lying as a ragdoll keeps that one.
  if (!currentRagdoll) ReplaceOnRagdoll(false, IsInWater);
  if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(gameObject());
}

void Human::DropPickup() {
  contracts::IPickUpManager* pickups = core::Seam<contracts::IPickUpManager>::Find();
  if (!pickups) return;
  Transform* t = transform();
  pickups->GenerateMoneyOnPoint(t->position() - t->forward());
  Vector3 front = t->position() + t->forward();
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  Player* player = pim ? pim->Player.get() : nullptr;
  // The spot in front holds one drop: a weak player's health pack takes precedence over
  // ammunition.
  if (player && player->Health.Current <= MinPlayerHealthToHealthPack) {
    pickups->GenerateHealthPackOnPoint(front);
    return;
  }
  contracts::IWeaponController* wc = weaponController.get();
  contracts::IWeapon* w = wc ? wc->GetCurrentWeapon() : nullptr;
  if (w && w->GetArchetype() == WeaponArchetype::Ranged) pickups->GenerateBulletsOnPoint(front, w->GetAmmoType());
}

// ---- hits ----

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                  float defenceReduction) {
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  // Damage without an owner, such as drowning, raises no alarm.
  if (owner)
    core::Seam<contracts::IEntityManager>::Get().OverallAlarm(owner, this, transform()->position(), AlarmShoutRange);
}

void Human::Drowning(float waterHeight, float multiplier) {
  if (Dead) return;
  // Scaled by frame time: DamagePerDrow 10 with multiplier 2 asks for 20 damage per second,
  // whatever the frame rate.
  OnHit(DamageType::Water, nullptr, DamagePerDrow * multiplier * engine::Time::deltaTime(), Vector3::zero(),
        Vector3::zero(), 0);
}

void Human::OnCollisionEnter(const engine::Collision& collision) {
  // Without a wake-up helper a knocked-down body couldn't get up again, so its collisions are
  // ignored.
  if (!RagdollWakeUper || IsInWater || collision.contacts.empty()) return;
  const engine::ContactPoint& contact = collision.contacts.front();
  // Speed along the contact normal, so a grazing slide weighs little and a head-on impact fully.
  float d = Vector3::Dot(collision.relativeVelocity, contact.normal);
  if (collision.gameObject && collision.gameObject->layer() == BigDynamicLayerNumber && BigDynamicLayerNumber >= 0 &&
      !IsPlayerBody())
    d *= OnBigDynamicCollisionForceCounter;
  // Above 0.2 means the relative velocity lies within about 78 degrees of the facing direction.
  if (Vector3::Dot(transform()->forward(), collision.relativeVelocity.normalized()) > 0.2f)
    d *= OnBackCollisionRelativeForceCouter;
  if (std::fabs(d) < OnCollisionKnockingTreshold) return;
  HitEntity* driver = nullptr;
  // The driver becomes the owner of the hit, so the alarm in OnHit names them rather than the
  // vehicle.
  if (collision.gameObject)
    if (auto* vehicle = collision.gameObject->GetComponent<contracts::IVehicleStatus>()) driver = vehicle->GetVehicleDriver();
  OnHit(DamageType::Collision, driver, d, contact.point, contact.normal.normalized(), 0);
  OnCollisionSpecific(collision);
}

void Human::OnCollisionSpecific(const engine::Collision&) {
  // The collision damage has been dealt by now; immunity prevents just the fall.
  if (Dead || rdCollInvul) return;
  ReplaceOnRagdoll(true, false);
}

// ---- movement checks ----

void Human::Awake() {
  HitEntity::Awake();
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { VelocityCheck(); }, 1.0f);
  lastPosition = transform()->position();
  if (CharacterLayerNumber == -1) CharacterLayerNumber = engine::LayerMask::NameToLayer("Character");
  if (BigDynamicLayerNumber == -1) BigDynamicLayerNumber = engine::LayerMask::NameToLayer("BigDynamic");
  if (RagdollWakeUper)
    if (PoolManager* pool = PoolManager::instance())
      pool->InitPoolingPrefab(dynamic_cast<const engine::Component*>(RagdollWakeUper.get()), 2);
}

void Human::OnEnable() {
  // A body moved while disabled would otherwise show a huge speed at the next check; the timer
  // adds a grace period on top.
  lastPosition = transform()->position();
  checkSpeedTimer = CheckSpeedTime;
  if (!animController) animController = GetComponent<AnimationController>();
}

void Human::FixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
  if (AnimationController* ac = animController.get())
    if (SurfaceSensor* s = ac->SurfaceSensor.get()) IsInWater = s->InWater();
  if (DestroyRagdollTime != 0 && engine::Time::time() >= DestroyRagdollTime) {
    ClearCurrentRagdoll();
    DestroyRagdollTime = 0;
  }
}

void Human::VelocityCheck() {
  Vector3 now = transform()->position();
  float elapsed = slowUpdateProc ? slowUpdateProc->DeltaTime() : 1.0f;
  Vector3 moved = now - lastPosition;
  // Height is ignored, so a fall alone does not count as speed. Moving 6 units in 0.5 seconds
  // gives 12.
  moved.y = 0;
  float speed = elapsed > 0 ? moved.magnitude() / elapsed : 0;
  lastPosition = now;
  // During the grace period lastPosition still advances, so the first real check covers one
  // interval.
  if (checkSpeedTimer > 0) {
    checkSpeedTimer -= elapsed;
    return;
  }
  if (speed > MinVelocityToFall && !rdCollInvul) ReplaceOnRagdoll(true, false);
}

// ---- water and footsteps ----

void Human::Swim() {
  AnimationController* ac = animController.get();
  SurfaceSensor* sensor = ac ? ac->SurfaceSensor.get() : nullptr;
  if (sensor) {
    Vector3 p = transform()->position();
    float target = sensor->CurrWaterSurfaceHeight() + SwimOffset;
    // SwimLerpMult 2 at 0.02 seconds closes 4% of the gap per step; the clamp stops a long frame
    // from overshooting.
    float t = engine::Mathf::Clamp(SwimLerpMult * engine::Time::deltaTime(), 0.0f, 1.0f);
    p.y = engine::Mathf::Lerp(p.y, target, t);
    transform()->set_position(p);
  }
  if (contracts::IWeaponController* wc = weaponController.get()) {
    contracts::IWeapon* w = wc->GetCurrentWeapon();
    // Tested by name so that the fists aren't activated anew on every call.
    if (!w || w->GetName() != "Fists") wc->ActivateFists();
  }
}

void Human::Footsteps() {
  AnimationController* ac = animController.get();
  SurfaceSensor* sensor = ac ? ac->SurfaceSensor.get() : nullptr;
  engine::AudioSource* source = AudioSource.get();
  if (!ac || !sensor || !source) return;
  bool inWater = sensor->InWater();
  if (!sensor->AboveGround() && !inWater) return;
  // The stronger axis counts: 0.5 forward and 0.2 sideways give a pace of 1.
  float pace = std::max(std::fabs(ac->GetForwardAmount()), std::fabs(ac->GetStrafeAmount())) * 2;
  if (pace <= 0.6f) pace /= lowInputMultiplier;
  if (pace <= 0.1f) return;
  const auto& clips = inWater ? SwimSplashes : footsteps;
  // A reference, so the advance below also moves on the clip played at the end.
  int& index = inWater ? SplashIndex : footstepIndex;
  if (clips.empty()) return;
  if (index >= static_cast<int>(clips.size())) index = 0;
  if (!source->isPlaying()) {
    source->set_clip(clips[static_cast<size_t>(index)]);
    source->Play();
    timeToClipEnd = clips[static_cast<size_t>(index)] ? clips[static_cast<size_t>(index)]->length() : 0;
    return;
  }
  // Pace shortens the wait: a 0.5 second clip at pace 2 leads to the next step after 0.25 seconds.
  timeToClipEnd -= pace * engine::Time::deltaTime();
  if (timeToClipEnd > 0) return;
  // Both lists advance together; the empty test avoids a remainder by zero in the one not in use.
  footstepIndex = footsteps.empty() ? 0 : (footstepIndex + 1) % static_cast<int>(footsteps.size());
  SplashIndex = SwimSplashes.empty() ? 0 : (SplashIndex + 1) % static_cast<int>(SwimSplashes.size());
  timeToClipEnd = source->clip() ? source->clip()->length() : 0;
  source->PlayOneShot(clips[static_cast<size_t>(index)]);
}

void Human::Bind() {
  engine::RegisterType<Human>("Human")
      .Base<HitEntity>()
      .Field("Remote", &Human::Remote)
      .Field("SwimOffset", &Human::SwimOffset)
      .Field("SwimLerpMult", &Human::SwimLerpMult)
      .Field("DamagePerDrow", &Human::DamagePerDrow)
      .Field("Ragdoll", &Human::Ragdoll)
      .Field("RagdollWakeUper", &Human::RagdollWakeUper)
      .Field("DestroyTime", &Human::DestroyTime)
      .Field("LayerNumber", &Human::LayerNumber)
      .Field("rootModel", &Human::rootModel)
      .Field("IsTransformer", &Human::IsTransformer)
      .Field("Transformer", &Human::Transformer)
      .Field("OnCollisionKnockingTreshold", &Human::OnCollisionKnockingTreshold);
}
