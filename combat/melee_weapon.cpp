/*
 * Runs melee attacks by opening and closing trigger colliders on timers. MeleeAttack() picks the
 * animations of the requested state and schedules their damage windows; while a window is open,
 * the trigger passes each new victim to the weapon's InflictDamageEvent. Attack speed rescales
 * both the delay and the windows from base values that InitUpgrades() stores, so UpdateDelay()
 * does nothing until that has run.
 */
#include "combat/melee_weapon.h"

#include "engine/serialization/type_registry.h"

#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "combat/entity_manager.h"
#include "combat/factions_manager.h"
#include "combat/melee_damage_trigger.h"
#include "combat/player_stats.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

void MeleeWeapon::Start() {
  // Init() also calls Start(), so it can be entered more than once. Running InitUpgrades() again
  // would take already scaled timings for the base values.
  if (started_) return;
  Weapon::Start();
  Archetype = WeaponArchetype::Melee;
  if (!WeaponOwner) WeaponOwner = GetComponentInParent<HitEntity>();
  // Null when the owner is not a player; attack-speed scaling at setup and HitAlarm() are then
  // skipped.
  player = dynamic_cast<contracts::IPlayer*>(WeaponOwner.get());
  InitUpgrades();
}

void MeleeWeapon::Init() {
  Weapon::Init();
  Start();
  // Looked up again because Start() returns early on a repeated Init(), when the owner may have
  // changed.
  player = dynamic_cast<contracts::IPlayer*>(WeaponOwner.get());
  DamageTriggerActivator(true);
}

void MeleeWeapon::DeInit() { DamageTriggerActivator(false); }

::MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
  if (IsOnCooldown()) return ::MeleeAttackState::Idle;
  if (MeleeAnimations.empty()) return ::MeleeAttackState::None;
  // The index must stay below the size: three animations give 0, 1 or 2.
  animationRandom = engine::Random::Range(0, static_cast<int>(MeleeAnimations.size()));
  return MeleeAnimations[static_cast<size_t>(animationRandom)].AnimationState;
}

void MeleeWeapon::MeleeAttack(int attackState) {
  if (!isActiveAndEnabled()) return;
  for (const MeleeAnim& a : MeleeAnimations) {
    if (static_cast<int>(a.AnimationState) != attackState) continue;
    lastAttackTime = engine::Time::time();
    // The window opens after a fifth of the animation and shuts at its end: a length of 1 opens it
    // at 0.2 s and closes it at 1 s. At attack speed 2 the length is 0.5, giving 0.1 s and 0.5 s.
    StartCoroutine(TriggerController(a.DamageTrigger, a.AnimationLength / 5, true));
    StartCoroutine(TriggerController(a.DamageTrigger, a.AnimationLength, false));
    PerformAttackEvent.Invoke(this);
  }
}

engine::Routine MeleeWeapon::TriggerController(engine::Handle<MeleeDamageTrigger> trigger, float seconds, bool status) {
  co_await engine::WaitForSeconds(seconds);
  // The handle is resolved only after the wait, since the trigger may have been destroyed
  // meanwhile.
  if (MeleeDamageTrigger* t = trigger.get()) t->SetAttackStatus(status);
}

void MeleeWeapon::SetDamage(float value) {
  Damage = value;
  for (const MeleeAnim& a : MeleeAnimations)
    if (MeleeDamageTrigger* t = a.DamageTrigger.get()) t->Damage = value;
}

void MeleeWeapon::InitUpgrades() {
  upgradesInited_ = true;
  animationsLength.clear();
  for (const MeleeAnim& a : MeleeAnimations) animationsLength.push_back(a.AnimationLength);
  // Must be stored before UpdateDelay() below overwrites AttackDelay.
  baseDelay = AttackDelay;
  for (const MeleeAnim& a : MeleeAnimations)
    if (MeleeDamageTrigger* t = a.DamageTrigger.get()) {
      t->Init(this);
      t->Damage = Damage;
      t->SetAttackStatus(false);
    }
  if (player) {
    meleeWeaponPlayerAttackSpeed = combat::GetPlayerStat(StatsList::MeleeWeaponAttackSpeed);
    UpdateDelay(meleeWeaponPlayerAttackSpeed);
  }
}

void MeleeWeapon::UpdateDelay(float attackSpeed) {
  if (!upgradesInited_ || attackSpeed <= 0) return;
  // Dividing the stored base keeps repeated calls from compounding: with a base of 1, speed 2
  // gives 0.5 and a later speed 4 gives 0.25, not 0.125.
  AttackDelay = baseDelay / attackSpeed;
  for (size_t i = 0; i < MeleeAnimations.size() && i < animationsLength.size(); ++i)
    MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}

void MeleeWeapon::UpdateStats(contracts::IPlayer*) {
  float speed = combat::GetPlayerStat(StatsList::MeleeWeaponAttackSpeed);
  // Only a rise above the last applied speed changes the timings.
  if (speed > meleeWeaponPlayerAttackSpeed) {
    UpdateDelay(speed);
    meleeWeaponPlayerAttackSpeed = speed;
  }
}

void MeleeWeapon::DamageTriggerActivator(bool activate) {
  for (const MeleeAnim& a : MeleeAnimations) {
    MeleeDamageTrigger* t = a.DamageTrigger.get();
    if (!t) continue;
    // Closed on both paths, so a weapon being drawn does not start with a window left open.
    t->SetAttackStatus(false);
    t->gameObject()->SetActive(activate);
    if (activate) t->Damage = Damage;
  }
}

void MeleeWeapon::HitAlarm() {
  if (!player) return;
  if (EntityManager* em = EntityManager::Instance())
    em->OverallAlarm(player->Entity(), nullptr, transform()->position(), AlarmRange);
}

void MeleeDamageTrigger::Init(MeleeWeapon* weapon) {
  if (!DamageTrigger) DamageTrigger = GetComponent<engine::Collider>();
  owner = GetComponentInParent<HitEntity>();
  parentWeapon = weapon;
}

bool MeleeDamageTrigger::IsOpen() const { return DamageTrigger && DamageTrigger->enabled(); }

void MeleeDamageTrigger::SetAttackStatus(bool status) {
  if (engine::Collider* c = DamageTrigger.get()) c->set_enabled(status);
  // Cleared on opening, so a victim of the last swing can be hit again by this one.
  if (status) hitedObjectsList.clear();
}

void MeleeDamageTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!IsOpen()) return;
  HitEntity* victim = other.gameObject()->GetComponent<HitEntity>();
  if (!victim || victim == owner.get()) return;
  // A victim can enter several times during one window, for example by stepping out and back in;
  // only the first hit counts.
  for (const auto& h : hitedObjectsList)
    if (h.get() == victim) return;
  if (DebugLog && GameManager::ShowDebugs) engine::Log::Info("Boom");
  HitEntity* o = owner.get();
  // The owner's attitude to the victim decides. Without an owner this test is skipped.
  if (o && FactionsManager::GetRelations(o->Faction, victim->Faction) == Relations::Friendly) return;
  MeleeWeapon* w = parentWeapon.get();
  if (!w) return;
  engine::Vector3 pos = transform()->position();
  // Points from the trigger to the victim's offset aim point: trigger (0,1,0), victim (0,0,2) and
  // offset (0,1,0) give (0,0,2), normalized to (0,0,1).
  engine::Vector3 d = victim->transform()->position() + victim->NPCShootVectorOffset() - pos;
  w->InflictDamageEvent.Invoke(w, o, victim, pos, d.normalized(), 0);
  w->PlayHitSound(pos);
  hitedObjectsList.push_back(victim);
}

void MeleeWeapon::Bind() {
  engine::RegisterType<MeleeWeapon::MeleeAnim>("MeleeWeapon+MeleeAnim")
      .Field("AnimationState", &MeleeWeapon::MeleeAnim::AnimationState)
      .Field("DamageTrigger", &MeleeWeapon::MeleeAnim::DamageTrigger)
      .Field("AnimationLength", &MeleeWeapon::MeleeAnim::AnimationLength);
  engine::RegisterType<MeleeWeapon>("MeleeWeapon")
      .Base<Weapon>()
      .Field("MeleeType", &MeleeWeapon::MeleeType)
      .Field("MeleeAnimations", &MeleeWeapon::MeleeAnimations);
}
