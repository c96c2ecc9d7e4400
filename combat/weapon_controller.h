#pragma once
// The player character's weapon holder: slots (or a plain list), the current weapon, the attack
// request performed when the attack animation asks, and the weapons' events turned into hits,
// sounds, muzzle effects and the on-screen ammunition count.
#include <vector>

#include "combat/attack_method.h"
#include "combat/attack_target_parameters.h"
#include "contracts/i_weapon_controller.h"
#include "contracts/shot_sfx_type.h"
#include "combat/weapon.h"
#include "combat/weapon_set.h"
#include "engine/scene/component.h"

class GameItemWeapon;
namespace contracts {
class IPlayer;
}
class RangedWeapon;
namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

class WeaponController : public engine::Behaviour, public contracts::IWeaponController {
 public:
  static void Bind();
  bool DebugLog = false;
  engine::Handle<engine::AudioSource> AudioSource;
  engine::Handle<HitEntity> Owner;
  engine::Handle<engine::Text> AmmoText;
  engine::Handle<engine::Image> WeaponImage;
  // The weapons of the list mode (a controller without slots).
  std::vector<engine::Handle<Weapon>> Weapons;
  engine::Handle<Weapon> StartWeapon;
  ::WeaponSet WeaponSet;
  // The current weapon.
  engine::Handle<Weapon> CurrentWeapon;
  int currentSlotIndex = 0;
  int currentWeaponIndex = 0;
  AttackTargetParameters attackTargetParameters;
  engine::Handle<contracts::IPlayer> player;
  float meleeWeaponDamageMultipler = 1;

  Weapon* GetCurrentWeapon() const override { return CurrentWeapon.get(); }

  void Initialization() override;
  void Deinitialization() { DeInitWeapon(CurrentWeapon.get()); }

  void Attack() override;
  void Attack(HitEntity* entity) override;
  void Attack(engine::Vector3 direction) override;
  void AttackWithWeapon() { InvokedAttack(); }
  void InvokedAttack();
  void MeleeWeaponAttack(int attackState);
  void Aim() override {}
  void Hold() override {}

  void ChooseSlot(int i);
  void ActivateFists() override;
  int EquipWeapon(GameItemWeapon* item, int slotIndex, bool temporary);
  void UnEquipWeapon(int slotIndex);
  void UpdateWeaponSlotPlaceholder(int slotIndex);
  static WeaponSlotTypes GetTargetSlot(const Weapon* weapon);
  bool WeaponSlotIsEmpty(int i) const { return WeaponSet.SlotIsEmpty(i); }
  void LockWeponSet() { WeaponSet.Locked = true; }
  void UnlockWeponSet() { WeaponSet.Locked = false; }

  void SwitchWeapon(bool right);
  Weapon* GetWeapon(const std::string& name);
  Weapon* GetWeapon(int index);
  void InitWeapon(int index);
  // Makes the first weapon of that kind current; false when there is none.
  bool ActivateWeaponByType(WeaponArchetype archetype) override;
  void AddWeaponInList(Weapon* w);
  void RemoveWeaponFromList(Weapon* w);

  void InitWeapon();
  void DeInitWeapon(Weapon* w);
  void HideWeapon() override;
  void ShowWeapon() override;
  bool CheckIsThisWeaponControllerWeapon(const Weapon* w) const;
  void CheckReloadOnWakeUp() override;
  void UpdatePlayerStats() override;
  void UpdateAmmoText() override;
  void UpdateAmmoText(RangedWeapon* ranged);
  void LostCurrentWeapon() {}

  void PerformAttackEvent(Weapon* weapon);
  void InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, engine::Vector3 hitPos,
                          engine::Vector3 hitVector, float defenceReduction);
  void AmmoChanged(Weapon* weapon);
  void RechargeStarted(Weapon* weapon);
  void MakeShotFlash(engine::Transform* muzzle, ShotSFXType type);
  void MakeShotFireKick(float kickPower);
  void OnExitToMenu() { Deinitialization(); }
};
