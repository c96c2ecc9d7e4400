/*
 * Takes a hitscan gun from trigger to recharge. An attack passes PrepareAttack, which asks
 * GetRangedAttackState and spends one round; then TargetManager casts the rays and ApplyShot
 * handles each result. RechargeFinish moves rounds from the reserve into the cartridge, after a
 * coroutine delay or at once from Init and OnDisable. The reserve is the AmmoManager container if
 * there is one, else the weapon's own count. Init has to come before shooting, since it finds out
 * whether the owner is the player.
 */
#include "combat/ranged_weapon.h"

#include "engine/serialization/type_registry.h"

#include <cmath>

#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "combat/ammo_manager.h"
#include "combat/entity_manager.h"
#include "combat/factions_manager.h"
#include "combat/joint_ammo_container.h"
#include "combat/player_stats.h"
#include "combat/target_manager.h"
#include "combat/weapon_manager.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

using engine::Vector3;

// Looks up Muzzle by name only when none was assigned. The scatter radius is worked out once here
// as the offset at unit distance, so 10 degrees gives tan(10) = 0.176; a later change of
// ScatterAngle does not update it.
void RangedWeapon::Start() {
  if (started_) return;
  Weapon::Start();
  maxScatterRadius = std::tan(ScatterAngle * 0.017453292f);
  if (DebugLog) engine::Log::Info("maxScatterRadius: " + std::to_string(maxScatterRadius));
  if (!Muzzle) {
    if (engine::Transform* m = transform()->Find(MuzzleName)) Muzzle = m;
  }
  if (!Muzzle) engine::Log::Error("Can't find Muzzle");
  Archetype = WeaponArchetype::Ranged;
  if (WeaponObjects.empty()) WeaponObjects.push_back(gameObject());
}

// The order matters: player and AmmoContainer are set before the count is read, because
// AmmoInCartridgeCount and RechargeFinish depend on them. An empty cartridge is filled at once,
// without RechargeDelay.
void RangedWeapon::Init() {
  Start();
  Weapon::Init();
  if (charactetLayerNumber < 0) {
    charactetLayerNumber = engine::LayerMask::NameToLayer("Character");
    characterLayerMask = charactetLayerNumber >= 0 ? 1 << charactetLayerNumber : 0;
  }
  player = dynamic_cast<contracts::IPlayer*>(WeaponOwner.get());
  if (player) {
    if (AmmoManager* am = AmmoManager::Instance()) AmmoContainer = am->GetContainer(AmmoType);
  }
  if (AmmoInCartridgeCount() <= 0) RechargeFinish();
}

void RangedWeapon::DeInit() {
  AmmoChangedEvent.Clear();
  RechargeStartedEvent.Clear();
  Discharge();
}

// A recharge cut short by disabling is completed, not cancelled. Stopping the coroutine without
// RechargeFinish would leave IsRecharging set and the gun unable to shoot.
void RangedWeapon::OnDisable() {
  if (IsRecharging) {
    if (recharge_) StopCoroutine(recharge_);
    recharge_ = {};
    RechargeFinish();
  }
}

// Shows a big gun's models for one second after the last GetRangedAttackState call. The weapon's
// own object is skipped, since switching it off would take this component down with it. During a
// recharge the models stay as RechargeStart set them.
void RangedWeapon::Update() {
  if (!BigGun || IsRecharging) return;
  bool show = engine::Time::time() <= LastGetStateTime + TimeToDisableBigGunModel;
  for (const auto& o : WeaponObjects)
    if (o && o.get() != gameObject()) o->SetActive(show);
}

bool RangedWeapon::HeldByPlayer() const { return player && player->Entity() == WeaponOwner.get(); }

int RangedWeapon::Reserve() const {
  if (JointAmmoContainer* c = AmmoContainer.get()) return c->AmmoCount();
  return AmmoOutOfCartridgeCount;
}

void RangedWeapon::SetReserve(int value) {
  if (JointAmmoContainer* c = AmmoContainer.get()) {
    c->SetAmmoCount(value);
    return;
  }
  AmmoOutOfCartridgeCount = value;
}

// With 25 stamina and an EnergyCost of 10 the player has floor(2.5) = 2 shots, and none without a
// stamina stat. Other owners use the stored count even when EnergyCost is set.
int RangedWeapon::AmmoInCartridgeCount() const {
  if (HeldByPlayer() && EnergyCost > 0)
  {
    CharacterStat* stamina = combat::PlayerStamina();
    return stamina ? static_cast<int>(std::floor(stamina->Current / EnergyCost)) : 0;
  }
  return ammoInCartridgeCount;
}

std::string RangedWeapon::AmmoCountText() const {
  std::string s = std::to_string(ammoInCartridgeCount);
  if (IsFiniteAmmo) s += " / " + std::to_string(Reserve());
  return s;
}

// More than a getter: it stamps LastGetStateTime and may start a recharge. The order of checks
// decides the answer: a friendly in the line of fire comes first, then the delay between shots, a
// running recharge and the round count.
RangedAttackState RangedWeapon::GetRangedAttackState() {
  LastGetStateTime = engine::Time::time();
  if (HitEntity* owner = WeaponOwner.get()) {
    engine::Ray ray(Vector3::zero(), Vector3::forward());
    TargetManager* tm = TargetManager::Instance();
    if (HeldByPlayer() && tm) {
      ray = tm->GetCameraScreenPointToRay();
    } else {
      ray = engine::Ray(MuzzlePosition(), owner->transform()->forward());
    }
    if (charactetLayerNumber < 0) {
      charactetLayerNumber = engine::LayerMask::NameToLayer("Character");
      characterLayerMask = charactetLayerNumber >= 0 ? 1 << charactetLayerNumber : 0;
    }
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, AttackDistance, characterLayerMask)) {
      HitEntity* e = hit.collider->gameObject()->GetComponent<HitEntity>();
      if (e && e != owner && FactionsManager::GetRelations(e->Faction, owner->Faction) == Relations::Friendly)
        return RangedAttackState::ShootInFriendly;
    }
  }
  if (engine::Time::time() - lastAttackTime < AttackDelay) return RangedAttackState::Idle;
  if (IsRecharging) return RangedAttackState::Recharge;
  if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
  if (!Reloads()) return RangedAttackState::Idle;
  CheckRecharge();
  return IsRecharging && EnergyCost == 0 ? RangedAttackState::Recharge : RangedAttackState::Idle;
}

bool RangedWeapon::PrepareAttack() {
  if (GetRangedAttackState() != RangedAttackState::Shoot) return false;
  lastAttackTime = engine::Time::time();
  ChangeAmmo(-1);
  PerformAttackEvent.Invoke(this);
  return true;
}

void RangedWeapon::ChangeAmmo(int amount) {
  if (amount <= 0) {
    if (EnergyCost != 0 && HeldByPlayer()) {
      if (CharacterStat* stamina = combat::PlayerStamina()) stamina->Change(-EnergyCost);
    } else {
      ammoInCartridgeCount += amount;
    }
  } else {
    SetReserve(Reserve() + amount);
  }
  AmmoChangedEvent.Invoke(this);
}

Vector3 RangedWeapon::MuzzlePosition() const {
  if (engine::Transform* m = Muzzle.get()) return m->position();
  return transform()->position();
}

// The offset lies across the frame's forward axis and is meant to be added to a unit direction.
// Squaring u crowds shots toward the centre: with a radius of 0.176, u = 0.5 gives 0.25 * 0.176 =
// 0.044, not 0.088.
Vector3 RangedWeapon::GetScatterVector() {
  if (ScatterAngle == 0) return Vector3::zero();
  float u = engine::Random::Range(0.0f, 1.0f);
  float theta = engine::Random::Range(0.0f, 360.0f) * 0.017453292f;
  float r = u * u * maxScatterRadius;
  if (HeldByPlayer()) r *= combat::GetPlayerStat(StatsList::ScatterBullets);
  engine::Transform* frame = Muzzle.get();
  if (!frame && WeaponOwner) frame = WeaponOwner->transform();
  if (!frame) frame = transform();
  return frame->up() * (std::sin(theta) * r) + frame->right() * (std::cos(theta) * r);
}

// Victim, position and length are read before the damage event, so its handlers cannot change what
// the later steps receive. Damage needs an Enemy target, while the trace and the alarm call follow
// a miss too.
void RangedWeapon::ApplyShot(HitEntity* owner, const CastResult& r, Vector3 dir) {
  HitEntity* victim = r.HitEntity.get();
  Vector3 hitPos = r.HitPosition;
  float length = r.RayLength;
  if (r.TargetType == TargetType::Enemy && victim) {
    InflictDamageEvent.Invoke(this, owner, victim, hitPos, r.HitVector, DefenceIgnorence);
    PlayHitSound(hitPos);
  }
  MakeShootTrace(dir, length);
  LastHitDirectionVector = dir;
  LastHitPosition = hitPos;
  AfterAttackEvent.Invoke(this);
  OnShootAlarm(owner, victim);
}

void RangedWeapon::Attack(HitEntity* owner) {
  if (!PrepareAttack()) return;
  TargetManager* tm = TargetManager::Instance();
  if (!tm) return;
  // Rays per round, not rounds: a shotgun with 8 pellets casts 8 times, each with its own scatter,
  // for the single round PrepareAttack spent.
  int pellets = RangedWeaponType == ::RangedWeaponType::Shotgun ? ShotgunBulletsCount : 1;
  for (int i = 0; i < pellets; ++i) {
    Vector3 scatter = GetScatterVector();
    Vector3 dir;
    const CastResult& r = tm->ShootFromCamera(owner, scatter, dir, AttackDistance, this, true);
    ApplyShot(owner, r, dir);
  }
}

void RangedWeapon::Attack(HitEntity* owner, Vector3 direction) {
  if (!PrepareAttack()) return;
  TargetManager* tm = TargetManager::Instance();
  if (!tm) return;
  int pellets = RangedWeaponType == ::RangedWeaponType::Shotgun ? ShotgunBulletsCount : 1;
  for (int i = 0; i < pellets; ++i) {
    Vector3 dir = direction + GetScatterVector();
    const CastResult& r = Muzzle ? tm->ShootFromAt(owner, Muzzle->position(), dir.normalized(), AttackDistance)
                                 : tm->ShootAt(owner, dir, AttackDistance);
    ApplyShot(owner, r, dir);
  }
}

void RangedWeapon::Attack(HitEntity* owner, HitEntity* victim) {
  if (!victim) return;
  if (!Muzzle) {
    Vector3 from = owner ? owner->transform()->position() : transform()->position();
    Attack(owner, victim->transform()->position() - from);
    return;
  }
  Vector3 d = victim->transform()->position() + victim->NPCShootVectorOffset() - Muzzle->position();
  // A victim practically at the muzzle has no direction to normalize, so zero is passed and
  // scatter alone steers the shot.
  Attack(owner, d.magnitude() < 0.00001f ? Vector3::zero() : d.normalized());
}

void RangedWeapon::CheckRecharge() {
  if (!IsRecharging && AmmoInCartridgeCount() < AmmoCartridgeCapacity && (Reserve() > 0 || !IsFiniteAmmo))
    RechargeCall();
}

void RangedWeapon::RechargeCall() {
  if (!isActiveAndEnabled()) return;
  recharge_ = StartCoroutine(RechargeRoutine());
}

engine::Routine RangedWeapon::RechargeRoutine() {
  RechargeStart();
  co_await engine::WaitForSeconds(RechargeDelay);
  // Cleared before RechargeFinish, because a handler of its events may start the next recharge,
  // whose handle a later reset would wipe out.
  recharge_ = {};
  RechargeFinish();
}

void RangedWeapon::RechargeStart() {
  IsRecharging = true;
  rechargeStartTime = engine::Time::time();
  RechargeStartedEvent.Invoke(this);
  if (BigGun)
    for (const auto& o : WeaponObjects)
      if (o) o->SetActive(true);
}

// Moves only what fits and what exists: capacity 8 with 3 loaded and 4 in reserve gives min(5, 4)
// = 4, leaving 7 loaded and none in reserve. A negative reserve or an overfull cartridge moves
// nothing. Infinite ammo fills to capacity without touching the reserve.
void RangedWeapon::RechargeFinish() {
  IsRecharging = false;
  if (IsFiniteAmmo) {
    int reserve = Reserve();
    int take = reserve < 0 ? 0 : std::min(AmmoCartridgeCapacity - ammoInCartridgeCount, reserve);
    if (take < 0) take = 0;
    ammoInCartridgeCount += take;
    SetReserve(reserve - take);
  } else {
    ammoInCartridgeCount = AmmoCartridgeCapacity;
  }
  AmmoChangedEvent.Invoke(this);
  RechargeSuccessfullEvent.Invoke(this);
  SaveContainer();
}

void RangedWeapon::SaveContainer() {
  if (!HeldByPlayer() || EnergyCost > 0) return;
  if (JointAmmoContainer* c = AmmoContainer.get()) c->SaveAmmo();
}

// Finite rounds return to the reserve, so 3 loaded and 4 in reserve become 7 for the next fill;
// with infinite ammo the loaded ones are just dropped.
void RangedWeapon::Discharge() {
  if (IsFiniteAmmo) {
    SetReserve(Reserve() + ammoInCartridgeCount);
    SaveContainer();
  }
  ammoInCartridgeCount = 0;
}

float RangedWeapon::GetRechargeStatus() const {
  return (engine::Time::time() - rechargeStartTime) / RechargeDelay;
}

void RangedWeapon::MakeShootTrace(Vector3 direction, float length) {
  if (!Tracer) return;
  if (WeaponManager* wm = WeaponManager::Instance()) wm->StartTraceSfx(Muzzle.get(), Tracer.get(), direction, length);
}

// Only the player's shots raise the alarm, and a range of 0 silences the gun. The victim may be
// null, as after a miss.
void RangedWeapon::OnShootAlarm(HitEntity* owner, HitEntity* victim) {
  if (!HeldByPlayer() || ShootAlarmRange <= 0 || !owner) return;
  if (EntityManager* em = EntityManager::Instance()) em->OverallAlarm(owner, victim, MuzzlePosition(), ShootAlarmRange);
}

void RangedWeapon::Bind() {
  engine::RegisterType<RangedWeapon>("RangedWeapon")
      .Base<Weapon>()
      .Field("RangedWeaponType", &RangedWeapon::RangedWeaponType)
      .Field("BigGun", &RangedWeapon::BigGun)
      .Field("ShotSfx", &RangedWeapon::ShotSfx)
      .Field("Tracer", &RangedWeapon::Tracer)
      .Field("ShotgunBulletsCount", &RangedWeapon::ShotgunBulletsCount)
      .Field("RechargeDelay", &RangedWeapon::RechargeDelay)
      .Field("ScatterAngle", &RangedWeapon::ScatterAngle)
      .Field("FireKickPower", &RangedWeapon::FireKickPower)
      .Field("IsFiniteAmmo", &RangedWeapon::IsFiniteAmmo)
      .Field("ShootAlarmRange", &RangedWeapon::ShootAlarmRange)
      .Field("Muzzle", &RangedWeapon::Muzzle)
      .Field("IgnoreMuzzleDirection", &RangedWeapon::IgnoreMuzzleDirection)
      .Field("RangedFireDistanceNPC", &RangedWeapon::RangedFireDistanceNPC)
      .Field("AmmoCartridgeCapacity", &RangedWeapon::AmmoCartridgeCapacity)
      .Field("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount)
      .Field("ammoInCartridgeCount", &RangedWeapon::ammoInCartridgeCount)
      .Field("EnergyCost", &RangedWeapon::EnergyCost);
}
