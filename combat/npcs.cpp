// The NPC root, its status, its controllers' base and its small helpers.
#include <cmath>
#include <stdexcept>

#include "contracts/i_player.h"
#include "contracts/i_player_die_manager.h"
#include "contracts/i_stats_manager.h"
#include "contracts/i_transformer.h"
#include "contracts/i_water_sensor.h"
#include "contracts/i_player_interactions_manager.h"
#include "contracts/rope_drag_ability.h"
#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/dummy_npc_sensor.h"
#include "combat/entity_manager.h"
#include "combat/factions_manager.h"
#include "combat/humanoid_npc.h"
#include "combat/humanoid_status_npc.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_drowning.h"
#include "contracts/i_vehicle_status.h"
#include "contracts/ragdoll_mark.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/specific_npc_links.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "combat/talking_object.h"
#include "core/game_manager.h"
#include "core/sector_manager.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// ---- controller base ----

void BaseControllerNPC::Init(BaseNPC* controlledNPC) {
  CurrentControlledNpc = controlledNPC;
  IsInited = true;
  // Each controller can bring its own animation set. One without an AnimatorWithController leaves
  // the NPC's animator as the previous controller set it.
  if (engine::Animator* src = AnimatorWithController.get())
    if (controlledNPC && controlledNPC->NPCAnimator)
      controlledNPC->NPCAnimator->set_runtimeAnimatorController(src->runtimeAnimatorController());
}

void BaseControllerNPC::DeInit() {
  CurrentControlledNpc = nullptr;
  IsInited = false;
}

// ---- BaseNPC ----

BaseNPC::BaseNPC(const BaseNPC& o)
    : engine::Behaviour(o),
      IInitable(o),
      Controllers(o.Controllers),
      QuietControllerType(o.QuietControllerType),
      NPCRigidbody(o.NPCRigidbody),
      NPCAnimator(o.NPCAnimator),
      RootModel(o.RootModel),
      SpecificNpcLinks(o.SpecificNpcLinks),
      StatusNpc(o.StatusNpc),
      NPCPhrases(o.NPCPhrases),
      WaterSensor(o.WaterSensor) {}

// Links that are already set are kept; the searches fill in just the empty ones. The sector check
// is wrapped in a slow updater with a period of 1, which FixedUpdate drives.
void BaseNPC::Awake() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SectorCheck(); }, 1.0f);
  if (!WaterSensor) WaterSensor = GetComponentInChildren<contracts::IWaterSensor>(true);
  if (!StatusNpc) StatusNpc = GetComponent<BaseStatusNPC>();
  if (!SpecificNpcLinks) SpecificNpcLinks = GetComponent<SpecificNPCLinks>();
  if (!NPCAnimator) NPCAnimator = GetComponentInChildren<engine::Animator>(true);
  if (!NPCRigidbody) NPCRigidbody = GetComponent<engine::Rigidbody>();
}

// Starts the NPC on its quiet controller and arms the delay that keeps SectorCheck from returning
// a newly spawned NPC to the pool straight away.
void BaseNPC::Init() {
  ChangeController(QuietControllerType);
  toCheckSectorTimer = ToCheckSectorTime;
}

// The fields are cleared before the controller is shut down, so code called from its DeInit or
// from the pool already sees an NPC without a controller. The type is reset even when the handle
// is empty.
void BaseNPC::DeInitCurrentController() {
  BaseControllerNPC* c = currentNpcController.get();
  currentNpcController = nullptr;
  currentControllerType = NPCControllerType::None;
  if (!c) return;
  c->DeInit();
  if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(c->gameObject());
}

void BaseNPC::ChangeController(NPCControllerType type) {
  BaseControllerNPC* c = nullptr;
  ChangeController(type, c);
}

// Swaps the running controller for a pooled copy of the one linked to the type and hands it back
// through the reference. The result is null when there is no pool or the pool gives nothing; the
// type then stays None, so a later call tries again.
void BaseNPC::ChangeController(NPCControllerType type, BaseControllerNPC*& controller) {
  // Asking for the running type keeps that controller and its state. The handle is tested as well,
  // because a matching type is no use once the controller itself is gone.
  if (type == currentControllerType && currentNpcController) {
    controller = currentNpcController.get();
    return;
  }
  DeInitCurrentController();
  const NPCControllerLink* link = nullptr;
  // The first link with the type wins; later duplicates are ignored.
  for (const NPCControllerLink& l : Controllers)
    if (l.ControllerType == type) {
      link = &l;
      break;
    }
  // A missing link is a setup error and throws. The old controller has been released by then, so
  // the NPC has none when the exception leaves.
  if (!link || !link->Controller)
    throw std::runtime_error("Controller type '" + std::string(engine::EnumName(type)) + "' for NPC '" +
                             gameObject()->name() + "' not assigned!");
  PoolManager* pool = PoolManager::instance();
  BaseControllerNPC* c = pool ? pool->GetFromPool(link->Controller.get(), transform()->position(), transform()->rotation())
                              : nullptr;
  controller = c;
  if (!c) return;
  c->transform()->SetParent(transform(), true);
  // Both fields are set before Init, so the new controller is already the NPC's current one while
  // it initialises.
  currentNpcController = c;
  currentControllerType = type;
  c->Init(this);
}

// Turns the NPC smart and gives it the disturber as a target. Alarms from friendly factions are
// dropped before the switch, so they don't disturb the controller that is running.
void BaseNPC::OnAlarm(HitEntity* disturber) {
  BaseStatusNPC* status = StatusNpc.get();
  if (!disturber || !status) return;
  if (FactionsManager::GetRelations(disturber->Faction, status->Faction) == Relations::Friendly) return;
  BaseControllerNPC* c = nullptr;
  ChangeController(NPCControllerType::Smart, c);
  // The Smart link could hold another controller class, or the pool could give none; then no
  // target is added.
  if (auto* smart = dynamic_cast<SmartHumanoidController*>(c)) {
    smart->AddPersonalTarget(disturber);
    smart->InitBackToDummyLogic();
  }
}

void BaseNPC::TryTalk(npc_types::PhraseType type) {
  if (TalkingObject* t = NPCPhrases.get()) t->TalkPhraseOfType(type);
}

void BaseNPC::SectorCheck() {
  // Counts the delay down, then checks on each later tick, since the timer isn't armed again. With
  // ToCheckSectorTime 3 and steps of 1, three ticks only count and the fourth does the first
  // check.
  if (toCheckSectorTimer > 0) {
    toCheckSectorTimer -= slowUpdateProc ? slowUpdateProc->UpdateTime() : 1.0f;
    return;
  }
  SectorManager* sectors = SectorManager::instance();
  if (sectors && !sectors->IsInActiveSector(transform()->position()))
    if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(gameObject());
}

void BaseNPC::FixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

// Works only under the smart controller, which owns the animation layer that performs the smash.
// The NPC's own object is passed in the list along with its status.
void HumanoidNPC::Smash() {
  if (auto* smart = dynamic_cast<SmartHumanoidController*>(CurrentController()))
    if (SmartHumanoidAnimationController* a = smart->AnimationController.get())
      a->Smash(StatusNpc.get(), {gameObject()});
}

// ---- BaseStatusNPC ----

void BaseStatusNPC::Awake() {
  HitEntity::Awake();
  // The member BaseNPC hides the class of the same name inside this class, hence the leading ::
  // here and below.
  if (!BaseNPC) BaseNPC = GetComponent<::BaseNPC>();
  isTransformer = GetComponent<contracts::ITransformer>() != nullptr;
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, 1.0f);
  // -1 means that no layer number is known yet. OnCollisionEnter ignores the layer while the
  // number is negative.
  if (bigDynamicLayerNumber == -1) bigDynamicLayerNumber = engine::LayerMask::NameToLayer("BigDynamic");
}

void BaseStatusNPC::OnEnable() {
  // Taken afresh on each enable, so the jump from where a pooled NPC was last used to its new
  // place doesn't count as speed. The timer also holds back the fall check for a while.
  lastPosition = transform()->position();
  checkSpeedTimer = CheckSpeedTime;
}

void BaseStatusNPC::Init() { HitEntity::Initialization(true, true); }

void BaseStatusNPC::OnStatusAlarm(HitEntity* disturber) {
  if (::BaseNPC* n = BaseNPC.get()) n->OnAlarm(disturber);
}

void BaseStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                          float defenceReduction) {
  // Neighbours are alarmed before the damage is applied, while this NPC is still in place even if
  // the hit kills it. Damage without an owner, such as drowning, raises no alarm.
  if (owner) EntityManager::Instance()->OverallAlarm(owner, this, transform()->position(), AlarmShoutRange);
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnDie() {
  // A second call on a dead NPC stops here, so it can't drop loot or go back to the pool twice.
  if (Dead) return;
  HitEntity::OnDie();
  // Has to come before the return to the pool, because the drops are placed around the NPC's
  // current position.
  DropPickup();
  if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(gameObject());
}

void BaseStatusNPC::DropPickup() {
  PickUpManager* pickups = PickUpManager::Instance();
  if (!pickups) return;
  contracts::IStatsManager* stats = core::Seam<contracts::IStatsManager>::Find();
  float h = stats ? stats->GetPlayerStat(StatsList::HealthPickupChance) : 0;
  float a = stats ? stats->GetPlayerStat(StatsList::BodyArmorPickupChance) : 0;
  // A chance stat of 10 gives a threshold of 0.8, so about one roll in five beats it; at 50 the
  // threshold is 0 and nearly every roll does. Without a stats manager the threshold is 1.
  float healthThreshold = 1 - h / 50, armorThreshold = 1 - a / 50;
  float r1 = engine::Random::value(), r2 = engine::Random::value();
  Transform* t = transform();
  Vector3 pos = t->position();
  HitEntity* player = core::Seam<contracts::IPlayerInteractionsManager>::Get().PlayerEntity();
  bool robotGame = GameManager::Instance() && GameManager::Instance()->IsTransformersGame;
  // A badly hurt player gets the health and armour rolls in every game mode, but no money or
  // energy. This test comes first so that it also overrides the robot game's rules below.
  if (player && player->Health.Current <= player->Health.Max * MinPlayerHealthProcentForHealthPack) {
    if (r1 > healthThreshold) pickups->GenerateHealthPackOnPoint(pos + t->forward(), PickUpManager::HealthPackType::Large);
    if (r2 > armorThreshold) pickups->GenerateBodyArmorOnPoint(pos - t->forward());
    return;
  }
  // In the robot game a transformer drops energy and any other NPC drops nothing. Health, armour
  // and money below are for the ordinary game.
  if (isTransformer && robotGame) {
    pickups->GenerateEnergyOnPoint(pos + t->right());
    return;
  }
  if (robotGame) return;
  if (r1 > healthThreshold) pickups->GenerateHealthPackOnPoint(pos + t->forward(), PickUpManager::HealthPackType::Large);
  if (r2 > armorThreshold) pickups->GenerateBodyArmorOnPoint(pos - t->forward());
  pickups->GenerateMoneyOnPoint(pos + t->right());
}

// Finds who to blame for being run over: the driver of the vehicle that the colliding object
// belongs to. Null for anything else, and OnHit then treats the hit as having no owner.
HitEntity* BaseStatusNPC::FindCollisionDriver(const engine::Collision& collision) const {
  if (!collision.gameObject) return nullptr;
  auto* vehicle = collision.gameObject->GetComponentInParent<contracts::IVehicleStatus>();
  return vehicle ? vehicle->GetVehicleDriver() : nullptr;
}

void BaseStatusNPC::OnCollisionEnter(const engine::Collision& collision) {
  // The impact is measured against a contact normal, so a collision without contacts can't be
  // judged.
  if (collision.contacts.empty()) return;
  const engine::ContactPoint& c = collision.contacts.front();
  // Only the part of the velocity along the normal counts: a speed of 10 straight along it gives
  // 10, at 60 degrees to it 5, and a pure graze 0.
  float impact = Vector3::Dot(collision.relativeVelocity, c.normal);
  if (collision.gameObject && bigDynamicLayerNumber >= 0 && collision.gameObject->layer() == bigDynamicLayerNumber)
    impact *= OnBigDynamicCollisionForceCounter;
  // A dot product above 0.2 means the relative velocity lies within about 78 degrees of the NPC's
  // forward direction. This factor multiplies with the one for big objects, so both can apply to
  // one hit.
  if (Vector3::Dot(transform()->forward(), collision.relativeVelocity.normalized()) > 0.2f)
    impact *= OnBackCollisionRelativeForceCouter;
  // Compared after the factors: an impact of 4 with a factor of 3 counts as 12. Weaker contacts
  // cause neither damage nor a fall.
  if (std::fabs(impact) < OnCollisionKnockingTreshold) return;
  OnHit(DamageType::Collision, FindCollisionDriver(collision), impact, c.point, c.normal.normalized(), 0);
  OnCollisionSpecific(&collision);
}

// Makes an NPC that is being carried along too fast fall over, even without a collision. Height is
// left out, so a move of (3, -2, 4) in one second is a speed of 5 and plain falling doesn't count.
void BaseStatusNPC::SlowUpdate() {
  float interval = slowUpdateProc ? slowUpdateProc->UpdateTime() : 1.0f;
  Vector3 now = transform()->position();
  Vector3 moved = now - lastPosition;
  moved.y = 0;
  float speed = moved.magnitude() / interval;
  // Stored before the timer can return, so the first speed that is judged covers one interval and
  // not the whole waiting time.
  lastPosition = now;
  if (checkSpeedTimer > 0) {
    checkSpeedTimer -= interval;
    return;
  }
  // Null says that speed, not a collision, caused the fall, so an override can't rely on having
  // collision data.
  if (speed > MinVelocityToFall) OnCollisionSpecific(nullptr);
}

void BaseStatusNPC::FixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

// ---- HumanoidStatusNPC ----

HumanoidStatusNPC::HumanoidStatusNPC(const HumanoidStatusNPC& o)
    : BaseStatusNPC(o),
      IDraggable(o),
      WaterSensor(o.WaterSensor),
      Ragdollable(o.Ragdollable),
      Ragdoll(o.Ragdoll),
      RagdollDestroyTime(o.RagdollDestroyTime),
      RagdollWakeUper(o.RagdollWakeUper),
      IsTransformer(o.IsTransformer) {}

void HumanoidStatusNPC::Awake() {
  BaseStatusNPC::Awake();
  if (SmallDynamicLayerNumber == -1) SmallDynamicLayerNumber = engine::LayerMask::NameToLayer("SmallDynamic");
  if (!WaterSensor) WaterSensor = GetComponent<contracts::IWaterSensor>();
}

void HumanoidStatusNPC::Init() {
  BaseStatusNPC::Init();
  if (contracts::IWaterSensor* s = WaterSensor.get()) s->Init();
}

// Forgets the ragdoll without returning it to the pool. Replace refuses to work while
// currentRagdoll is set, so a reused NPC needs it empty to fall again.
void HumanoidStatusNPC::DeInit() {
  currentRagdoll = nullptr;
  currentWakeUper = nullptr;
  IsInWater = false;
}

// Adds the drowning test to the base speed check. With the surface at 4, an NPC at height 2 is
// under it (3.6 < 4), while one at 2.5 is not (4.1).
void HumanoidStatusNPC::SlowUpdate() {
  BaseStatusNPC::SlowUpdate();
  // Held under the water's surface: drowning, once a second.
  if (contracts::IWaterSensor* s = WaterSensor.get())
    if (!Dead && s->InWater() && transform()->position().y + 1.6f < s->CurrWaterSurfaceHeight())
      Drowning(s->CurrWaterSurfaceHeight(), 1);
}

void HumanoidStatusNPC::Drowning(float waterHight, float drowningDamageCounter) {
  // The water state is recorded before the hit, because the hit may kill the NPC and Replace reads
  // both values to make the new ragdoll float.
  IsInWater = true;
  LastWaterHeight = waterHight;
  OnHit(DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning, Vector3::zero(), Vector3::zero(), 0);
}

Transform* HumanoidStatusNPC::GetRagdollHips() const {
  return currentRagdoll ? currentRagdoll->transform()->Find(HipsPath) : nullptr;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                              float defenceReduction) {
  // The attack is reported before the damage is applied, so it's on record even when this hit
  // kills. The amount of damage plays no part.
  if (owner && owner->Faction == ::Faction::Player)
    if (FactionsManager* f = FactionsManager::instance()) f->PlayerAttackHuman(this);
  BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

// Does the human part of dying before the base class drops the loot and returns the NPC to the
// pool. The ragdoll must be made first, as it copies the pose and position of the living model.
void HumanoidStatusNPC::OnDie() {
  if (Dead) return;
  // The crime is judged by the last hit's owner, so a death goes to the player only if the
  // player's faction dealt that hit.
  if (LastHitOwner && LastHitOwner->Faction == ::Faction::Player)
    if (FactionsManager* f = FactionsManager::instance()) f->CommitedACrime();
  // A standing NPC gets a ragdoll that can't wake; Ragdollable isn't asked here. One that is
  // already lying as a ragdoll keeps it, and only its wake-up helper is shut down.
  if (!currentRagdoll) {
    ReplaceOnRagdoll(false);
  } else if (::RagdollWakeUper* w = currentWakeUper.get()) {
    w->DeInitRagdoll(true, false, false);
  }
  BaseStatusNPC::OnDie();
}

void HumanoidStatusNPC::OnCollisionSpecific(const engine::Collision*) {
  // A living NPC can get up again afterwards, a dead one can't.
  if (Ragdollable) ReplaceOnRagdoll(!Dead);
}

// Pulls the NPC on a rope as a ragdoll. The controller and its target are set up first, because
// replacing the NPC switches its object off.
void HumanoidStatusNPC::Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) {
  if (!Ragdollable) return;
  if (::BaseNPC* n = BaseNPC.get()) {
    BaseControllerNPC* c = nullptr;
    n->ChangeController(::BaseNPC::NPCControllerType::Smart, c);
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(c)) {
      if (HitEntity* player = core::Seam<contracts::IPlayerInteractionsManager>::Get().PlayerEntity())
        smart->AddPersonalTarget(player);
      smart->InitBackToDummyLogic();
    }
  }
  GameObject* ragdoll = nullptr;
  ReplaceOnRagdoll(true, ragdoll);
  // Null when no new ragdoll was made, for example because the NPC already has one; the rope then
  // pulls nothing.
  if (!ragdoll) return;
  if (Transform* hips = ragdoll->transform()->Find(HipsPath))
    if (auto* body = hips->GetComponent<engine::Rigidbody>()) RopeDragAbility::Push(body, 6, 6, Vector3::zero(), hit, source);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
  GameObject* r = nullptr;
  Replace(canWakeUp, -1, r);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, Vector3 forceVector) {
  GameObject* r = nullptr;
  Replace(canWakeUp, -1, r);
  if (!r) return;
  if (Transform* hips = r->transform()->Find(HipsPath))
    if (auto* body = hips->GetComponent<engine::Rigidbody>()) body->AddForce(forceVector, engine::ForceMode::Impulse);
}

// Passes on an explicit health for waking up. The other overloads pass -1, which means the NPC's
// current health.
void HumanoidStatusNPC::ReplaceOnRagdoll(float health, GameObject*& initedRagdoll) { Replace(true, health, initedRagdoll); }

void HumanoidStatusNPC::ChangeControllerToSmart() {
  if (::BaseNPC* base = BaseNPC.get()) base->ChangeController(::BaseNPC::NPCControllerType::Smart);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, GameObject*& initedRagdoll) { Replace(canWakeUp, -1, initedRagdoll); }

// Swaps the NPC for a pooled ragdoll in the same pose. It picks a template, copies the pose, hides
// the NPC, then prepares the ragdoll either to wake up or to be cleared away. The reference stays
// null if no ragdoll could be made.
void HumanoidStatusNPC::Replace(bool canWakeUp, float health, GameObject*& initedRagdoll) {
  initedRagdoll = nullptr;
  // One ragdoll at a time: a second fall while one is lying changes nothing.
  if (!Ragdoll || currentRagdoll) return;
  PoolManager* pool = PoolManager::instance();
  if (!pool) return;
  const GameObject* tpl = Ragdoll.get();
  // A special ragdoll for the kind of damage is used only for a body that won't get up, and never
  // for a transformer. Without one the usual template stays.
  if (!canWakeUp && !IsTransformer)
    if (contracts::IPlayerDieManager* die = core::Seam<contracts::IPlayerDieManager>::Find())
      if (GameObject* specific = die->GetSpecificRagdoll(LastDamageType)) tpl = specific;
  GameObject* rag = pool->GetFromPool(tpl, transform()->position(), transform()->rotation());
  if (!rag) return;
  engine::Handle<HumanoidStatusNPC> self(this);
  engine::Handle<GameObject> rh(rag);
  // The callback may run long after the NPC is gone, so it holds handles and not pointers. It also
  // compares the ragdolls, so the return of an old one doesn't clear a newer one.
  pool->AddBeforeReturnEvent(rag, [self, rh](GameObject*) {
    if (HumanoidStatusNPC* s = self.get())
      if (s->currentRagdoll.get() == rh.get()) s->ForgetRagdoll();
  });
  currentRagdoll = rag;
  // Damage is capped before it becomes speed, and the cap is written back to LastDamage. With a
  // threshold of 50 and a reduction of 10, damage 80 counts as 50 and the start velocity is 5
  // times the hit vector.
  float d = std::min(LastDamage, VelocityTreshold);
  LastDamage = d;
  ragdollStartVelocity = LastHitVector * (d / VelocityReduction);
  // Kept inactive while its bones are moved, so it isn't seen or simulated half posed.
  rag->SetActive(false);
  ::BaseNPC* npc = BaseNPC.get();
  GameObject* model = npc && npc->RootModel ? npc->RootModel.get() : gameObject();
  CopyTransformRecurse(model->transform(), rag->transform());
  // The copy placed the root where the model's root is; the NPC's own position and rotation
  // replace that.
  rag->transform()->set_position(transform()->position());
  rag->transform()->set_rotation(transform()->rotation());
  rag->SetActive(true);
  rag->transform()->SetParent(nullptr, true);
  // The NPC is only hidden, not returned to the pool, because the wake-up helper is given this
  // object below.
  gameObject()->SetActive(false);
  Transform* hips = rag->transform()->Find(HipsPath);
  if (IsInWater && hips) {
    auto* floating = rag->AddComponent<RagdollDrowning>();
    floating->Init(LastWaterHeight, hips);
    // The ragdoll is pooled, so the floating component added for this use is destroyed before it
    // goes back. Otherwise its next user would float on dry land.
    engine::Handle<RagdollDrowning> fh(floating);
    pool->AddBeforeReturnEvent(rag, [fh](GameObject*) {
      if (RagdollDrowning* f = fh.get()) engine::Object::Destroy(f);
    });
  }
  initedRagdoll = rag;
  if (canWakeUp) {
    ::RagdollWakeUper* w = rag->GetComponentInChildren<::RagdollWakeUper>(true);
    // A helper built into the ragdoll comes first; one from the pool is used only if there is
    // none. It hangs on the hips, or on the root if the hips aren't found.
    if (!w && RagdollWakeUper) {
      w = pool->GetFromPool(RagdollWakeUper.get());
      if (w) {
        w->transform()->SetParent(hips ? hips : rag->transform(), false);
        w->transform()->set_localPosition(Vector3::zero());
      }
    }
    currentWakeUper = w;
    // Any health from 0 up is taken as given; a negative one means the current health.
    if (w) w->Init(gameObject(), Health.Max, health >= 0 ? health : Health.Current, Defence, Faction);
  } else {
    ::RagdollWakeUper::SetupRagdollMark(hips ? hips->gameObject() : rag);
    // A time of 0 or less schedules no return, so the body stays until something else removes it.
    if (RagdollDestroyTime > 0) pool->ReturnToPoolWithDelay(rag, RagdollDestroyTime);
  }
}

// Poses the ragdoll from the model, parent before child, since moving a parent carries its
// children along. Each visited bone with a body also gets the start velocity, so the ragdoll moves
// off as one piece.
void HumanoidStatusNPC::CopyTransformRecurse(Transform* source, Transform* ragdoll) {
  ragdoll->set_position(source->position());
  ragdoll->set_rotation(source->rotation());
  ragdoll->set_localScale(source->localScale());
  if (SmallDynamicLayerNumber >= 0) ragdoll->gameObject()->set_layer(SmallDynamicLayerNumber);
  if (auto* body = ragdoll->GetComponent<engine::Rigidbody>()) body->set_velocity(ragdollStartVelocity);
  for (int i = 0; i < ragdoll->childCount(); ++i) {
    Transform* child = ragdoll->GetChild(i);
    // Bones are matched by name among the direct children only. One without a match keeps its
    // template pose, gets just the velocity, and its own children aren't visited.
    Transform* match = source->Find(child->gameObject()->name());
    if (match && match->parent() == source) CopyTransformRecurse(match, child);
    else if (auto* body = child->GetComponent<engine::Rigidbody>()) body->set_velocity(ragdollStartVelocity);
  }
}

// ---- voice ----

void TalkingObject::Awake() { audioSource = GetComponent<engine::AudioSource>(); }

// Says a random clip from the first phrase of this type, unless an earlier call still holds the
// voice back. Nothing to say, or an empty clip, starts no waiting time.
void TalkingObject::TalkPhraseOfType(PhraseType type) {
  float now = engine::Time::time();
  if (now < nextAvaibleTalkTime) return;
  const Phrase* phrase = nullptr;
  for (const Phrase& p : Phrases)
    if (p.Type == type) {
      phrase = &p;
      break;
    }
  if (!phrase || phrase->Clips.empty()) return;
  const auto& clip = phrase->Clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(phrase->Clips.size())))];
  if (!clip) return;
  // The wait applies even if the roll below fails, so repeated calls can't keep rolling until one
  // succeeds. A clip of 2 seconds with a cooldown factor of 3 blocks for 2 after a failed roll and
  // 6 after a spoken one.
  float wait = clip->length();
  if (engine::Random::value() <= phrase->ChanceToProc) {
    if (engine::AudioSource* s = audioSource.get()) s->PlayOneShot(clip);
    wait *= SuccessfulPhraseCooldownCounter;
  }
  nextAvaibleTalkTime = now + wait;
}

bool TalkingObject::IsGreetingAvaible() {
  // The parent is looked up on first use and kept. Greetings are possible only while that NPC runs
  // its Simple controller, so not once it has turned smart.
  if (!parentNPC) parentNPC = GetComponentInParent<BaseNPC>();
  return parentNPC && parentNPC->CurrentControllerType() == BaseNPC::NPCControllerType::Simple;
}

// ---- registration ----

void BaseControllerNPC::Bind() {
  engine::RegisterType<BaseControllerNPC>("BaseControllerNPC").Field("AnimatorWithController", &BaseControllerNPC::AnimatorWithController);
}
void BaseNPC::NPCControllerLink::Bind() {
  engine::RegisterType<NPCControllerLink>("BaseNPC+NPCControllerLink")
      .Field("ControllerType", &NPCControllerLink::ControllerType)
      .Field("Controller", &NPCControllerLink::Controller);
}
// Only setup fields are registered. The current controller and the sector timer are run state,
// which Init and ChangeController set up.
void BaseNPC::Bind() {
  engine::RegisterType<BaseNPC>("BaseNPC")
      .Field("Controllers", &BaseNPC::Controllers)
      .Field("QuietControllerType", &BaseNPC::QuietControllerType)
      .Field("NPCRigidbody", &BaseNPC::NPCRigidbody)
      .Field("NPCAnimator", &BaseNPC::NPCAnimator)
      .Field("RootModel", &BaseNPC::RootModel)
      .Field("SpecificNpcLinks", &BaseNPC::SpecificNpcLinks)
      .Field("StatusNpc", &BaseNPC::StatusNpc)
      .Field("NPCPhrases", &BaseNPC::NPCPhrases)
      .Field("WaterSensor", &BaseNPC::WaterSensor);
}
// Adds no fields of its own; the base link brings in those of BaseNPC.
void HumanoidNPC::Bind() { engine::RegisterType<HumanoidNPC>("HumanoidNPC").Base<BaseNPC>(); }
void SpecificNPCLinks::Bind() {
  engine::RegisterType<SpecificNPCLinks>("SpecificNPCLinks")
      .Field("Hips", &SpecificNPCLinks::Hips)
      .Field("Head", &SpecificNPCLinks::Head)
      .Field("LeftHand", &SpecificNPCLinks::LeftHand)
      .Field("RightHand", &SpecificNPCLinks::RightHand)
      .Field("ModelColliders", &SpecificNPCLinks::ModelColliders)
      .Field("UsingWeapons", &SpecificNPCLinks::UsingWeapons)
      .Field("SmartActionType", &SpecificNPCLinks::SmartActionType)
      .Field("SmartSprintTime", &SpecificNPCLinks::SmartSprintTime);
}
void BaseStatusNPC::Bind() {
  engine::RegisterType<BaseStatusNPC>("BaseStatusNPC").Base<HitEntity>().Field("canDropEnergy", &BaseStatusNPC::canDropEnergy);
}
// VelocityTreshold and VelocityReduction aren't registered, so the ragdoll's start speed is tuned
// in code and not through these fields.
void HumanoidStatusNPC::Bind() {
  engine::RegisterType<HumanoidStatusNPC>("HumanoidStatusNPC")
      .Base<BaseStatusNPC>()
      .Field("WaterSensor", &HumanoidStatusNPC::WaterSensor)
      .Field("Ragdollable", &HumanoidStatusNPC::Ragdollable)
      .Field("Ragdoll", &HumanoidStatusNPC::Ragdoll)
      .Field("RagdollDestroyTime", &HumanoidStatusNPC::RagdollDestroyTime)
      .Field("RagdollWakeUper", &HumanoidStatusNPC::RagdollWakeUper)
      .Field("IsTransformer", &HumanoidStatusNPC::IsTransformer);
}
void TalkingObject::Phrase::Bind() {
  engine::RegisterType<Phrase>("TalkingObject+Phrase")
      .Field("Type", &Phrase::Type)
      .Field("Clips", &Phrase::Clips)
      .Field("ChanceToProc", &Phrase::ChanceToProc);
}
void TalkingObject::Bind() { engine::RegisterType<TalkingObject>("TalkingObject").Field("Phrases", &TalkingObject::Phrases); }
void DummyNPCSensor::Bind() { engine::RegisterType<DummyNPCSensor>("DummyNPCSensor"); }
