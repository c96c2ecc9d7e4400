/*
 * Keeps two ammunition stores, cartridge and reserve, and the state of the recharge that moves
 * rounds between them. A shot passes PrepareAttack, which checks the attack state itself, so
 * callers need not ask first. Derived guns vary the behaviour through the virtual attack and count
 * methods and through Reloads.
 */
#pragma once
// A gun: cartridge and reserve ammunition, recharge, scatter, hitscan shots and shot alarm.
#include <memory>
#include <string>

#include "contracts/i_ranged_weapon.h"
#include "contracts/ranged_attack_state.h"
#include "contracts/ranged_weapon_type.h"
#include "contracts/shot_sfx_type.h"
#include "combat/weapon.h"
#include "engine/scene/routine.h"

class CastResult;
class JointAmmoContainer;
namespace contracts {
class IPlayer;
}
namespace engine {
class Transform;
}

class RangedWeapon : public Weapon, public contracts::IRangedWeapon {
 public:
  static void Bind();
  static constexpr float SaveAmmoTime = 5.0f;
  static constexpr int TimeToDisableBigGunModel = 1;
  static constexpr const char* MuzzleName = "Muzzle";

  ::RangedWeaponType RangedWeaponType = ::RangedWeaponType::None;
  bool BigGun = false;
  ShotSFXType ShotSfx = ShotSFXType::None;
  engine::Handle<engine::GameObject> Tracer;
  std::shared_ptr<engine::AudioClip> RechargeSound;
  int ShotgunBulletsCount = 8;
  float RechargeDelay = 1;
  float ScatterAngle = 0;
  float FireKickPower = 0;
  bool IsFiniteAmmo = true;
  float ShootAlarmRange = 10;
  engine::Handle<engine::Transform> Muzzle;
  bool IgnoreMuzzleDirection = false;
  bool IsRecharging = false;
  // When set, it replaces AmmoOutOfCartridgeCount as the reserve; Init looks it up only for a
  // player.
  engine::Handle<JointAmmoContainer> AmmoContainer;
  float RangedFireDistanceNPC = 15;
  int AmmoCartridgeCapacity = 1;
  int AmmoOutOfCartridgeCount = 0;
  int ammoInCartridgeCount = 0;
  // Above zero, the player pays this much stamina per shot and firing leaves the stored cartridge
  // count alone.
  float EnergyCost = 0;
  engine::Vector3 LastHitDirectionVector;
  engine::Vector3 LastHitPosition;
  float LastGetStateTime = 0;
  float rechargeStartTime = 0;
  float saveAmmoTimer = 5;
  bool scatterCalculateFromMuzzle = false;
  engine::Handle<contracts::IPlayer> player;
  float maxScatterRadius = 0;
  AttackEvent AmmoChangedEvent;
  AttackEvent RechargeStartedEvent;
  AttackEvent RechargeSuccessfullEvent;
  AttackEvent AfterAttackEvent;

  // Shared by all guns; -1 means the Character layer has not been found yet, and the lookup is
  // repeated until it is.
  static inline int charactetLayerNumber = -1;
  static inline int characterLayerMask = 0;

  RangedWeapon() { Archetype = WeaponArchetype::Ranged; }

  void Start() override;
  void Init() override;
  void DeInit() override;
  void OnDisable() override;
  void Update() override;

  virtual int AmmoInCartridgeCount() const;
  virtual void SetAmmoInCartridgeCount(int count) { ammoInCartridgeCount = count; }
  int AmmoCount() const override { return Reserve() + ammoInCartridgeCount; }
  virtual std::string AmmoCountText() const;
  RangedAttackState GetRangedAttackState() override;
  ::RangedWeaponType GetRangedWeaponType() const override { return RangedWeaponType; }
  bool Recharging() const override { return IsRecharging; }
  // The sign picks the store: zero or negative amounts act on the cartridge, positive ones on the
  // reserve. For a player's energy weapon a negative amount is not used as a number; one
  // EnergyCost of stamina is taken instead.
  virtual void ChangeAmmo(int amount);

  void Attack(HitEntity* owner) override;
  void Attack(HitEntity* owner, engine::Vector3 direction) override;
  void Attack(HitEntity* owner, HitEntity* victim) override;

  // A true result means one round is already spent and the attack delay restarted, so call it once
  // per shot and not as a test.
  bool PrepareAttack();
  bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
  engine::Vector3 ScatterVector() { return GetScatterVector(); }
  engine::Vector3 GetScatterVector();
  void CheckRecharge();
  void RechargeCall();
  void RechargeStart();
  void RechargeFinish();
  void Discharge();
  // Fraction of the delay elapsed, such as 0.25 after 0.5 s of 2 s. It is not clamped and keeps
  // growing after the recharge ends, so read it only while IsRecharging is true.
  float GetRechargeStatus() const;
  void MakeShootTrace(engine::Vector3 direction, float length);
  void OnShootAlarm(HitEntity* owner, HitEntity* victim);
  void SetScatterCalculateFromMuzzle() { scatterCalculateFromMuzzle = true; }
  void PlayRechargeSound(engine::AudioSource* source) const { PlaySound(source, RechargeSound); }

  // The reserve: the player's container, else the weapon's own count.
  int Reserve() const;
  void SetReserve(int value);
  // Whether the owner is the player (the holder of the player's controller).
  bool HeldByPlayer() const;

 protected:
  // False for weapons that never recharge (an empty cartridge is then just Idle).
  virtual bool Reloads() const { return true; }
  // The shot origin for muzzle-dependent positions.
  engine::Vector3 MuzzlePosition() const;
  void SaveContainer();

 private:
  // What one cast shot does: the victim's damage, the trace, the last hit and the alarm.
  void ApplyShot(HitEntity* owner, const CastResult& r, engine::Vector3 direction);
  engine::Routine RechargeRoutine();
  engine::Coroutine recharge_;
};
