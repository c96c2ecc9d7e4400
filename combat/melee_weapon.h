/*
 * Declares the melee kind of Weapon, which marks its archetype on construction and gives the
 * Attack overloads empty bodies. A swing goes through GetMeleeAttackState and MeleeAttack instead,
 * with the state passed on as an int. TriggerController is a routine, so switching a trigger can
 * be spread over time.
 */
#pragma once
// A close-combat weapon: random attack animations, each opening a damage window on its trigger.
#include <vector>

#include "contracts/attack_state.h"
#include "contracts/i_melee_weapon.h"
#include "contracts/melee_weapon_type.h"
#include "combat/weapon.h"
#include "engine/scene/routine.h"

class MeleeDamageTrigger;
namespace contracts {
class IPlayer;
}

class MeleeWeapon : public Weapon, public contracts::IMeleeWeapon {
 public:
  static void Bind();
  using MeleeWeaponType = melee_weapon_detail::MeleeWeaponType;

  // Keeps a state, its trigger and its length in one entry, so that one index picks all three
  // together. A default entry has state None, no trigger and length 0.
  struct MeleeAnim {
    ::MeleeAttackState AnimationState = ::MeleeAttackState::None;
    engine::Handle<MeleeDamageTrigger> DamageTrigger;
    float AnimationLength = 0;
  };

  static constexpr int AlarmRange = 5;

  MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
  std::vector<MeleeAnim> MeleeAnimations;
  int animationRandom = 0;
  float meleeWeaponPlayerAttackSpeed = 1;
  float fistPlayerAttackSpeed = 1;
  float baseDelay = 0;
  std::vector<float> animationsLength;
  engine::Handle<contracts::IPlayer> player;

  // Set in the constructor, so the archetype is already right before Start or Init runs.
  MeleeWeapon() { Archetype = WeaponArchetype::Melee; }

  void Start() override;
  void Init() override;
  void DeInit() override;
  // A melee weapon hits through its triggers, never when asked to attack.
  void Attack(HitEntity*) override {}
  void Attack(HitEntity*, engine::Vector3) override {}
  void Attack(HitEntity*, HitEntity*) override {}

  ::MeleeAttackState GetMeleeAttackState() override;
  MeleeWeaponType GetMeleeType() const override { return MeleeType; }
  void MeleeAttack(int attackState);
  void SetDamage(float value) override;
  void UpdateStats(contracts::IPlayer* p);
  void UpdateDelay(float attackSpeed);
  void InitUpgrades();
  void DamageTriggerActivator(bool activate);
  engine::Routine TriggerController(engine::Handle<MeleeDamageTrigger> trigger, float seconds, bool status);
  void HitAlarm();

 private:
  bool upgradesInited_ = false;
};
