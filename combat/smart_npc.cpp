// The smart combat controller with its animation and weapon layers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "contracts/i_player.h"
#include "contracts/i_player_interactions_manager.h"
#include "contracts/i_player_manager.h"
#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/factions_manager.h"
#include "combat/melee_weapon.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/ranged_weapon.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/specific_npc_links.h"
#include "combat/talking_object.h"
#include "combat/target_manager.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "combat/weapon_manager.h"
#include "contracts/i_vehicle_status.h"
#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;
using Phrase = npc_types::PhraseType;

namespace {
// A destroyed entity reads as null, so a null e would match such an entry; AddTarget and
// AddPersonalTarget rule out null before asking.
bool Has(const std::vector<Handle<HitEntity>>& list, const HitEntity* e) {
  return std::any_of(list.begin(), list.end(), [e](const Handle<HitEntity>& h) { return h.get() == e; });
}
// Empty handles go along with the entity. This shifts the elements of the list, so it must not run
// on a list that is being walked.
void Erase(std::vector<Handle<HitEntity>>& list, const HitEntity* e) {
  std::erase_if(list, [e](const Handle<HitEntity>& h) { return !h || h.get() == e; });
}
}  // namespace

// =================================================================================================
// Smart controller
// =================================================================================================

SmartHumanoidController::SmartHumanoidController() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
}

// Only settings and component links are copied. Targets, timers, path and subscriptions start
// fresh, and the slow timer is built anew because its callback captures this.
SmartHumanoidController::SmartHumanoidController(const SmartHumanoidController& o)
    : BaseControllerNPC(o),
      DebugLog(o.DebugLog),
      NPCActionType(o.NPCActionType),
      WalkSpeed(o.WalkSpeed),
      RunSpeed(o.RunSpeed),
      SprintDurationTime(o.SprintDurationTime),
      RangeAttackDistance(o.RangeAttackDistance),
      MeleeWeaponDistance(o.MeleeWeaponDistance),
      MeleeAttackDistance(o.MeleeAttackDistance),
      IsFCKingManiac(o.IsFCKingManiac),
      VehiclesAsTargets(o.VehiclesAsTargets),
      AnimationController(o.AnimationController),
      WeaponController(o.WeaponController),
      AutoAimTrigger(o.AutoAimTrigger),
      NavMeshAgent(o.NavMeshAgent) {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
}

void SmartHumanoidController::Init(BaseNPC* npc) {
  BaseControllerNPC::Init(npc);
  // Per-NPC links override the values set on the controller itself.
  if (SpecificNPCLinks* links = npc ? npc->SpecificNpcLinks.get() : nullptr) {
    NPCActionType = links->SmartActionType;
    SprintDurationTime = links->SmartSprintTime;
  }
  currentStatus = npc ? npc->StatusNpc.get() : nullptr;
  if (BaseStatusNPC* s = currentStatus.get()) {
    s->OnHitEvent.Add(this, &SmartHumanoidController::AggroOnHitEvent);
    s->DiedEvent.Add(this, &SmartHumanoidController::DropGunOnDeath);
  }
  rootTransform = npc ? npc->transform() : nullptr;
  if (SmartHumanoidAnimationController* a = AnimationController.get()) a->Init(npc);
  if (SmartHumanoidWeaponController* w = WeaponController.get()) w->Init(npc);
  // The starting reach is the melee one; UpdateEnemyState replaces it while a ranged weapon is
  // active.
  attackDistance = MeleeAttackDistance;
  SwitchOnComfortWeapon(RangeAttackDistance);
  if (engine::Collider* c = AutoAimTrigger.get()) c->set_enabled(true);
  // The agent serves as a path finder only. With its position and rotation updates off, it cannot
  // pull against the animation layer, which turns and moves the body.
  if (engine::NavMeshAgent* agent = NavMeshAgent.get()) {
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->set_enabled(true);
  }
  // This has to follow the weapon controller's Init, which creates the set. Each ranged weapon
  // overwrites the distance, so with several of them the last one decides.
  if (SmartHumanoidWeaponController* w = WeaponController.get())
    if (WeaponForSmartHumanoidNPC* set = w->CurrentInitedWeapons())
      for (const auto& h : set->WeaponsInCase())
        if (auto* r = dynamic_cast<RangedWeapon*>(h.get())) RangeAttackDistance = r->RangedFireDistanceNPC;
  bigDynamicLM = engine::LayerMask::GetMask({"BigDynamic"});
  // Looked up once here, then removed from the sight mask when the target is a ragdoll.
  smallDynamicLM = engine::LayerMask::GetMask({"SmallDynamic"});
  currentActionState = ActionState::None;
}

void SmartHumanoidController::DeInit() {
  // Both subscriptions are removed through currentStatus, so this and the block below must run
  // before that handle is cleared.
  if (hooked_ && currentStatus) currentStatus->OnHitEvent.Remove(this, &SmartHumanoidController::ResetSearchTimer);
  hooked_ = false;
  changeOnDummy = false;
  BackToTargetSearching = 0;
  SearchingStartTime = 0;
  if (BaseStatusNPC* s = currentStatus.get()) {
    s->OnHitEvent.Remove(this, &SmartHumanoidController::AggroOnHitEvent);
    s->DiedEvent.Remove(this, &SmartHumanoidController::DropGunOnDeath);
  }
  currentStatus = nullptr;
  rootTransform = nullptr;
  previousAim = smoothAim = false;
  lastAimTime = 0;
  hasStash_ = false;
  evadeTimer = 0;
  targetInSightSensor.clear();
  secondaryTargetInSightSensor.clear();
  currentActionState = ActionState::None;
  enemyTarget = nullptr;
  attackEnemy = moveToDestination = false;
  // The layers are shut down while the NPC is still attached; the base class comes last.
  if (SmartHumanoidAnimationController* a = AnimationController.get()) a->DeInit();
  if (SmartHumanoidWeaponController* w = WeaponController.get()) w->DeInit();
  if (engine::Collider* c = AutoAimTrigger.get()) c->set_enabled(false);
  if (engine::NavMeshAgent* agent = NavMeshAgent.get()) agent->set_enabled(false);
  path.ClearCorners();
  hasPath_ = false;
  BaseControllerNPC::DeInit();
}

void SmartHumanoidController::FixedUpdate() {
  if (IsInited && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

// ---- lists ----

bool SmartHumanoidController::PersonalFilter(const HitEntity* t) const {
  // Whoever hit the NPC may be fought unless friendly, so neutrals count here, unlike in
  // SensorFilter.
  return currentStatus && FactionsManager::GetRelations(currentStatus->Faction, t->Faction) != Relations::Friendly;
}

// Merely being seen is not enough for a neutral: it takes open hostility, or IsFCKingManiac, which
// widens the choice to all who are not friendly.
bool SmartHumanoidController::SensorFilter(const HitEntity* t) const {
  if (!currentStatus) return false;
  Relations r = FactionsManager::GetRelations(currentStatus->Faction, t->Faction);
  return r == Relations::Hostile || (IsFCKingManiac && r != Relations::Friendly);
}

// Friends, the NPC itself and entities parented under it are refused. Neutrals may enter, because
// the relation is checked again at each choice; one that turns hostile while listed is then picked
// up without a new sensor contact.
void SmartHumanoidController::AddTarget(HitEntity* t, bool toSecondary) {
  if (!IsInited || !t || !currentStatus) return;
  if (FactionsManager::GetRelations(currentStatus->Faction, t->Faction) == Relations::Friendly) return;
  if (t == currentStatus.get() || (rootTransform && t->transform()->IsChildOf(rootTransform.get()))) return;
  auto& list = toSecondary ? secondaryTargetInSightSensor : targetInSightSensor;
  if (!Has(list, t)) list.emplace_back(t);
}

// The attacker also goes into the sight list, so it remains known there under the stricter sensor
// rule.
void SmartHumanoidController::AddPersonalTarget(HitEntity* t) {
  if (!IsInited || !t || !currentStatus) return;
  if (FactionsManager::GetRelations(currentStatus->Faction, t->Faction) == Relations::Friendly) return;
  if (!Has(personalTargets, t)) personalTargets.emplace_back(t);
  AddTarget(t, false);
}

void SmartHumanoidController::RemoveTarget(HitEntity* t, bool fromSighnLine) {
  if (!IsInited || !t) return;
  // Leaving the sensor does not make the NPC forget the player; other removals still work.
  if (fromSighnLine && dynamic_cast<contracts::IPlayer*>(t)) return;
  // A fleeing NPC keeps its sight list, since losing the pursuer from it could end the flight as
  // soon as the trigger is left.
  if (currentActionState != ActionState::RunOut) Erase(targetInSightSensor, t);
  Erase(secondaryTargetInSightSensor, t);
}

void SmartHumanoidController::RemoveEverywhere(const HitEntity* t) {
  Erase(personalTargets, t);
  Erase(targetInSightSensor, t);
  Erase(secondaryTargetInSightSensor, t);
}

// Arms the way back to the quiet controller. The changeOnDummy check makes a second call harmless,
// so the hit event is not subscribed twice.
void SmartHumanoidController::InitBackToDummyLogic() {
  if (!IsInited || changeOnDummy) return;
  if (BaseStatusNPC* s = currentStatus.get()) {
    s->OnHitEvent.Add(this, &SmartHumanoidController::ResetSearchTimer);
    hooked_ = true;
  }
  changeOnDummy = true;
  BackToTargetSearching = BackToTargetSearchingTime;
}

// Flags are only raised here. They collect until ProceedMove has read them and clears all three.
void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType type) {
  switch (type) {
    case HumanoidSensorType::Front: frontBlocked = true; break;
    case HumanoidSensorType::Right: rightBlocked = true; break;
    case HumanoidSensorType::Left: leftBlocked = true; break;
  }
}

// ---- target choice ----

float SmartHumanoidController::RangeToPoint(Vector3 point) const {
  // The result is squared: a point 3 away gives 9. Callers compare it with squared distances or
  // take the root. Without a root transform the point counts as unreachably far.
  return rootTransform ? (point - rootTransform->position()).sqrMagnitude() : std::numeric_limits<float>::max();
}

float SmartHumanoidController::RangeToEntity(HitEntity* e) const {
  Vector3 at = e->transform()->position();
  // Measuring to the nearest point of the bounds keeps large targets honest. A vehicle whose
  // centre is 5 away and whose side is 2 nearer counts as 3 away, so 9 is returned.
  if (engine::Collider* c = e->MainCollider.get())
    if (rootTransform) at = c->ClosestPointOnBounds(rootTransform->position());
  return RangeToPoint(at);
}

// Finds the nearest usable entity of one list and tidies the lists on the way. minRange is both
// limit and result: an entity must be strictly closer than it, so on a tie the earlier one stays.
// The number in which names the list, 0 personal, 1 sight, 2 secondary, and decides where a
// replacement is added.
HitEntity* SmartHumanoidController::PassOver(std::vector<Handle<HitEntity>>& source, std::vector<Handle<HitEntity>>& working,
                                             bool personal, int which, float& minRange) {
  // The walk uses this filtered copy because RemoveEverywhere and the add methods below change the
  // source list.
  working.clear();
  for (const auto& h : source) {
    if (!h) continue;
    if (personal ? PersonalFilter(h.get()) : SensorFilter(h.get())) working.push_back(h);
  }
  HitEntity* best = nullptr;
  for (const auto& h : working) {
    HitEntity* e = h.get();
    if (!e) continue;  // destroyed: purged below
    // Inactive entities are dropped, but the player may just have changed form, for example by
    // entering a vehicle, so the entity that now stands for the player is looked up first.
    if (!e->gameObject()->activeInHierarchy() || !e->enabled()) {
      auto* player = dynamic_cast<contracts::IPlayer*>(e);
      auto* rd = dynamic_cast<RagdollStatus*>(e);
      // A ragdoll stands in for the player only in the personal pass.
      bool playerRag = rd && rd->wakeUper && rd->wakeUper->IsPlayer() && which == 0;
      if (player || playerRag) {
        contracts::IPlayerManager* pm = core::Seam<contracts::IPlayerManager>::Find();
        HitEntity* rep = pm ? pm->PlayerAsTarget() : nullptr;
        // The replacement goes into the source list and not into the working copy, so this pass
        // does not consider it yet.
        if (rep && rep != e) {
          if (which == 0) AddPersonalTarget(rep);
          else AddTarget(rep, which == 2);
        }
        // While the player is getting in or out, the entry is kept, because the same entity may
        // become active again shortly.
        if (player && pm && pm->IsGettingInOrOut()) continue;
      }
      RemoveEverywhere(e);
      continue;
    }
    if (e->Dead) {
      RemoveEverywhere(e);
      continue;
    }
    float r = RangeToEntity(e);
    if (r < minRange) {
      minRange = r;
      best = e;
    }
  }
  // Entries whose entity was destroyed are removed here, after the walk.
  std::erase_if(source, [](const Handle<HitEntity>& h) { return !h; });
  return best;
}

// Lists are tried in order and a later one is used only when the earlier gave nothing. A personal
// target at squared range 100 therefore beats a sighted one at 4. A pass without a result leaves
// minRange infinite, so the next one starts without a limit, and that is also what the caller gets
// with a null result.
HitEntity* SmartHumanoidController::FindNearesEnemyTarget(float& minRange) {
  minRange = std::numeric_limits<float>::infinity();
  if (personalTargets.empty() && targetInSightSensor.empty() && secondaryTargetInSightSensor.empty()) {
    if (DebugLog) engine::Log::Info("Вокруг ни души");
    return nullptr;
  }
  HitEntity* best = PassOver(personalTargets, personalTargetsToAttack, true, 0, minRange);
  if (!best) best = PassOver(targetInSightSensor, targetsToAttack, false, 1, minRange);
  if (!best) best = PassOver(secondaryTargetInSightSensor, secondaryTargetsToAttack, false, 2, minRange);
  if (DebugLog) engine::Log::Info(best ? "Выбрал целью " + best->gameObject()->name() : "Не нашел подходящей цели");
  return best;
}

// ---- decisions ----

void SmartHumanoidController::SlowUpdate() {
  // The two flags set here stay in force for all frames until the next call, so they are reset
  // first and each branch raises what it needs.
  if (!IsInited) return;
  enemyTarget = FindNearesEnemyTarget(rangeToNearestTarget);
  attackEnemy = false;
  moveToDestination = false;
  if (HitEntity* target = enemyTarget.get()) {
    // Having a target refills the back-off, so the search for a way back starts only some time
    // after the last one is gone.
    BackToTargetSearching = BackToTargetSearchingTime;
    switch (NPCActionType) {
      case ActionType::Coward: RunAwayFromTarget(target); break;
      case ActionType::Neutral:
        // A neutral fights above 30 percent health and flees at or below it: with a maximum of 100
        // it fights at 31 and runs at 30. Without a status it flees too.
        if (currentStatus && currentStatus->Health.Current > currentStatus->Health.Max * 0.3f)
          UpdateEnemyState(rangeToNearestTarget);
        else
          RunAwayFromTarget(target);
        break;
      case ActionType::Agressive: UpdateEnemyState(rangeToNearestTarget); break;
    }
    return;
  }
  if (changeOnDummy && BackToTargetSearching <= 0) {
    SearchForTarget();
    // The search may have switched the NPC to another controller and shut this one down, in which
    // case its state must not be touched any further.
    if (!IsInited) return;
  } else if (BackToTargetSearching > 0) {
    BackToTargetSearching -= engine::Time::deltaTime();
  }
  // After a fight the NPC first walks to where it last saw the enemy; from other states it goes
  // straight to None.
  if (currentActionState == ActionState::Enemy) UpdateEnemyLostState();
  else currentActionState = ActionState::None;
}

// Casts straight down. The start is lifted by 0.01 so that a point lying exactly on the surface
// still finds it. The player's obstacle mask is preferred, and the ground mask is used when that
// is missing or 0.
bool SmartHumanoidController::ProjectionOnGround(Vector3 point, float maxDistance, engine::RaycastHit& hit) const {
  int mask = 0;
  if (contracts::IPlayerManager* pm = core::Seam<contracts::IPlayerManager>::Find()) mask = pm->PlayerObstaclesLayerMask();
  if (mask == 0 && AnimationController) mask = AnimationController->GroundLayerMask;
  return engine::Physics::Raycast(point + Vector3(0, 0.01f, 0), Vector3::down(), hit, maxDistance, mask,
                                  engine::QueryTriggerInteraction::Ignore);
}

// Without an enabled agent on the mesh no calculation is made and hasPath_ keeps its former value.
// Otherwise only an invalid status counts as failure.
bool SmartHumanoidController::CalculatePathToPoint(Vector3 point) {
  engine::NavMeshAgent* agent = NavMeshAgent.get();
  if (!agent || !agent->enabled() || !agent->isOnNavMesh()) return false;
  hasPath_ = agent->CalculatePath(point, path) && path.status() != engine::NavMeshPathStatus::PathInvalid;
  return hasPath_;
}

// Expects a path from a successful CalculatePathToPoint. It also switches to running, so a caller
// wanting another speed must set it afterwards.
void SmartHumanoidController::SetNavMeshPath() {
  if (engine::NavMeshAgent* agent = NavMeshAgent.get()) {
    agent->SetPath(path);
    agent->set_isStopped(false);
  }
  moveToDestination = true;
  moveSpeed = RunSpeed;
}

// Sets up pursuit and attack for the current target. The order matters: height decides the reach,
// the reach decides whether to approach, and the weapon may change before the final range test.
void SmartHumanoidController::UpdateEnemyState(float minRangeToTarget) {
  HitEntity* target = enemyTarget.get();
  if (!target) return;
  engine::RaycastHit ground;
  Vector3 tp = target->transform()->position();
  // The agent needs a point on the ground, not the target's own height. If no ground is found, the
  // target's position is used; the height is then 0 and it does not count as flying.
  enemyTargetPosition = ProjectionOnGround(tp, engine::Mathf::Infinity, ground) ? ground.point : tp;
  float h2 = (tp - enemyTargetPosition).sqrMagnitude();
  bool flying = h2 >= FlyingCheckHigh;
  SmartHumanoidWeaponController* wc = WeaponController.get();
  if (wc && wc->CurrentArchetype() == WeaponArchetype::Ranged)
    attackDistance = RangeAttackDistance * (flying ? AirAttackDistanceCounter : 1);
  // A flying target is approached only if its height is within reach. With a reach of 15 doubled
  // to 30, a height of 10 gives 100 against 900, so the NPC goes on.
  if (CalculatePathToPoint(enemyTargetPosition) && (!flying || h2 <= attackDistance * attackDistance))
    SetNavMeshPath();
  else
    moveToDestination = false;
  // The weapon choice works with plain distance, hence the root; minRangeToTarget below is
  // squared.
  SwitchOnComfortWeapon(std::sqrt(RangeToEntity(target)));
  BaseNPC* npc = CurrentControlledNpc.get();
  if (attackDistance * attackDistance > minRangeToTarget && TargetInSightLine(target)) {
    bool nearEnd = true;
    // The next steering point lying within 1 of the last corner means the final leg of the path.
    // Before that the way still bends, so a ground target is not attacked yet.
    if (engine::NavMeshAgent* agent = NavMeshAgent.get(); agent && hasPath_ && !path.corners().empty())
      nearEnd = (agent->steeringTarget() - path.corners().back()).sqrMagnitude() < TargetCornersError;
    attackEnemy = flying || nearEnd;
    float follow = attackDistance - 2;
    // Close enough means two units inside the reach. With a melee reach of 3.4 this is 1.4, so the
    // NPC halts once the squared range drops below 1.96.
    if (follow * follow > minRangeToTarget && attackEnemy) moveToDestination = false;
    if (npc) npc->TryTalk(Phrase::Attack);
  } else if (npc) {
    npc->TryTalk(Phrase::Alarm);
  }
  currentActionState = ActionState::Enemy;
}

// With the default limits, a ranged weapon is wanted between 2 and 15 and a melee one below 2.
// Exactly on a limit, or beyond 15, the current weapon stays. The reach changes only if the switch
// succeeds.
void SmartHumanoidController::SwitchOnComfortWeapon(float range) {
  SmartHumanoidWeaponController* wc = WeaponController.get();
  if (!wc) return;
  WeaponArchetype current = wc->CurrentArchetype();
  if (MeleeWeaponDistance < range && range < RangeAttackDistance && current != WeaponArchetype::Ranged) {
    ChangeWeaponType(WeaponArchetype::Ranged, [this] { attackDistance = RangeAttackDistance; });
  } else if (range < MeleeWeaponDistance && current != WeaponArchetype::Melee) {
    ChangeWeaponType(WeaponArchetype::Melee, [this] {
      // Otherwise UpdateAttack would take the missing aim as its end and hold the aiming pose for
      // another two seconds with a melee weapon in hand.
      previousAim = false;
      attackDistance = MeleeAttackDistance;
    });
  }
}

bool SmartHumanoidController::TargetInSightLine(HitEntity* target) const {
  if (!rootTransform || !target || !currentStatus) return false;
  int mask = AnimationController ? AnimationController->GroundLayerMask : 0;
  // For ragdolls, colliders on the SmallDynamic layer no longer block the line.
  if (dynamic_cast<RagdollDamageReciever*>(target) || dynamic_cast<RagdollStatus*>(target)) mask &= ~smallDynamicLM;
  Vector3 from = rootTransform->position() + currentStatus->NPCShootVectorOffset();
  Vector3 to = target->transform()->position() + target->NPCShootVectorOffset();
  engine::RaycastHit hit;
  // A free line means visible. A hit on something without a rigidbody blocks the view; a hit on a
  // rigidbody counts as visible only when it is a vehicle carrying the player.
  if (!engine::Physics::Linecast(from, to, hit, mask, engine::QueryTriggerInteraction::Ignore)) return true;
  if (hit.rigidbody) return IsPlayersVehicle(hit.transform);
  return false;
}

// Only direct children are examined; a Player tag deeper in the hierarchy is not found.
bool SmartHumanoidController::IsPlayersVehicle(Transform* t) {
  if (!t) return false;
  for (int i = 0; i < t->childCount(); ++i)
    if (t->GetChild(i)->gameObject()->CompareTag("Player")) return true;
  return false;
}

// The NPC keeps following its existing path towards the last known place and gives up once it is
// within 1 of it.
void SmartHumanoidController::UpdateEnemyLostState() {
  if (rootTransform && Vector3::Distance(rootTransform->position(), enemyTargetPosition) > 1) {
    moveToDestination = true;
    moveSpeed = RunSpeed;
  } else {
    currentActionState = ActionState::None;
  }
}

void SmartHumanoidController::RunAwayFromTarget(HitEntity* target) {
  float now = engine::Time::time();
  // The sprint clock and the shout belong to the start of a flight, so they are skipped while it
  // goes on.
  if (currentActionState != ActionState::RunOut) {
    startRunTime = now;
    if (BaseNPC* npc = CurrentControlledNpc.get()) npc->TryTalk(Phrase::RunOut);
  }
  SectorManager* sectors = SectorManager::instance();
  // If the sector manager or the root transform is missing, the NPC counts as inside and keeps
  // running.
  bool inside = !sectors || !rootTransform || sectors->IsInActiveSector(rootTransform->position());
  if (inside) {
    previousAim = false;
    moveToDestination = true;
    // With RunSpeed 1 and a sprint of 2 seconds, the speed is 2.5 for the first two seconds and 1
    // after that.
    moveSpeed = RunSpeed * (now - startRunTime < SprintDurationTime ? RunOutSpeedCounter : 1.0f);
    currentActionState = ActionState::RunOut;
  } else {
    // Outside the active sector the flight ends: the target is to be forgotten, the pace drops to
    // walking and neutrals are no longer hunted.
    RemoveTarget(target, false);
    moveSpeed = WalkSpeed;
    IsFCKingManiac = false;
  }
}

void SmartHumanoidController::SearchForTarget() {
  float now = engine::Time::time();
  // Zero means that no search is running. The first call starts the clock.
  if (SearchingStartTime == 0) SearchingStartTime = now;
  if (now - SearchingStartTime >= BackToDummyTime) {
    SearchingStartTime = 0;
    // After three seconds the NPC returns to its quiet controller. This can shut down the object
    // whose method is running, so nothing may follow but the return.
    if (BaseNPC* npc = CurrentControlledNpc.get()) npc->ChangeController(npc->QuietControllerType);
    return;
  }
  if (!rootTransform) return;
  // A random spot at most 1 away on each axis, so up to about 1.41 in a corner, makes the NPC
  // wander on the spot while it looks around.
  Vector3 p = rootTransform->position() + Vector3(engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f));
  if (CalculatePathToPoint(p)) SetNavMeshPath();
}

// ---- each frame ----

void SmartHumanoidController::Update() {
  if (!IsInited) return;
  // While the animator forces the NPC into a vehicle, neither attack nor movement is computed.
  if (SmartHumanoidAnimationController* a = AnimationController.get(); a && a->CantMove()) return;
  // The controller object is held at its parent's origin, so it cannot drift away from the body.
  transform()->set_localPosition(Vector3::zero());
  transform()->set_localRotation(engine::Quaternion::identity());
  // The weapon's state comes first, UpdateAttack then extends it, and ProceedMove passes the
  // result to the animator.
  if (SmartHumanoidWeaponController* w = WeaponController.get()) currentAttackState = w->UpdateAttackState(attackEnemy);
  UpdateAttack(currentAttackState);
  ProceedMove();
}

// Takes a copy of the state, so the prolonged aim does not reach back into the weapon controller.
// CanAttack is left as the weapon set it.
void SmartHumanoidController::UpdateAttack(::AttackState state) {
  float now = engine::Time::time();
  bool ownAim = state.Aim;
  // When the weapon stops aiming, the pose is held for AimDelay, two seconds, so that short breaks
  // do not lower and raise the weapon.
  if (!ownAim && previousAim) {
    lastAimTime = now;
    smoothAim = true;
  }
  if (smoothAim) {
    if (now < lastAimTime + AimDelay) state.Aim = true;
    else smoothAim = false;
  }
  // The weapon's own aim is stored, not the prolonged one. Storing the latter would restart the
  // delay each time it ran out and the NPC would aim forever.
  previousAim = ownAim;
  if (state.RangedAttackState == ::RangedAttackState::ShootInFriendly) strafeTimer = StrafeTime;
  SmartHumanoidWeaponController* wc = WeaponController.get();
  // A gun without ammunition is exchanged for a melee weapon; if none can be activated, the gun
  // stays in hand.
  if (wc && !wc->CheckCurrentWeaponAmmoExist())
    ChangeWeaponType(WeaponArchetype::Melee, [this] {
      previousAim = false;
      attackDistance = MeleeAttackDistance;
    });
  currentAttackState = state;
  if (state.CanAttack && wc) {
    // This names the victim only. The blow follows when AttackWithWeapon is called.
    wc->Attack(enemyTarget.get());
    if (DebugLog && enemyTarget) engine::Log::Info("Атакую: " + enemyTarget->gameObject()->name());
  }
}

// Averages recent directions and brings the result back to length 1, so smoothing affects the
// heading and never the speed. Directions that cancel out give zero.
Vector3 SmartHumanoidController::SmoothVelocityVector(Vector3 v) {
  velocityFilter.AddSample(v);
  Vector3 s = velocityFilter.GetValue();
  s.y = 0;
  return s.sqrMagnitude() > 1e-8f ? s.normalized() : Vector3::zero();
}

// Returns v, or a sidestep when something is in front. The sidestep goes right if the left is
// blocked or the right is free, otherwise left. A forward direction with a free right side becomes
// a 45 degree course to the right.
Vector3 SmartHumanoidController::CalculateMoveVectorWithObstaclesAvoid(Vector3 v, bool resetEvade, float evadeTime) {
  if (evadeTimer > 0) {
    // During an evasion the stored direction replaces the wanted one, so the NPC passes the
    // obstacle before turning back.
    if (hasStash_) v = stashedMoveVector;
    else {
      stashedMoveVector = v;
      hasStash_ = true;
    }
    if (resetEvade) {
      evadeTimer -= engine::Time::deltaTime();
      if (evadeTimer <= 0) hasStash_ = false;
    }
  }
  if (frontBlocked && rootTransform) {
    Vector3 right = rootTransform->right();
    if (leftBlocked || !rightBlocked) v = v + right;
    else v = v - right;
    v = v.normalized();
    // Storing the new course and restarting the timer means that a front still blocked bends the
    // stored course further.
    stashedMoveVector = v;
    hasStash_ = true;
    evadeTimer = evadeTime;
  }
  return v;
}

void SmartHumanoidController::ProceedMove() {
  Transform* root = rootTransform.get();
  if (!root) return;
  Vector3 pos = root->position();
  // Raises the look point to 1.4 above the target's base.
  Vector3 up = Vector3::up() * TargetHeightOffset;
  Vector3 move;
  Vector3 look;
  HitEntity* target = enemyTarget.get();
  if (moveToDestination) {
    if (currentActionState == ActionState::RunOut && target) {
      Vector3 away = pos - target->transform()->position();
      away.y = 0;
      // Flight holds an evasive course for 5 seconds, the walk along a path for 1.
      move = CalculateMoveVectorWithObstaclesAvoid(SmoothVelocityVector(away.normalized()), true, RunOutEvadeTime);
      look = pos + move + up;
    } else if (engine::NavMeshAgent* agent = NavMeshAgent.get(); agent && hasPath_) {
      Vector3 d = agent->steeringTarget() - pos;
      d.y = 0;
      move = SmoothVelocityVector(d.sqrMagnitude() > 1e-8f ? d.normalized() : Vector3::zero());
      // An attacking NPC keeps its direction and does not dodge, since evading would turn it away
      // from the target.
      if (!attackEnemy) move = CalculateMoveVectorWithObstaclesAvoid(move, true, EvadeTime);
      look = pos + move + up;
    } else {
      look = pos + root->forward() + up;
    }
  } else {
    if (engine::NavMeshAgent* agent = NavMeshAgent.get(); agent && agent->enabled() && agent->isOnNavMesh())
      agent->set_isStopped(true);
    look = enemyTargetPosition + up;
    if (target) {
      Vector3 d = target->transform()->position() - pos;
      d.y = 0;
      move = d.sqrMagnitude() > 1e-8f ? d.normalized() : Vector3::zero();
      // The tiny speed keeps a direction without real movement. The squared length becomes 0.0001,
      // above the 0.000001 at which Move treats the NPC as still, and the turn angle does not
      // depend on length, so the body still turns to the target.
      moveSpeed = 0.01f;
    }
  }
  float strafe = 0;
  if (strafeTimer > 0) {
    Vector3 d = enemyTargetPosition - pos;
    d.y = 0;
    if (d.sqrMagnitude() > 1e-8f) move = d.normalized();
    // The cross product is the right-hand side of the target direction. Facing the target within
    // 90 degrees gives 1, facing away gives -1. The animation layer uses the value only while
    // aiming.
    strafe = Vector3::Dot(root->right(), Vector3::Cross(Vector3::up(), move)) >= 0 ? 1.0f : -1.0f;
    strafeTimer -= engine::Time::deltaTime();
  }
  // Each frame closes part of the gap. At 0.02 s per frame this is 4 percent, so from 0 towards 1
  // the speed goes 0.04, then about 0.078. The cap of 1 prevents overshoot in long frames.
  smoothedSpeed = engine::Mathf::Lerp(smoothedSpeed, moveSpeed, std::min(LerpMult * engine::Time::deltaTime(), 1.0f));
  lastMove_ = move * moveSpeed;
  if (SmartHumanoidAnimationController* a = AnimationController.get()) {
    SmartHumanoidAnimationController::Input in;
    in.CamMove = move * moveSpeed;
    in.InputMove = Vector3(strafe, smoothedSpeed, 0);
    in.LookPos = look;
    in.SmoothAimRotation = true;
    in.AimTurn = true;
    in.AttackState = currentAttackState;
    a->Move(in);
  }
  // The flags served this frame; a trigger still in contact sets them again.
  DropSensorStatus();
}

// Called by the death event. The drop lands one unit to the left of the NPC. In the robot game
// only transformers leave something, namely energy; otherwise a ranged weapon leaves bullets of
// its type and a melee weapon nothing.
void SmartHumanoidController::DropGunOnDeath() {
  BaseNPC* npc = CurrentControlledNpc.get();
  PickUpManager* pickups = PickUpManager::Instance();
  if (!npc || !pickups) return;
  Vector3 at = npc->transform()->position() - npc->transform()->right();
  bool robotGame = GameManager::Instance() && GameManager::Instance()->IsTransformersGame;
  if (robotGame) {
    if (currentStatus && currentStatus->isTransformer) pickups->GenerateEnergyOnPoint(at);
    return;
  }
  SmartHumanoidWeaponController* wc = WeaponController.get();
  Weapon* w = wc ? wc->CurrentWeapon() : nullptr;
  if (w && w->Archetype == WeaponArchetype::Ranged) pickups->GenerateBulletsOnPoint(at, w->AmmoType);
}

// ---- target sensor ----

void NPCSensor::OnTriggerEnter(engine::Collider& other) {
  SmartHumanoidController* c = SmartNpcController.get();
  if (!c || !c->IsInited) return;
  // The collider may sit on a child of the entity, so the parents are searched as well.
  if (auto* e = other.GetComponentInParent<HitEntity>()) {
    if (auto* vehicle = dynamic_cast<contracts::IVehicleStatus*>(e)) {
      // A driven vehicle yields its driver as a second-choice target, an empty one is itself a
      // first-choice target. VehiclesAsTargets adds the vehicle to the second list in either case.
      if (HitEntity* driver = vehicle->GetVehicleDriver()) c->AddTarget(driver, true);
      else c->AddTarget(e, false);
      if (c->VehiclesAsTargets) c->AddTarget(e, true);
    } else {
      c->AddTarget(e, false);
    }
  }
}

void NPCSensor::OnTriggerExit(engine::Collider& other) {
  SmartHumanoidController* c = SmartNpcController.get();
  if (!c || !c->IsInited) return;
  if (auto* e = other.GetComponentInParent<HitEntity>()) {
    // Passing true marks a loss of sight, which RemoveTarget ignores for the player.
    c->RemoveTarget(e, true);
    if (DebugLog && GameManager::ShowDebugs) engine::Log::Info(e->gameObject()->name());
  }
}

// =================================================================================================
// Animation layer
// =================================================================================================

SmartHumanoidAnimationController::SmartHumanoidAnimationController(const SmartHumanoidAnimationController& o)
    : engine::Behaviour(o),
      DebugLog(o.DebugLog),
      AutoTurnThresholdAngle(o.AutoTurnThresholdAngle),
      AutoTurnSpeed(o.AutoTurnSpeed),
      StationaryTurnSpeed(o.StationaryTurnSpeed),
      MovingTurnSpeed(o.MovingTurnSpeed),
      MoveSpeedMultiplier(o.MoveSpeedMultiplier),
      GroundLayerMask(o.GroundLayerMask),
      GroundStickyEffect(o.GroundStickyEffect),
      ZeroFrictionMaterial(o.ZeroFrictionMaterial),
      HighFrictionMaterial(o.HighFrictionMaterial),
      GravityMultiplier(o.GravityMultiplier),
      LookAtWeights(o.LookAtWeights),
      SmashPrefab(o.SmashPrefab),
      LookTarget(o.LookTarget) {}

void SmartHumanoidAnimationController::Init(BaseNPC* npc) {
  if (!npc) return;
  animator = npc->NPCAnimator;
  body = npc->NPCRigidbody;
  // The collider of the visible model is preferred; the NPC's own is the fallback.
  GameObject* model = npc->RootModel ? npc->RootModel.get() : npc->gameObject();
  mainCollider = model->GetComponent<engine::Collider>();
  if (!mainCollider) mainCollider = npc->GetComponent<engine::Collider>();
  npcTransform = npc->transform();
  // Starting grounded keeps the first ground probe from reporting a landing.
  onGround = true;
}

// CheckGround and Move change gravity, root motion and friction, so they are put back before the
// handles are dropped. Otherwise the next user of this body would inherit them.
void SmartHumanoidAnimationController::DeInit() {
  if (engine::Rigidbody* b = body.get()) b->set_useGravity(true);
  if (engine::Animator* a = animator.get()) a->set_applyRootMotion(true);
  if (engine::Collider* c = mainCollider.get()) c->set_sharedMaterial(nullptr);
  animator = nullptr;
  body = nullptr;
  mainCollider = nullptr;
  npcTransform = nullptr;
}

const SmartHumanoidAnimationController::Ids& SmartHumanoidAnimationController::Param() {
  using A = engine::Animator;
  // Names are hashed once, on first use. Values are assigned by position, so this list and the
  // fields of Ids must change together.
  static const Ids ids{A::StringToHash("Forward"),     A::StringToHash("Turn"),
                       A::StringToHash("OnGround"),    A::StringToHash("Strafe"),
                       A::StringToHash("StrafeDir"),   A::StringToHash("DoMelee"),
                       A::StringToHash("Melee"),       A::StringToHash("DoSmash"),
                       A::StringToHash("RangedWeaponType"), A::StringToHash("RangedWeaponShoot"),
                       A::StringToHash("RangedWeaponRecharge"), A::StringToHash("ForceGet"),
                       A::StringToHash("MeleeWeaponType"), A::StringToHash("IsMoving")};
  return ids;
}

// An animator that is missing or not yet initialised does not hold the NPC back.
bool SmartHumanoidAnimationController::CantMove() const {
  engine::Animator* a = animator.get();
  return a && a->isInitialized() && a->GetBool(Param().ForceGet);
}

// The trigger comes last, so that the transition it starts already sees the other parameters.
// Setting ForceGet here also makes CantMove report true.
void SmartHumanoidAnimationController::StartInCar(int vehicleType, bool force, bool driverDead) {
  engine::Animator* a = animator.get();
  if (!a) return;
  a->SetInteger("VehicleType", vehicleType);
  a->SetBool("ForceGet", force);
  a->SetBool("DeadInCar", driverDead);
  a->SetTrigger("StartInCar");
}

void SmartHumanoidAnimationController::Smash(HitEntity* owner, std::vector<GameObject*> ignored) {
  (void)owner;
  (void)ignored;
  if (!SmashPrefab || !npcTransform) return;
  if (PoolManager* pool = PoolManager::instance())
    pool->GetFromPool(SmashPrefab.get(), npcTransform->position() + npcTransform->forward(), npcTransform->rotation());
}

bool SmartHumanoidAnimationController::HasRobotInFront() const {
  Transform* t = npcTransform.get();
  if (!t) return false;
  int mask = TargetManager::Instance() ? TargetManager::Instance()->ShootingLayerMask : engine::Physics::DefaultRaycastLayers;
  engine::RaycastHit hit;
  // The ray starts 3 ahead and is 5 long, so it covers 3 to 8 units in front. Only its first hit
  // is examined.
  if (!engine::Physics::Raycast(t->position() + t->forward() * 3.0f, t->forward(), hit, 5, mask)) return false;
  GameObject* go = hit.transform ? hit.transform->gameObject() : nullptr;
  return go && (go->CompareTag("Player") || go->CompareTag("Robot"));
}

void SmartHumanoidAnimationController::CheckGround(float dt) {
  engine::Rigidbody* b = body.get();
  Transform* t = npcTransform.get();
  if (!b || !t) return;
  // Remembered so that the landing event fires on the change from air to ground and not on each
  // grounded frame.
  bool wasGrounded = onGround;
  Vector3 v = b->velocity();
  // An NPC rising at 2.5 or faster is not probed, so a jump is not pulled back to the ground at
  // once.
  if (v.y < MaxCheckGroundVerticalVelocity * 0.5f) {
    // Airborne is assumed until a solid collider proves otherwise.
    onGround = false;
    b->set_useGravity(true);
    // The probe starts 0.1 above the feet and is 0.5 long, so it reaches 0.4 below them.
    int n = engine::Physics::RaycastNonAlloc(t->position() + Vector3(0, 0.1f, 0), Vector3::down(), groundHits, 0.5f,
                                             GroundLayerMask, engine::QueryTriggerInteraction::Ignore);
    // The hits come in no particular order; the nearest surface has to be tried first.
    std::sort(groundHits.begin(), groundHits.begin() + n,
              [](const engine::RaycastHit& a, const engine::RaycastHit& c) { return a.distance < c.distance; });
    for (int i = 0; i < n; ++i) {
      const engine::RaycastHit& h = groundHits[static_cast<size_t>(i)];
      if (!h.collider || h.collider->isTrigger()) continue;
      onGround = true;
      // The NPC is pulled to the surface only when it is not rising and nothing stands within 0.4
      // ahead.
      if (v.y <= 0 && !engine::Physics::Raycast(t->position(), t->forward(), 0.4f, GroundLayerMask)) {
        Vector3 p = t->position();
        // With the default of 1 and 0.02 s per frame, the height changes by at most 0.02, so a gap
        // of 0.1 closes in five frames.
        p.y = engine::Mathf::MoveTowards(p.y, h.point.y, dt * GroundStickyEffect);
        t->set_position(p);
        Vector3 e = t->rotation().eulerAngles();
        // Only the yaw is kept, which sets a tilted body upright.
        t->set_rotation(engine::Quaternion::Euler(0, e.y, 0));
      }
      // Gravity would work against the height correction, so it is off while grounded.
      b->set_useGravity(false);
      break;
    }
  }
  // The speed was read before any correction, so listeners receive the real impact speed as a
  // positive number.
  if (!wasGrounded && onGround && !OnFallImpactCallback.empty()) OnFallImpactCallback.Invoke(std::fabs(v.y));
}

void SmartHumanoidAnimationController::Move(const Input& input) {
  Transform* t = npcTransform.get();
  engine::Rigidbody* b = body.get();
  if (!t) return;
  float dt = engine::Time::deltaTime();
  lastInput = input;
  lookPos = input.LookPos;
  if (Transform* lt = LookTarget.get()) lookPos = lt->position();
  velocity = b ? b->velocity() : Vector3::zero();
  Vector3 move = input.CamMove;
  Vector3 local = t->InverseTransformDirection(move);
  // The angle to the wanted direction in radians: 0 straight ahead, about 1.57 to the right, 3.14
  // behind. A zero vector gives 0, so no turn.
  turnAmount = std::atan2(local.x, local.z);
  forwardAmount = local.z;
  strafeAmount = 0;
  // While aiming, the body strafes, so the forward and side values come from the input instead of
  // from the direction.
  if (input.AttackState.Aim) {
    forwardAmount = input.InputMove.y;
    strafeAmount = input.InputMove.x;
  }
  // A standing NPC turns towards a look point far to its side. At 120 degrees, above the threshold
  // of 100, it adds 120 * 2 * 0.001 = 0.24 to the turn amount; at 90 degrees nothing is added.
  if (std::fabs(forwardAmount) < 0.01f) {
    Vector3 lp = t->InverseTransformPoint(lookPos);
    float angle = std::atan2(lp.x, lp.z) * engine::Mathf::Rad2Deg;
    if (std::fabs(angle) > AutoTurnThresholdAngle) turnAmount += angle * AutoTurnSpeed * 0.001f;
  }
  // A direction exactly to the right has forward amount 0, hence 180 degrees per second. Over 0.02
  // s with a turn amount of 1.57 the body rotates about 5.7 degrees.
  float turnSpeed = engine::Mathf::Lerp(StationaryTurnSpeed, MovingTurnSpeed, engine::Mathf::Clamp01(forwardAmount));
  t->Rotate(Vector3(0, turnAmount * turnSpeed * dt, 0), engine::Space::World);
  // Must come before the friction, velocity and root motion below, which all depend on onGround.
  CheckGround(dt);
  bool still = move.sqrMagnitude() < 1e-6f;
  // High friction holds a standing NPC in place on slopes; a moving or airborne one must not stick
  // to what it touches.
  if (engine::Collider* c = mainCollider.get())
    c->set_sharedMaterial(onGround && still ? HighFrictionMaterial : ZeroFrictionMaterial);
  if (onGround) {
    velocity.y = 0;
    if (still) velocity.x = velocity.z = 0;
  } else {
    // Air control steers the horizontal speed gradually towards six times the input and leaves the
    // fall speed alone.
    Vector3 target(move.x * AirSpeed, velocity.y, move.z * AirSpeed);
    velocity = Vector3::Lerp(velocity, target, std::min(AirControl * dt, 1.0f));
    if (b) {
      b->set_useGravity(true);
      // The engine's own gravity acts already; at a multiplier of 2 this adds the same vector once
      // more as a force.
      b->AddForce(engine::Physics::gravity() * (GravityMultiplier - 1));
    }
  }
  if (engine::Animator* a = animator.get(); a && a->isInitialized()) {
    const ::AttackState& s = input.AttackState;
    const Ids& id = Param();
    // On the ground the animation moves the body, in the air the rigidbody velocity does.
    a->set_applyRootMotion(onGround);
    a->SetBool(id.Strafe, s.Aim);
    a->SetFloat(id.StrafeDir, strafeAmount);
    a->SetFloat(id.Forward, forwardAmount, 0.1f, dt);
    a->SetBool(id.IsMoving, std::fabs(strafeAmount) >= 0.1f || forwardAmount > 0.1f || forwardAmount < -0.1f);
    // Turn keeps its last value while aiming, because the strafe parameters are in charge then.
    if (!s.Aim) a->SetFloat(id.Turn, turnAmount, 0.1f, dt);
    a->SetBool(id.OnGround, onGround);
    a->set_speed(AnimSpeedMultiplier);
    // Attack flags are lowered each frame and raised again below only while the state still calls
    // for them.
    a->SetBool(id.DoMelee, false);
    bool robot = gameObject()->CompareTag("Robot") || (t && t->gameObject()->CompareTag("Robot"));
    if (robot) a->SetBool(id.DoSmash, false);
    if (s.MeleeAttackState == ::MeleeAttackState::None) {
      a->SetInteger(id.RangedWeaponType, static_cast<int>(s.RangedWeaponType));
      a->SetBool(id.RangedWeaponShoot, s.RangedAttackState == ::RangedAttackState::Shoot);
      a->SetBool(id.RangedWeaponRecharge, s.RangedAttackState == ::RangedAttackState::Recharge);
    } else if (robot && SmashPrefab && HasRobotInFront()) {
      a->SetBool(id.DoSmash, true);
    } else {
      a->SetBool(id.DoMelee, true);
      a->SetInteger(id.Melee, static_cast<int>(s.MeleeAttackState));
      a->SetInteger(id.MeleeWeaponType, static_cast<int>(s.MeleeWeaponType));
    }
  }
  // Velocity is written back in the air or to stop a standing body. While walking on the ground it
  // is left alone, so root motion is not overridden.
  if (b && !onGround) b->set_velocity(velocity);
  else if (b && still) b->set_velocity(velocity);
}

// =================================================================================================
// Weapon layer
// =================================================================================================

void WeaponForSmartHumanoidNPC::WeaponsInitialize() {
  // The first call collects the weapons, including inactive ones, notes their ammunition and hides
  // them. Later calls restore that ammunition, because a set from the pool may come back with
  // used-up guns.
  if (!initialized_) {
    initialized_ = true;
    weaponsInCase.clear();
    weaponsStartAmmo.clear();
    for (Weapon* w : GetComponentsInChildren<Weapon>(true)) {
      weaponsInCase.emplace_back(w);
      auto* r = dynamic_cast<RangedWeapon*>(w);
      // Weapons that are not ranged store a 0, which keeps both lists aligned by index for the
      // restore loop.
      weaponsStartAmmo.push_back(r ? r->AmmoOutOfCartridgeCount : 0);
      w->gameObject()->SetActive(false);
    }
    return;
  }
  for (size_t i = 0; i < weaponsInCase.size(); ++i)
    if (auto* r = dynamic_cast<RangedWeapon*>(weaponsInCase[i].get())) r->AmmoOutOfCartridgeCount = weaponsStartAmmo[i];
}

void WeaponForSmartHumanoidNPC::MovePlaceholder(GameObject* placeholder, Transform* parent) {
  if (!placeholder || !parent) return;
  placeholder->transform()->SetParent(parent, false);
}

// WeaponsInitialize has to run first, since the list it builds is handed to the controller at the
// end.
void WeaponForSmartHumanoidNPC::Init(BaseNPC* npc, SmartHumanoidWeaponController* controller) {
  WeaponsInitialize();
  if (SpecificNPCLinks* links = npc ? npc->SpecificNpcLinks.get() : nullptr) {
    // Without a hand link the placeholder remains where it is.
    if (links->RightHand) MovePlaceholder(RightHandWeaponPlaceholder.get(), links->RightHand->transform());
    if (links->LeftHand) MovePlaceholder(LeftHandWeaponPlaceholder.get(), links->LeftHand->transform());
  }
  currentWeaponController = controller;
  if (controller)
    for (const auto& w : weaponsInCase) controller->Weapons.push_back(w);
}

// The placeholders are taken back from the NPC's hands. Left there, they would stay behind when
// the set goes back to the pool.
void WeaponForSmartHumanoidNPC::DeInit() {
  if (SmartHumanoidWeaponController* c = currentWeaponController.get()) c->Weapons.clear();
  currentWeaponController = nullptr;
  MovePlaceholder(RightHandWeaponPlaceholder.get(), transform());
  MovePlaceholder(LeftHandWeaponPlaceholder.get(), transform());
}

void SmartHumanoidWeaponController::Init(BaseNPC* npc) {
  controllerOwner = npc ? npc->StatusNpc.get() : nullptr;
  SpecificNPCLinks* links = npc ? npc->SpecificNpcLinks.get() : nullptr;
  usingWeapons = links ? links->UsingWeapons.get() : nullptr;
  PoolManager* pool = PoolManager::instance();
  if (usingWeapons && pool) currentInitedWeapons = pool->GetFromPool(usingWeapons.get());
  if (WeaponForSmartHumanoidNPC* set = currentInitedWeapons.get()) {
    set->transform()->SetParent(transform(), false);
    set->transform()->set_localPosition(Vector3::zero());
    set->transform()->set_localRotation(engine::Quaternion::identity());
    // This fills Weapons, so the choice of the first weapon below depends on it.
    set->Init(npc, this);
  }
  // A single weapon is taken whatever its kind. With more, a loaded ranged weapon is preferred and
  // a melee one is the fallback.
  if (Weapons.size() == 1) ChangeWeapon(Weapons[0].get());
  else if (!ActivateWeaponByType(WeaponArchetype::Ranged)) ActivateWeaponByType(WeaponArchetype::Melee);
}

void SmartHumanoidWeaponController::DeInit() {
  controllerOwner = nullptr;
  // The active weapon is unsubscribed and hidden before its set returns to the pool; otherwise its
  // events could still reach this controller.
  DeInitWeapon();
  if (WeaponForSmartHumanoidNPC* set = currentInitedWeapons.get()) {
    set->DeInit();
    if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(set->gameObject());
  }
  currentInitedWeapons = nullptr;
  Weapons.clear();
}

WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
  Weapon* w = currentWeapon.get();
  // Empty hands count as melee, so SwitchOnComfortWeapon does not ask for a melee weapon when
  // there is no weapon at all.
  return w ? w->Archetype : WeaponArchetype::Melee;
}

// True means that a weapon of this archetype is now active, including the case where it was
// before. On false the current weapon is unchanged.
bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
  if (Weapon* w = currentWeapon.get(); w && w->Archetype == archetype) return true;
  if (Weapons.size() < 2) {
    // A set of one is made current once, and never switched.
    if (!currentWeapon && Weapons.size() == 1 && Weapons[0] && Weapons[0]->Archetype == archetype) {
      ChangeWeapon(Weapons[0].get());
      return true;
    }
    return false;
  }
  for (const auto& h : Weapons) {
    Weapon* w = h.get();
    if (!w || w->Archetype != archetype) continue;
    // An empty gun is passed over, so the search can go on to another one of the same archetype.
    if (auto* r = dynamic_cast<RangedWeapon*>(w); r && r->AmmoCount() == 0) continue;
    ChangeWeapon(w);
    return true;
  }
  return false;
}

bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
  auto* r = dynamic_cast<RangedWeapon*>(currentWeapon.get());
  // Melee weapons and empty hands count as supplied, which keeps UpdateAttack from trying to
  // switch on each frame.
  return !r || r->AmmoCount() > 0;
}

void SmartHumanoidWeaponController::ChangeWeapon(Weapon* w) {
  // Without this check, choosing the active weapon again would hide it and run its set-up a second
  // time.
  if (w == currentWeapon.get()) return;
  DeInitWeapon();
  InitWeapon(w);
}

// The object is activated and given its owner before its Init runs. A null weapon simply leaves
// the hands empty.
void SmartHumanoidWeaponController::InitWeapon(Weapon* w) {
  currentWeapon = w;
  if (!w) return;
  w->gameObject()->SetActive(true);
  if (controllerOwner) w->SetWeaponOwner(controllerOwner.get());
  w->Init();
  w->PerformAttackEvent.Add(this, &SmartHumanoidWeaponController::PerformAttackEvent);
  w->InflictDamageEvent.Add(this, &SmartHumanoidWeaponController::InflictDamageEvent);
  if (auto* r = dynamic_cast<RangedWeapon*>(w)) r->RechargeStartedEvent.Add(this, &SmartHumanoidWeaponController::RechargeStartedEvent);
}

// Mirrors InitWeapon: each event added there is removed here, so equipping a weapon again does not
// double its sounds and damage.
void SmartHumanoidWeaponController::DeInitWeapon() {
  Weapon* w = currentWeapon.get();
  if (!w) return;
  w->PerformAttackEvent.Remove(this, &SmartHumanoidWeaponController::PerformAttackEvent);
  w->InflictDamageEvent.Remove(this, &SmartHumanoidWeaponController::InflictDamageEvent);
  w->DeInit();
  if (auto* r = dynamic_cast<RangedWeapon*>(w)) r->RechargeStartedEvent.Remove(this, &SmartHumanoidWeaponController::RechargeStartedEvent);
  w->gameObject()->SetActive(false);
  currentWeapon = nullptr;
}

::AttackState SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
  // Starting from a cleared state keeps last frame's attack from being repeated.
  attackState.Clear();
  Weapon* w = currentWeapon.get();
  auto* ranged = dynamic_cast<RangedWeapon*>(w);
  // Set even when no attack is wanted, so the animator still knows which gun is held.
  if (ranged) attackState.RangedWeaponType = ranged->RangedWeaponType;
  if (!attack || !w) return attackState;
  if (ranged) {
    attackState.Aim = true;
    attackState.RangedAttackState = ranged->GetRangedAttackState();
    // Reloading or having a friend in the line of fire keeps the aim but forbids the attack.
    attackState.CanAttack = attackState.RangedAttackState == ::RangedAttackState::Shoot;
  } else if (auto* melee = dynamic_cast<MeleeWeapon*>(w)) {
    attackState.Aim = false;
    attackState.MeleeWeaponType = melee->MeleeType;
    // A weapon on cooldown reports Idle rather than None. Move treats None as the sign for ranged
    // parameters, so Idle keeps the animator in its melee branch while CanAttack stays false.
    attackState.MeleeAttackState = melee->IsOnCooldown() ? ::MeleeAttackState::Idle : melee->GetMeleeAttackState();
    attackState.CanAttack =
        attackState.MeleeAttackState != ::MeleeAttackState::None && attackState.MeleeAttackState != ::MeleeAttackState::Idle;
  }
  return attackState;
}

void SmartHumanoidWeaponController::Attack(HitEntity* victim) {
  attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
  attackTargetParameters.Victim = victim;
}

void SmartHumanoidWeaponController::AttackWithWeapon() {
  // Uses the victim stored by the last Attack call, which may be null by now.
  if (Weapon* w = currentWeapon.get()) w->Attack(controllerOwner.get(), attackTargetParameters.Victim.get());
}

void SmartHumanoidWeaponController::MeleeWeaponAttack(int attackState_) {
  if (auto* m = dynamic_cast<MeleeWeapon*>(currentWeapon.get())) m->MeleeAttack(attackState_);
}

// Changes only the visibility; the weapon stays current and its events stay connected.
void SmartHumanoidWeaponController::HideWeapon() {
  if (Weapon* w = currentWeapon.get()) w->gameObject()->SetActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
  if (Weapon* w = currentWeapon.get()) w->gameObject()->SetActive(true);
}

// A reload cut short by disabling the object would leave the gun empty and marked as recharging,
// so it is completed at once when the object is enabled again.
void SmartHumanoidWeaponController::CheckReloadOnWakeUp() {
  if (auto* r = dynamic_cast<RangedWeapon*>(currentWeapon.get()); r && r->IsCartridgeEmpty() && r->IsRecharging)
    r->RechargeFinish();
}

void SmartHumanoidWeaponController::Update() {
  if (DebugLog && currentWeapon) engine::Log::Info(std::string(engine::EnumName(currentWeapon->WeaponNameInList)));
}

// Raised by the weapon when it attacks. The sound plays for all kinds, the flash only for ranged
// ones.
void SmartHumanoidWeaponController::PerformAttackEvent(Weapon* w) {
  if (!w) return;
  w->PlayAttackSound(WeaponAudio.get());
  if (auto* r = dynamic_cast<RangedWeapon*>(w)) MakeShotFlash(r->Muzzle.get(), r->ShotSfx);
}

void SmartHumanoidWeaponController::InflictDamageEvent(Weapon* w, HitEntity* owner, HitEntity* victim, Vector3 hitPos,
                                                       Vector3 hitVector, float) {
  // The weapon decides that a hit took place; the damage is applied here, with the weapon's own
  // values. A hit without a victim has no effect.
  if (w && victim) victim->OnHit(w->WeaponDamageType, owner, w->Damage, hitPos, hitVector, w->DefenceIgnorence);
}

void SmartHumanoidWeaponController::RechargeStartedEvent(Weapon* w) {
  if (auto* r = dynamic_cast<RangedWeapon*>(w)) Weapon::PlaySound(WeaponAudio.get(), r->RechargeSound);
}

void SmartHumanoidWeaponController::MakeShotFlash(Transform* muzzle, ShotSFXType type) {
  // A gun without a muzzle point fires without a flash.
  if (!muzzle) return;
  if (WeaponManager* m = WeaponManager::Instance()) m->StartShootSFX(muzzle, type);
}

// =================================================================================================
// Registration
// =================================================================================================

void SmartHumanoidController::Bind() {
  // Tuning values and component links are registered; targets, timers and path are runtime state
  // and stay out.
  engine::RegisterType<SmartHumanoidController>("SmartHumanoidController")
      .Base<BaseControllerNPC>()
      .Field("DebugLog", &SmartHumanoidController::DebugLog)
      .Field("NPCActionType", &SmartHumanoidController::NPCActionType)
      .Field("WalkSpeed", &SmartHumanoidController::WalkSpeed)
      .Field("RunSpeed", &SmartHumanoidController::RunSpeed)
      .Field("SprintDurationTime", &SmartHumanoidController::SprintDurationTime)
      .Field("RangeAttackDistance", &SmartHumanoidController::RangeAttackDistance)
      .Field("MeleeWeaponDistance", &SmartHumanoidController::MeleeWeaponDistance)
      .Field("MeleeAttackDistance", &SmartHumanoidController::MeleeAttackDistance)
      .Field("IsFCKingManiac", &SmartHumanoidController::IsFCKingManiac)
      .Field("VehiclesAsTargets", &SmartHumanoidController::VehiclesAsTargets)
      .Field("AnimationController", &SmartHumanoidController::AnimationController)
      .Field("WeaponController", &SmartHumanoidController::WeaponController)
      .Field("AutoAimTrigger", &SmartHumanoidController::AutoAimTrigger)
      .Field("NavMeshAgent", &SmartHumanoidController::NavMeshAgent);
}

void SmartHumanoidCollisionTrigger::Bind() {
  engine::RegisterType<SmartHumanoidCollisionTrigger>("SmartHumanoidCollisionTrigger")
      .Field("SensorType", &SmartHumanoidCollisionTrigger::SensorType)
      .Field("HumanoidController", &SmartHumanoidCollisionTrigger::HumanoidController);
}

void NPCSensor::Bind() {
  engine::RegisterType<NPCSensor>("NPCSensor")
      .Field("DebugLog", &NPCSensor::DebugLog)
      .Field("SmartNpcController", &NPCSensor::SmartNpcController);
}

void SmartHumanoidAnimationController::Bind() {
  engine::RegisterType<SmartHumanoidAnimationController>("SmartHumanoidAnimationController")
      .Field("DebugLog", &SmartHumanoidAnimationController::DebugLog)
      .Field("AutoTurnThresholdAngle", &SmartHumanoidAnimationController::AutoTurnThresholdAngle)
      .Field("AutoTurnSpeed", &SmartHumanoidAnimationController::AutoTurnSpeed)
      .Field("StationaryTurnSpeed", &SmartHumanoidAnimationController::StationaryTurnSpeed)
      .Field("MovingTurnSpeed", &SmartHumanoidAnimationController::MovingTurnSpeed)
      .Field("MoveSpeedMultiplier", &SmartHumanoidAnimationController::MoveSpeedMultiplier)
      .Field("GroundLayerMask", &SmartHumanoidAnimationController::GroundLayerMask)
      .Field("GroundStickyEffect", &SmartHumanoidAnimationController::GroundStickyEffect)
      .Field("ZeroFrictionMaterial", &SmartHumanoidAnimationController::ZeroFrictionMaterial)
      .Field("HighFrictionMaterial", &SmartHumanoidAnimationController::HighFrictionMaterial)
      .Field("GravityMultiplier", &SmartHumanoidAnimationController::GravityMultiplier)
      .Field("LookAtWeights", &SmartHumanoidAnimationController::LookAtWeights)
      .Field("SmashPrefab", &SmartHumanoidAnimationController::SmashPrefab)
      .Field("LookTarget", &SmartHumanoidAnimationController::LookTarget);
}

void SmartHumanoidWeaponController::Bind() {
  // Weapons is left out because the pooled set fills it at Init.
  engine::RegisterType<SmartHumanoidWeaponController>("SmartHumanoidWeaponController")
      .Field("DebugLog", &SmartHumanoidWeaponController::DebugLog)
      .Field("WeaponAudio", &SmartHumanoidWeaponController::WeaponAudio);
}

void WeaponForSmartHumanoidNPC::Bind() {
  engine::RegisterType<WeaponForSmartHumanoidNPC>("WeaponForSmartHumanoidNPC")
      .Field("RightHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::RightHandWeaponPlaceholder)
      .Field("LeftHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::LeftHandWeaponPlaceholder);
}
