#pragma once
// Root of every weapon: identity, damage, rhythm, sounds and owner. How it is triggered is its
// holder's business; hits are reported through InflictDamageEvent for the holder to deal.
#include <memory>
#include <string>
#include <vector>

#include "contracts/damage_type.h"
#include "contracts/i_weapon.h"
#include "contracts/ammo_types.h"
#include "contracts/weapon_archetype.h"
#include "contracts/weapon_name_list.h"
#include "contracts/weapon_types.h"
#include "engine/base/event.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"

class HitEntity;
namespace engine {
class AudioClip;
class AudioSource;
class Sprite;
}  // namespace engine

class Weapon : public engine::Behaviour, public contracts::IWeapon {
 public:
  static void Bind();
  using AttackEvent = engine::Event<Weapon*>;
  using DamageEvent = engine::Event<Weapon*, HitEntity*, HitEntity*, engine::Vector3, engine::Vector3, float>;

  engine::Handle<HitEntity> WeaponOwner;
  bool DebugLog = false;
  WeaponArchetype Archetype = WeaponArchetype::Ranged;
  WeaponTypes Type = WeaponTypes::None;
  ::AmmoTypes AmmoType = ::AmmoTypes::None;
  WeaponNameList WeaponNameInList = WeaponNameList::None;
  std::string Name;
  float AttackDistance = 0;
  float Damage = 0;
  DamageType WeaponDamageType = DamageType::Bullet;
  float DefenceIgnorence = 0;
  float AttackDelay = 0;
  std::shared_ptr<engine::AudioClip> SoundAttack;
  std::shared_ptr<engine::AudioClip> SoundHit;
  engine::Handle<engine::Sprite> image;
  bool Unique = false;
  std::vector<engine::Handle<engine::GameObject>> WeaponObjects;
  engine::Vector2 AimOffset;
  float lastAttackTime = -1e9f;
  AttackEvent PerformAttackEvent;
  DamageEvent InflictDamageEvent;

  // The contract.
  WeaponArchetype GetArchetype() const override { return Archetype; }
  ::AmmoTypes GetAmmoType() const override { return AmmoType; }
  WeaponNameList GetWeaponName() const override { return WeaponNameInList; }
  const std::string& GetName() const override { return Name; }
  float GetDamage() const override { return Damage; }
  void SetDamage(float damage) override { Damage = damage; }

  HitEntity* GetWeaponOwner() const { return WeaponOwner.get(); }
  void SetWeaponOwner(HitEntity* owner);

  // The start step: applies the defaults of reach, damage and delay.
  void Start() override;
  // Called by the holder when the weapon becomes current / stops being current.
  virtual void Init();
  virtual void DeInit() {}
  virtual void Attack(HitEntity* owner) = 0;
  virtual void Attack(HitEntity* owner, engine::Vector3 direction) = 0;
  virtual void Attack(HitEntity* owner, HitEntity* victim) = 0;

  bool IsOnCooldown() const override;
  static void PlaySound(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip);
  void PlayAttackSound(engine::AudioSource* source) const { PlaySound(source, SoundAttack); }
  void PlayHitSound(engine::Vector3 point) const;

 protected:
  bool started_ = false;
};
