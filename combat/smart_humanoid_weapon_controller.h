/*
 * Equips a set of weapons taken from a pool and reports, frame by frame, whether the active one
 * can attack. Init fetches the set, which fills Weapons, and then picks the first weapon; DeInit
 * undoes this and returns the set. Deciding and striking are separate: Attack stores the victim,
 * and AttackWithWeapon later hits whoever is stored. The active weapon answers through events,
 * which this class turns into sound, muzzle flash and damage.
 */
#pragma once
// A smart NPC's weapons: its pooled set, the active weapon by archetype, the attack state each
// frame and the blow itself when the animator's attack states ask for it.
#include <vector>

#include "contracts/attack_state.h"
#include "combat/attack_target_parameters.h"
#include "contracts/shot_sfx_type.h"
#include "combat/weapon.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

class BaseNPC;
class BaseStatusNPC;
class WeaponForSmartHumanoidNPC;

class SmartHumanoidWeaponController : public engine::Behaviour {
 public:
  static void Bind();
  bool DebugLog = false;
  engine::Handle<engine::AudioSource> WeaponAudio;
  std::vector<engine::Handle<Weapon>> Weapons;

  SmartHumanoidWeaponController() = default;
  // Weapons and the active weapon are not copied, because a copy gets its own set in Init.
  SmartHumanoidWeaponController(const SmartHumanoidWeaponController& o)
      : engine::Behaviour(o), DebugLog(o.DebugLog), WeaponAudio(o.WeaponAudio) {}

  void Init(BaseNPC* npc);
  void DeInit();
  void Update() override;
  ::AttackState UpdateAttackState(bool attack);
  void Attack(HitEntity* victim);
  void AttackWithWeapon();
  void InvokedAttack() { AttackWithWeapon(); }
  void MeleeWeaponAttack(int attackState);
  bool ActivateWeaponByType(WeaponArchetype archetype);
  bool CheckCurrentWeaponAmmoExist() const;
  WeaponArchetype CurrentArchetype() const;
  Weapon* CurrentWeapon() const { return currentWeapon.get(); }
  void ChangeWeapon(Weapon* w);
  void InitWeapon(Weapon* w);
  void DeInitWeapon();
  void HideWeapon();
  void ShowWeapon();
  void CheckReloadOnWakeUp();
  void OnEnable() override { CheckReloadOnWakeUp(); }
  WeaponForSmartHumanoidNPC* CurrentInitedWeapons() const { return currentInitedWeapons.get(); }
  const AttackTargetParameters& Request() const { return attackTargetParameters; }

  void PerformAttackEvent(Weapon* w);
  void InflictDamageEvent(Weapon* w, HitEntity* owner, HitEntity* victim, engine::Vector3 hitPos, engine::Vector3 hitVector, float);
  void RechargeStartedEvent(Weapon* w);
  void MakeShotFlash(engine::Transform* muzzle, ShotSFXType type);

 private:
  engine::Handle<BaseStatusNPC> controllerOwner;
  // The template named by the NPC's links; currentInitedWeapons is the pooled instance made from
  // it.
  engine::Handle<WeaponForSmartHumanoidNPC> usingWeapons;
  engine::Handle<WeaponForSmartHumanoidNPC> currentInitedWeapons;
  engine::Handle<Weapon> currentWeapon;
  // Keeps the victim between Attack and the strike.
  AttackTargetParameters attackTargetParameters;
  ::AttackState attackState;
};
