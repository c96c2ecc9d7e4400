// Ragdolls: the ragdoll's hit entity, its bone receivers, the wake-up component and floating.
#include <algorithm>
#include <cmath>

#include "contracts/i_human.h"
#include "contracts/i_player_manager.h"
#include "contracts/i_water_sensor.h"
#include "contracts/i_player.h"
#include "contracts/rope_drag_ability.h"
#include "combat/entity_manager.h"
#include "combat/humanoid_status_npc.h"
#include "combat/ragdoll_drowning.h"
#include "contracts/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "core/pool_manager.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::GameObject;
using engine::Handle;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// The ragdoll's root: the parent of the "metarig" above t, else t's topmost parent.
Transform* RagdollRootOf(Transform* t) {
  // A "metarig" without a parent is itself returned as the root.
  for (Transform* p = t; p; p = p->parent())
    if (p->gameObject()->name() == "metarig") return p->parent() ? p->parent() : p;
  return t ? t->root() : nullptr;
}

// Depth-first search that tests a node before its children, so with duplicate names the first one
// met wins. Returns null if there is no match.
Transform* FindDeep(Transform* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->gameObject()->name() == name) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (Transform* t = FindDeep(root->GetChild(i), name)) return t;
  return nullptr;
}
}  // namespace

// ---- RagdollStatus ----

const std::vector<std::string>& RagdollStatus::SourcedBonesNames() {
  // Only these bones get a RagdollDamageReciever. The names must match the model's object names
  // exactly, and "head" and "chest" must stay equal to HeadName and ChestName.
  static const std::vector<std::string> names{"hips", "head", "chest", "upper_arm.L", "upper_arm.R", "shin.L", "shin.R"};
  return names;
}

// Called by RagdollWakeUper::Init with the ragdoll's own root, not the replaced character. The
// health values are the character's, so damage continues from where it stood.
void RagdollStatus::Init(float maxHp, float currentHp, const ::Defence& defence, GameObject* root, ::Faction faction) {
  EntityManager::Instance()->RegisterLivingRagdoll(this);
  Health.Max = maxHp;
  Health.Current = currentHp;
  Defence = defence;
  Faction = faction;
  Dead = false;
  mainRootObject = root;
  RagdollWakeUper* w = wakeUper.get();
  // Needs wakeUper, and its mainHuman, to be set already; otherwise the ragdoll gets the NPC
  // limit.
  canNotWakeUpSpeed = w && w->IsPlayer() ? CanNotWakeUpSpeedPlayer : CanNotWakeUpSpeedNpc;
  rigidbodies.clear();
  if (!root) return;
  for (engine::Rigidbody* rb : root->GetComponentsInChildren<engine::Rigidbody>(true)) rigidbodies.emplace_back(rb);
  if (contracts::IWaterSensor* s = WaterSensor.get()) s->Init();
  damageRecievers.clear();
  const auto& names = SourcedBonesNames();
  for (const auto& h : rigidbodies) {
    engine::Rigidbody* rb = h.get();
    const std::string& name = rb->gameObject()->name();
    if (std::find(names.begin(), names.end(), name) == names.end()) continue;
    // Reuses a receiver already on the bone, so a bone doesn't get a second one that would pass
    // each hit on twice.
    auto* rec = rb->gameObject()->GetComponent<RagdollDamageReciever>();
    if (!rec) rec = rb->gameObject()->AddComponent<RagdollDamageReciever>();
    damageRecievers.emplace_back(rec);
    rec->RdStatus = this;
    rec->rigidBody = rb;
    rec->Faction = faction;
    rec->NpcShootVectorOffset = Vector3::zero();
    rec->rootParent = root->transform();
    // A hit of 10 arrives as 50 on the head and as 10 on the other bones.
    rec->DamageMultiplier = name == HeadName ? HeadDamageMultiplier : DefaultDamageMultiplier;
    // The chest alone carries the sensor object. Keeping it in RecieverSensor is what lets the
    // receiver's DeInit return it to the pool.
    if (name == ChestName && BoneSource)
      if (PoolManager* pool = PoolManager::instance())
        if (GameObject* sensor = pool->GetFromPool(BoneSource.get())) {
          sensor->transform()->SetParent(rb->transform(), false);
          sensor->transform()->set_localPosition(Vector3::zero());
          rec->RecieverSensor = sensor;
        }
  }
}

// Leaves rigidbodies and Health as they are: DeInitRagdoll copies Health back to the character
// after this call, and Drowning still stops the bodies.
void RagdollStatus::DeInit() {
  for (const auto& h : damageRecievers)
    if (RagdollDamageReciever* r = h.get()) r->DeInit();
  damageRecievers.clear();
  EntityManager::Instance()->UnregisterRagdoll(this);
}

// Pushes the whole body and gives the part that was hit 1.5 times the impulse, so an impulse of
// 0.5 becomes 0.75 there. A null appliedBodyPart gives every body the same push.
void RagdollStatus::ApplyForce(engine::Rigidbody* appliedBodyPart, Vector3 force) {
  for (const auto& h : rigidbodies)
    if (engine::Rigidbody* rb = h.get())
      rb->AddForce(rb == appliedBodyPart ? force * ToSpecificBodyForceCounter : force, engine::ForceMode::Impulse);
}

void RagdollStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                          float defenceReduction) {
  RagdollWakeUper* w = wakeUper.get();
  // Copied before the damage is applied, so the character already holds the value if this hit
  // kills it.
  if (w && w->OriginHitEntity()) w->OriginHitEntity()->KilledByAbillity = KilledByAbillity;
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  // Passes on the damage argument itself. A player's own health is lowered by it; an NPC may be
  // thrown back into the ragdoll state.
  if (w) w->OnHealthChange(damage);
}

void RagdollStatus::OnDie() {
  if (Dead) return;
  // Set before the character's Die runs, so a call that comes back here returns at once.
  Dead = true;
  RagdollWakeUper* w = wakeUper.get();
  HitEntity* main = w ? w->OriginHitEntity() : nullptr;
  if (main) {
    main->KilledByAbillity = KilledByAbillity;
    main->Die(LastHitOwner.get());
  }
  // An NPC's ragdoll is released here as a dead body. A player's stays attached to its wake-up
  // component.
  if (w && !w->IsPlayer()) w->DeInitRagdoll(true, true, false);
}

void RagdollStatus::Drowning(float waterDepth, float) {
  // Has to come before OnDie: for an NPC, OnDie runs DeInitRagdoll, which clears the humanoidNPC
  // handle that the wake-up component's Drowning checks before it adds the floating.
  if (RagdollWakeUper* w = wakeUper.get()) w->Drowning(waterDepth);
  if (Dead) return;
  OnDie();
  for (const auto& h : rigidbodies)
    if (engine::Rigidbody* rb = h.get()) {
      // Stops the bodies after the death handling, which has made them non-kinematic again. The
      // rigidbodies list is still filled at this point.
      rb->set_velocity(Vector3::zero());
      rb->set_angularVelocity(Vector3::zero());
    }
}

void RagdollStatus::FixedUpdate() {
  // A ragdoll whose water sensor reports water drowns.
  if (contracts::IWaterSensor* s = WaterSensor.get())
    if (!Dead && s->InWater()) Drowning(s->CurrWaterSurfaceHeight(), 1);
}

// ---- bone receivers ----

void RagdollDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos,
                                  Vector3 hitVector, float defenceReduction) {
  RagdollStatus* s = RdStatus.get();
  if (!s) return;
  // Keep using the local pointer after this call: if the hit ends the ragdoll, DeInit clears
  // RdStatus.
  s->OnHit(damageType, owner, damage * DamageMultiplier, hitPos, hitVector, defenceReduction);
  // The push uses the unscaled damage, capped at 15. A hit of 10 gives 10 / 20 = 0.5 for each
  // body, and anything from 15 up gives 0.75; the bone multiplier plays no part.
  s->ApplyForce(rigidBody.get(), hitVector.normalized() * (std::min(damage, MaxVelocityCounter) / AppliedForceReducer));
  SpecifficEffect(hitPos);
}

void RagdollDamageReciever::OnCollisionEnter(const engine::Collision& collision) {
  RagdollStatus* s = RdStatus.get();
  if (!s || !collision.collider || collision.contacts.empty()) return;
  // Bones of the same ragdoll knock against each other all the time, so contacts below its own
  // root do no damage.
  if (Transform* root = rootParent.get())
    if (collision.collider->transform()->IsChildOf(root)) return;
  // The lookup runs once for all receivers, with TerrainLayer serving as the "not done yet" mark.
  if (TerrainLayer == -1) {
    TerrainLayer = engine::LayerMask::NameToLayer("Terrain");
    SimpleStaticLayer = engine::LayerMask::NameToLayer("SimpleStaticObject");
    ComplexStaticLayer = engine::LayerMask::NameToLayer("ComplexStaticObject");
    WaterLayer = engine::LayerMask::NameToLayer("Water");
  }
  int layer = collision.collider->gameObject()->layer();
  RagdollWakeUper* w = s->wakeUper.get();
  bool staticLayer = layer == TerrainLayer || layer == SimpleStaticLayer || layer == ComplexStaticLayer;
  // Ground and static objects hurt only a limp body. While the ragdoll is getting up, touching the
  // floor is part of the animation and must not count as a hit.
  if (staticLayer && (!w || w->CurrentState != RagdollState::Ragdolled)) return;
  const engine::ContactPoint& c = collision.contacts.front();
  // Only the speed along the contact normal counts. A relative velocity of (0, -8, 0) against the
  // normal (0, 1, 0) gives -8 and so 8 damage, while sliding along the floor at 20 gives 0. Below
  // 6 nothing happens.
  float impact = Vector3::Dot(collision.relativeVelocity, c.normal);
  if (std::fabs(impact) < OnCollisionKnockingTreshold) return;
  if (w && w->IsPlayer() && layer == 13) return;
  // Goes straight to the ragdoll's status, so the bone's DamageMultiplier and the push of a normal
  // hit are not applied.
  s->OnHit(DamageType::Collision, nullptr, std::fabs(impact), c.point, c.normal.normalized(), 0);
}

void RagdollDamageReciever::Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) {
  Transform* t = transform();
  // Climbs at most 20 parents to find the hips, since the pull is applied to that body whichever
  // bone was hit. Without hips, or without a body on them, the drag is dropped.
  for (int i = 0; i < 20 && t && t->gameObject()->name() != "hips"; ++i) t = t->parent();
  if (!t || t->gameObject()->name() != "hips") return;
  auto* body = t->GetComponent<engine::Rigidbody>();
  if (!body) return;
  // A ragdoll waiting in Animated goes limp again before it is pulled. In BlendToAnim the call
  // changes nothing.
  if (auto* w = t->GetComponentInChildren<RagdollWakeUper>())
    if (w->CurrentState != RagdollState::Ragdolled) w->SetRagdollWakeUpStatus(false);
  RopeDragAbility::Push(body, 6, 6, t->position() - transform()->position(), hit, source);
}

void RagdollDamageReciever::DeInit() {
  // The sensor goes back to the pool before this component is destroyed, because RecieverSensor is
  // the receiver's only link to it.
  if (GameObject* sensor = RecieverSensor.get())
    if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(sensor);
  RecieverSensor = nullptr;
  RdStatus = nullptr;
  engine::Object::Destroy(this);
}

void BodyPartDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos,
                                   Vector3 hitVector, float defenceReduction) {
  HitEntity* e = RerouteEntity.get();
  if (!e) return;
  // With a DamageCounter of 2, a melee hit of 10 stays 10 and any other hit of 10 becomes 20.
  float d = damageType == DamageType::MeleeHit ? damage : damage * DamageCounter;
  e->OnHit(damageType, owner, d, hitPos, hitVector, defenceReduction);
}

// ---- wake-up ----

RagdollWakeUper::RagdollWakeUper(const RagdollWakeUper& o)
    : engine::Behaviour(o),
      BlendTime(o.BlendTime),
      RayLayerMask(o.RayLayerMask),
      WakeUpAnimController(o.WakeUpAnimController),
      WakeUpFromChestAnimLength(o.WakeUpFromChestAnimLength),
      WakeUpFromBackAnimationLength(o.WakeUpFromBackAnimationLength) {}

void RagdollWakeUper::Awake() {
  if (BigDynamicLayerNumber == -1) BigDynamicLayerNumber = engine::LayerMask::NameToLayer("BigDynamic");
}

void RagdollWakeUper::Init(GameObject* root, float maxHp, float currentHp, const ::Defence& defence, ::Faction faction) {
  anim = GetComponentInParent<engine::Animator>(true);
  if (engine::Animator* a = anim.get()) {
    // Rebind follows the controller change so the animator binds to the new one. It is then
    // disabled, leaving the bones to physics until the get-up starts.
    if (engine::Animator* src = WakeUpAnimController.get()) a->set_runtimeAnimatorController(src->runtimeAnimatorController());
    a->Rebind();
    a->set_enabled(false);
    rootTransform = a->transform();
  } else {
    rootTransform = RagdollRootOf(transform());
  }
  mainObject = root;
  mainHitEntity = root ? root->GetComponent<HitEntity>() : nullptr;
  mainHuman = root ? root->GetComponent<contracts::IHuman>() : nullptr;
  humanoidNPC = root ? root->GetComponent<HumanoidStatusNPC>() : nullptr;
  // The human's value comes first, then the NPC's. With 0, DeInitRagdoll sets no time for removing
  // a dead body.
  ragDollDestroyTime = mainHuman ? mainHuman->RagdollDestroyTime() : humanoidNPC ? humanoidNPC->RagdollDestroyTime : 0;
  CurrentState = RagdollState::Ragdolled;
  handBackAt_ = -1;
  SetKinematic(false);
  Transform* rt = rootTransform.get();
  RagdollStatus* st = rt ? rt->GetComponent<RagdollStatus>() : nullptr;
  if (!st && rt) st = rt->gameObject()->AddComponent<RagdollStatus>();
  rdStatus = st;
  if (st) {
    // The link is set before st->Init, which asks this component whether it stands for a player.
    st->wakeUper = this;
    st->Init(maxHp, currentHp, defence, rt->gameObject(), faction);
  }
  // Starts the rest timer; the first check comes after 1 second. An inactive object gets no timer.
  CheckWakeUpAbility();
  knockdownTime = engine::Time::time();
  bodyParts.clear();
  if (rt)
    for (Transform* t : rt->GetComponentsInChildren<Transform>(true))
      if (!t->gameObject()->CompareTag("Untweakable")) bodyParts.push_back({t, t->position(), t->rotation()});
}

bool RagdollWakeUper::IsPlayer() const { return static_cast<bool>(mainHuman); }

void RagdollWakeUper::CheckWakeUpAbility() {
  if (!gameObject()->activeInHierarchy()) return;
  nextRestCheck_ = engine::Time::time() + RagdollStatus::BeginCheckWakeUpAbilityTime;
}

void RagdollWakeUper::RestCheck() {
  RagdollStatus* st = rdStatus.get();
  // A ragdoll without status or receivers counts as still. One bone over the limit is enough to
  // stay down: an NPC with a bone at 0.2 waits, while a player at 0.2 gets up.
  bool still = true;
  if (st)
    for (const auto& h : st->damageRecievers)
      if (RagdollDamageReciever* r = h.get())
        if (r->Magnitude() > st->canNotWakeUpSpeed) still = false;
  if (still) {
    nextRestCheck_ = -1;
    SetRagdollWakeUpStatus(true);
    return;
  }
  // The timer is set again after each failed check, so TryWakeup gets a chance about once a
  // second.
  TryWakeup();
  nextRestCheck_ = engine::Time::time() + RagdollStatus::CheckWakeUpAbilityPeriod;
}

// Helps a player who cannot come to rest, for example one stuck under large objects. Once more
// than 10 seconds have passed since knockdownTime, each failed rest check pushes nearby BigDynamic
// bodies away and costs 10 health. NPCs are left alone.
void RagdollWakeUper::TryWakeup() {
  if (!IsPlayer() || engine::Time::time() - knockdownTime <= ForceWakeupTime) return;
  Vector3 at = transform()->position();
  int mask = BigDynamicLayerNumber >= 0 ? (1 << BigDynamicLayerNumber) : 0;
  for (engine::Collider* c : engine::Physics::OverlapSphere(at, PushRigidbodiesRadius, mask))
    if (auto* rb = c->GetComponentInParent<engine::Rigidbody>()) rb->AddExplosionForce(PushForce, at, PushRigidbodiesRadius);
  if (RagdollStatus* st = rdStatus.get()) st->OnHit(DamageType::Instant, nullptr, PeriodicDamage, at, Vector3::zero(), 0);
  // Every 3 seconds at most, each bone with a body is turned halfway towards its neutral local
  // rotation, which loosens a twisted pose. A bone bent by 80 degrees goes to 40.
  if (engine::Time::time() - resistTime > ResistTimeout) {
    for (BodyPart& p : bodyParts)
      if (Transform* t = p.Transform.get())
        if (t->GetComponent<engine::Rigidbody>())
          t->set_localRotation(Quaternion::Slerp(t->localRotation(), Quaternion::identity(), 0.5f));
    resistTime = engine::Time::time();
  }
}

Transform* RagdollWakeUper::Bone(const char* name) const { return FindDeep(rootTransform.get(), name); }

void RagdollWakeUper::SetKinematic(bool on) {
  // Relies on the flag matching the bodies; a change made to them elsewhere goes unnoticed here.
  if (bodiesKinematic_ == on) return;
  bodiesKinematic_ = on;
  if (RagdollStatus* st = rdStatus.get())
    for (const auto& h : st->rigidbodies)
      if (engine::Rigidbody* rb = h.get()) rb->set_isKinematic(on);
}

// Only two changes are possible: Ragdolled to BlendToAnim with true, and Animated to Ragdolled
// with false. Other combinations are ignored, so a get-up cannot be interrupted here during the
// blend.
void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
  float now = engine::Time::time();
  if (wakeUp && CurrentState == RagdollState::Ragdolled) {
    rdEndTime = now;
    if (engine::Animator* a = anim.get()) a->set_enabled(true);
    CurrentState = RagdollState::BlendToAnim;
    placed_ = false;
    // Physics has to let go of the bones, or it would work against the animator and the blend.
    SetKinematic(true);
    for (BodyPart& p : bodyParts)
      if (Transform* t = p.Transform.get()) {
        // Taken in world space, because BlendStep moves and turns the root while these poses must
        // stay where the body lay.
        p.StoredPosition = t->position();
        p.StoredRotation = t->rotation();
      }
    Transform* hips = Bone("hips");
    Transform* head = Bone("head");
    Transform* toeL = Bone("toe.L");
    Transform* toeR = Bone("toe.R");
    rdHipPosition = hips ? hips->position() : transform()->position();
    // Missing bones are replaced by points 0.6 above and 0.9 below the hips. Those have no
    // horizontal direction between them, so BlendStep then leaves the root's heading alone.
    rdHeadPosition = head ? head->position() : rdHipPosition + Vector3(0, 0.6f, 0);
    rdFeetPosition = toeL && toeR ? (toeL->position() + toeR->position()) * 0.5f : rdHipPosition - Vector3(0, 0.9f, 0);
    // Hips facing upward mean the body lies on its back; this picks both the animation and the
    // time until the hand-back.
    bool onBack = hips && hips->forward().y > 0;
    currentReplaceTime = onBack ? WakeUpFromBackAnimationLength : WakeUpFromChestAnimLength;
    if (engine::Animator* a = anim.get()) a->SetBool(onBack ? "GetUpFromBack" : "GetUpFromChest", true);
    knockdownTime = now;
  } else if (!wakeUp && CurrentState == RagdollState::Animated) {
    handBackAt_ = -1;
    // Cleared before CheckWakeUpAbility sets a new time; the other way round, the ragdoll would
    // never be checked again.
    nextRestCheck_ = -1;
    SetKinematic(false);
    CheckWakeUpAbility();
    if (engine::Animator* a = anim.get()) a->set_enabled(false);
    CurrentState = RagdollState::Ragdolled;
  }
}

void RagdollWakeUper::OnHealthChange(float amount) {
  // The amount is damage, so a player's body loses it: 10 becomes a change of -10. An NPC instead
  // falls back into the ragdoll state, if it was in Animated.
  if (IsPlayer()) {
    if (contracts::IHuman* h = mainHuman.get()) h->Body().Health.Change(-amount);
    return;
  }
  SetRagdollWakeUpStatus(false);
}

void RagdollWakeUper::BlendStep() {
  Transform* root = rootTransform.get();
  if (!root) return;
  float since = engine::Time::time() - rdEndTime;
  Transform* hips = Bone("hips");
  // Runs once, at the start of the get-up, while the stored pose still has full weight. The root
  // can therefore jump to its new place without the body visibly moving.
  if (since <= getUpTransTime && !placed_) {
    placed_ = true;
    // The get-up animation starts with the hips over the root.
    Vector3 animHips = root->position();
    Vector3 p = root->position();
    p.x += rdHipPosition.x - animHips.x;
    p.z += rdHipPosition.z - animHips.z;
    float height = -1000;
    // Casts down from just above the hips, skips the ragdoll's own colliders and keeps the highest
    // hit. With surfaces at 0 and 0.8 below the hips, the root is put at 0.8.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(rdHipPosition + Vector3::up(), Vector3::down(), engine::Mathf::Infinity, RayLayerMask)) {
      if (hit.collider && hit.collider->transform()->IsChildOf(root)) continue;
      height = std::max(height, hit.point.y);
    }
    p.y = height;
    root->set_position(p);
    // Turns the root so that the animated body points from feet to head the way the fallen one
    // did. Only the horizontal part counts, and directions close to zero are skipped because they
    // give no heading.
    Vector3 want = rdHeadPosition - rdFeetPosition;
    want.y = 0;
    Transform* head = Bone("head");
    Transform* footL = Bone("foot.L");
    Transform* footR = Bone("foot.R");
    if (head && footL && footR) {
      Vector3 have = head->position() - (footL->position() + footR->position()) * 0.5f;
      have.y = 0;
      if (have.sqrMagnitude() > 1e-6f && want.sqrMagnitude() > 1e-6f)
        root->set_rotation(Quaternion::FromToRotation(have, want) * root->rotation());
    }
  }
  // Weight of the stored pose. With the default BlendTime of 0.5 it is 1 up to 0.05 seconds, 0.5
  // at 0.3 and 0 from 0.55 on. The lower bound on BlendTime prevents a division by zero.
  float t = engine::Mathf::Clamp01(1 - (since - getUpTransTime) / std::max(BlendTime, 1e-4f));
  for (BodyPart& part : bodyParts) {
    Transform* bt = part.Transform.get();
    if (!bt || bt == root) continue;
    // Only the hips are moved; the other bones follow through their parents and just need their
    // rotation blended. The root is skipped because it has already been placed.
    if (bt == hips) bt->set_position(Vector3::Lerp(bt->position(), part.StoredPosition, t));
    bt->set_rotation(Quaternion::Slerp(bt->rotation(), part.StoredRotation, t));
  }
  if (t <= 0) {
    // Keeps the heading and drops any tilt, so the character stands upright.
    Vector3 e = root->rotation().eulerAngles();
    root->set_rotation(Quaternion::Euler(0, e.y, 0));
    if (engine::Animator* a = anim.get()) {
      a->SetBool("GetUpFromBack", false);
      a->SetBool("GetUpFromChest", false);
    }
    CurrentState = RagdollState::Animated;
    // The character takes over after the chosen animation's length, counted from the end of the
    // blend. A fall back into Ragdolled cancels this.
    ReplaceOnNpcWithDelay(currentReplaceTime);
  }
}

void RagdollWakeUper::LateUpdate() {
  float now = engine::Time::time();
  // RestCheck may switch to BlendToAnim, and BlendStep then runs in the same call, early enough to
  // place the root.
  if (nextRestCheck_ >= 0 && now >= nextRestCheck_ && CurrentState == RagdollState::Ragdolled) RestCheck();
  if (CurrentState == RagdollState::BlendToAnim && engine::Time::deltaTime() >= 0) BlendStep();
  if (handBackAt_ >= 0 && now >= handBackAt_) {
    // Cleared first so the hand-back runs once. The arguments mean a living character, placed at
    // the root.
    handBackAt_ = -1;
    DeInitRagdoll(false, true, false);
  }
}

void RagdollWakeUper::ReplaceOnNpcWithDelay(float time) { handBackAt_ = engine::Time::time() + time; }

void RagdollWakeUper::PlaceEntityToRagdollPlace() {
  GameObject* main = mainObject.get();
  Transform* hips = Bone("hips");
  if (main && hips) main->transform()->set_position(hips->position());
}

void RagdollWakeUper::SetupRagdollMark(GameObject* obj) {
  if (obj && !obj->GetComponent<RagdollMark>()) obj->AddComponent<RagdollMark>();
}

// Stops both timers and returns to Ragdolled, so a drowning body does not get up. Only an NPC is
// then given the floating component, at most one per ragdoll.
void RagdollWakeUper::Drowning(float waterDepth) {
  handBackAt_ = -1;
  nextRestCheck_ = -1;
  CurrentState = RagdollState::Ragdolled;
  if (!humanoidNPC) return;
  Transform* hips = Bone("hips");
  if (!hips || hips->GetComponent<RagdollDrowning>()) return;
  auto* floating = hips->gameObject()->AddComponent<RagdollDrowning>();
  floating->Init(waterDepth, hips);
  if (PoolManager* pool = PoolManager::instance()) {
    Handle<RagdollDrowning> f(floating);
    if (Transform* root = rootTransform.get())
      pool->AddBeforeReturnEvent(root->gameObject(), [f](GameObject*) {
        if (RagdollDrowning* d = f.get()) engine::Object::Destroy(d);
      });
  }
}

void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) {
  GameObject* main = mainObject.get();
  // mainObject is cleared at the end, so a second call does nothing.
  if (!main) return;
  Transform* root = rootTransform.get();
  Transform* hips = Bone("hips");
  // A dead or instant release uses the hips, where the body really lies. A finished get-up uses
  // the root, which BlendStep has placed on the ground.
  Vector3 place = (mainObjectDead || instantly) && hips ? hips->position() : root ? root->position() : main->transform()->position();
  main->transform()->set_position(place);
  if (root) {
    Vector3 e = root->rotation().eulerAngles();
    main->transform()->set_rotation(Quaternion::Euler(0, e.y, 0));
  }
  if (engine::Animator* a = anim.get()) {
    a->set_enabled(false);
    if (PoolManager* pool = PoolManager::instance(); pool && root) {
      Handle<engine::Animator> ah(a);
      // Registered before the root can be returned further down, so the get-up controller is
      // removed when that happens.
      pool->AddBeforeReturnEvent(root->gameObject(), [ah](GameObject*) {
        if (engine::Animator* x = ah.get()) x->set_runtimeAnimatorController(nullptr);
      });
    }
  }
  // Makes the bodies dynamic again, so a body killed during its get-up falls and a reused ragdoll
  // doesn't start out frozen.
  SetKinematic(false);
  if (RagdollStatus* st = rdStatus.get()) st->DeInit();
  HitEntity* entity = mainHitEntity.get();
  PoolManager* pool = PoolManager::instance();
  if (mainObjectDead) {
    if (callOnDieEvent && entity && !entity->DiedEvent.empty()) entity->DiedEvent.Invoke();
    // A player is told when its ragdoll is to be removed; any other ragdoll goes back to the pool
    // after the same delay.
    if (ragDollDestroyTime > 0 && root) {
      if (auto* player = dynamic_cast<contracts::IPlayer*>(mainHuman.get()))
        player->SetDestroyRagdollTime(engine::Time::time() + ragDollDestroyTime);
      else if (pool)
        pool->ReturnToPoolWithDelay(root->gameObject(), ragDollDestroyTime);
    }
  } else {
    // The health left after the knockdown is written back before the character is activated.
    // RagdollStatus::DeInit has already run but keeps Health.
    if (entity && rdStatus) entity->Health.Current = rdStatus->Health.Current;
    main->SetActive(true);
    if (contracts::IHuman* h = mainHuman.get()) {
      h->ClearCurrentRagdoll();
      if (auto* player = dynamic_cast<contracts::IPlayer*>(h)) player->ResetRotation();
      h->CheckReloadOnWakeUp();
    } else if (HumanoidStatusNPC* npc = humanoidNPC.get()) {
      npc->ForgetRagdoll();
      // The NPC's ragdoll is returned at once, as the NPC itself is active again. For a human this
      // method only calls ClearCurrentRagdoll.
      if (pool && root) pool->ReturnToPool(root->gameObject());
    }
  }
  if (HumanoidStatusNPC* npc = humanoidNPC.get(); npc && mainObjectDead) npc->ForgetRagdoll();
  // From here on IsPlayer is false and further DeInitRagdoll calls return early. Everything above
  // that needs these handles must stay above.
  mainObject = nullptr;
  mainHitEntity = nullptr;
  mainHuman = nullptr;
  humanoidNPC = nullptr;
  nextRestCheck_ = -1;
  handBackAt_ = -1;
  // The mark goes on the parent before this object returns to the pool, while the parent can still
  // be read.
  if (Transform* parent = transform()->parent()) SetupRagdollMark(parent->gameObject());
  if (pool) pool->ReturnToPool(gameObject());
}

void RagdollWakeUper::Bind() {
  engine::RegisterType<RagdollWakeUper>("RagdollWakeUper")
      .Field("BlendTime", &RagdollWakeUper::BlendTime)
      .Field("RayLayerMask", &RagdollWakeUper::RayLayerMask)
      .Field("WakeUpAnimController", &RagdollWakeUper::WakeUpAnimController)
      .Field("WakeUpFromChestAnimLength", &RagdollWakeUper::WakeUpFromChestAnimLength)
      .Field("WakeUpFromBackAnimationLength", &RagdollWakeUper::WakeUpFromBackAnimationLength);
}

// ---- floating ----

void RagdollDrowning::Init(float waterHeight, Transform* hipsBone) {
  waterHight = waterHeight;
  hips = hipsBone;
  body = hipsBone ? hipsBone->GetComponent<engine::Rigidbody>() : nullptr;
  // Removes the speed of the fall, so floating starts from rest.
  if (engine::Rigidbody* rb = body.get()) {
    rb->set_velocity(Vector3::zero());
    rb->set_angularVelocity(Vector3::zero());
  }
  isInit = true;
}

void RagdollDrowning::FixedUpdate() {
  if (!isInit) return;
  Transform* h = hips.get();
  if (!h) return;
  contracts::IPlayerManager* pm = core::Seam<contracts::IPlayerManager>::Find();
  // Once the hips are out of the player's sight the whole ragdoll is returned, and IsInUse avoids
  // returning it twice. Without a current player entity this test is skipped and the body keeps
  // floating.
  if (pm && pm->CurrentPlayerEntity() && !pm->OnPlayerSignline(*h)) {
    if (PoolManager* pool = PoolManager::instance()) {
      Transform* root = RagdollRootOf(h);
      if (root && pool->IsInUse(root->gameObject())) pool->ReturnToPool(root->gameObject());
    }
    return;
  }
  if (engine::Rigidbody* rb = body.get()) {
    // Works like a spring around the surface: 0.5 below it the force is 550 upward, and above it
    // the force points down. The clamp to 0.5 per axis then keeps the body from shooting up or
    // drifting off quickly.
    rb->AddForce(Vector3::up() * (FloatingForce * (waterHight - h->position().y)));
    Vector3 v = rb->velocity();
    v.x = engine::Mathf::Clamp(v.x, -ClampVelocity, ClampVelocity);
    v.y = engine::Mathf::Clamp(v.y, -ClampVelocity, ClampVelocity);
    v.z = engine::Mathf::Clamp(v.z, -ClampVelocity, ClampVelocity);
    rb->set_velocity(v);
    Vector3 w = rb->angularVelocity();
    // Stops the body spinning around the vertical axis; rolling around the other two is kept.
    w.y = 0;
    rb->set_angularVelocity(w);
  }
  Vector3 p = h->position();
  // Also moves the hips directly by a share of the gap equal to the time step. With a step of 0.02
  // and a gap of 1, they rise by 0.02. This works even without a body.
  p.y = engine::Mathf::Lerp(p.y, waterHight, engine::Mathf::Clamp01(engine::Time::deltaTime()));
  h->set_position(p);
}

void RagdollDrowning::Bind() { engine::RegisterType<RagdollDrowning>("RagdollDrowning"); }
void RagdollMark::Bind() { engine::RegisterType<RagdollMark>("RagdollMark"); }
// BoneSource is the one field listed here beyond the HitEntity base; the rest of the state is set
// up by Init.
void RagdollStatus::Bind() {
  engine::RegisterType<RagdollStatus>("RagdollStatus").Base<HitEntity>().Field("BoneSource", &RagdollStatus::BoneSource);
}
void RagdollDamageReciever::Bind() {
  engine::RegisterType<RagdollDamageReciever>("RagdollDamageReciever")
      .Base<HitEntity>()
      .Field("DamageMultiplier", &RagdollDamageReciever::DamageMultiplier);
}
void BodyPartDamageReciever::Bind() {
  engine::RegisterType<BodyPartDamageReciever>("BodyPartDamageReciever")
      .Base<HitEntity>()
      .Field("RerouteEntity", &BodyPartDamageReciever::RerouteEntity)
      .Field("DamageCounter", &BodyPartDamageReciever::DamageCounter);
}
