/*
 * Supplies what weapons share: default stats, owner lookup, the cooldown test, sounds and field
 * registration. Start fills in missing stats once, and the cooldown test relies on the delay set
 * there and on lastAttackTime being kept current by the attacking code.
 */
#include "combat/weapon.h"

#include "engine/serialization/type_registry.h"

#include "contracts/hit_entity.h"
#include "contracts/i_point_sound_manager.h"
#include "core/seam.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

void Weapon::Start() {
  // The guard makes a repeated call harmless to stats that were changed after the first.
  if (started_) return;
  started_ = true;
  if (AttackDistance <= 0) {
    if (Archetype == WeaponArchetype::Melee) {
      AttackDistance = 1;
    } else {
      engine::Camera* cam = engine::Camera::main();
      // Other archetypes reach as far as the main camera sees, or 1000 units without one.
      AttackDistance = cam ? cam->farClipPlane : 1000.0f;
    }
  }
  if (Damage <= 0) Damage = 1;
  if (AttackDelay <= 0) AttackDelay = 1;
}

void Weapon::Init() {
  WeaponOwner = GetComponentInParent<HitEntity>();
}

// The initial lastAttackTime lies far in the past, so a new weapon is ready at once.
bool Weapon::IsOnCooldown() const { return engine::Time::time() - lastAttackTime < AttackDelay; }

void Weapon::PlaySound(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

void Weapon::PlayHitSound(engine::Vector3 point) const {
  if (!SoundHit) return;
  if (contracts::IPointSoundManager* sounds = core::Seam<contracts::IPointSoundManager>::Find())
    sounds->PlayCustomClipAtPoint(point, SoundHit);
}

void Weapon::SetWeaponOwner(HitEntity* owner) { WeaponOwner = owner; }

void Weapon::Bind() {
  // Archetype, the sounds and the image are not among the fields registered here.
  engine::RegisterType<Weapon>("Weapon")
      .Field("WeaponOwner", &Weapon::WeaponOwner)
      .Field("DebugLog", &Weapon::DebugLog)
      .Field("Type", &Weapon::Type)
      .Field("AmmoType", &Weapon::AmmoType)
      .Field("WeaponNameInList", &Weapon::WeaponNameInList)
      .Field("Name", &Weapon::Name)
      .Field("AttackDistance", &Weapon::AttackDistance)
      .Field("Damage", &Weapon::Damage)
      .Field("WeaponDamageType", &Weapon::WeaponDamageType)
      .Field("DefenceIgnorence", &Weapon::DefenceIgnorence)
      .Field("AttackDelay", &Weapon::AttackDelay)
      .Field("Unique", &Weapon::Unique)
      .Field("WeaponObjects", &Weapon::WeaponObjects)
      .Field("AimOffset", &Weapon::AimOffset);
}
