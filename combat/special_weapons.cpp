/*
 * Gives special weapons their own ammo, readiness and visuals: shots paid for with stamina, a
 * barrel that must spin up before it fires, and laser lines drawn after an attack. The tracers
 * listen to a weapon's AfterAttackEvent and read its last hit direction and position to place the
 * line. The line is blanked when its time runs out and given back when the tracer is disabled.
 * FireEyesTracer adds a second muzzle and line but shares the base timer.
 */
#include <cmath>

#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "combat/energy_ammo_ranged_weapon.h"
#include "combat/fire_eyes.h"
#include "combat/fire_eyes_tracer.h"
#include "combat/laser_tracer.h"
#include "combat/minigun_ranged_weapon.h"
#include "combat/player_stats.h"
#include "core/pool_manager.h"
#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

using engine::Vector3;

// ---- energy ----

int EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
  // For a player the count is the number of whole shots the stamina covers: 25 stamina at 10 per
  // shot gives 2. The check for a positive cost also guards the division.
  if (dynamic_cast<contracts::IPlayer*>(WeaponOwner.get()) && EnergyPerShot > 0) {
    CharacterStat* stamina = combat::PlayerStamina();
    return stamina ? static_cast<int>(std::floor(stamina->Current / EnergyPerShot)) : 0;
  }
  return ammoInCartridgeCount;
}

void EnergyAmmoRangedWeapon::ChangeAmmo(int amount) {
  bool byPlayer = dynamic_cast<contracts::IPlayer*>(WeaponOwner.get()) != nullptr;
  if (amount < 0) {
    if (byPlayer)
      if (CharacterStat* stamina = combat::PlayerStamina()) stamina->Change(-EnergyPerShot);
  } else {
    ammoInCartridgeCount = AmmoInCartridgeCount() + amount;
  }
  AmmoChangedEvent.Invoke(this);
}

// ---- minigun ----

RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
  LastGetStateTime = engine::Time::time();
  // Below the threshold each call adds speed and answers Idle, so the holder has to keep asking:
  // at 5 per second, a threshold of 10 takes just over two seconds. Setting lastAttackTime keeps
  // FixedUpdate from slowing the barrel meanwhile.
  if (currentRotateSpeed > RotateToShooting) return RangedWeapon::GetRangedAttackState();
  currentRotateSpeed += engine::Time::deltaTime() * CrankingCounter;
  lastAttackTime = engine::Time::time();
  return RangedAttackState::Idle;
}

void MinigunRangedWeapon::FixedUpdate() {
  if (currentRotateSpeed <= 0) return;
  if (engine::GameObject* o = RotatedObject.get()) {
    engine::Transform* t = o->transform();
    if (engine::Transform* axis = RotationAxisY.get())
      t->Rotate(axis->up(), currentRotateSpeed, engine::Space::World);
    else
      t->Rotate(Vector3::right(), currentRotateSpeed, engine::Space::Self);
  }
  // With an AttackDelay of 0.5 the barrel begins to slow 1.5 seconds after lastAttackTime.
  if (engine::Time::time() > lastAttackTime + AttackDelay + 1)
    currentRotateSpeed -= engine::Time::fixedDeltaTime() * CrankingCounter;
}

// ---- lasers ----

void LaserTracer::Awake() {
  currentRangedWeapon = GetComponent<RangedWeapon>();
  if (RangedWeapon* w = currentRangedWeapon.get()) w->AfterAttackEvent.Add(this, &LaserTracer::AttackEvent);
}

void LaserTracer::AttackEvent(Weapon*) {
  ShootLaser();
  lastLaserTime = engine::Time::time();
}

void LaserTracer::ShootLaser() {
  RangedWeapon* w = currentRangedWeapon.get();
  if (!isActiveAndEnabled() || !w) return;
  LineFromMuzzle(w->Muzzle.get(), currentLaser);
}

void LaserTracer::LineFromMuzzle(engine::Transform* muzzle, engine::Handle<engine::LineRenderer>& laser) {
  RangedWeapon* w = currentRangedWeapon.get();
  if (!w || !muzzle) return;
  Vector3 dir = w->LastHitDirectionVector.normalized();
  // The line is fetched once and reused by later shots until Return clears the handle.
  if (!laser && LaserPrefab) {
    PoolManager* pool = PoolManager::instance();
    engine::GameObject* go = pool ? pool->GetFromPool(LaserPrefab.get()) : engine::Instantiate(LaserPrefab.get());
    if (go) laser = go->GetComponent<engine::LineRenderer>();
  }
  engine::LineRenderer* line = laser.get();
  if (!line) return;
  Vector3 from = muzzle->position();
  // A hit position at the world origin counts as no hit and gives a beam of 100 units.
  float length = w->LastHitPosition.sqrMagnitude() < 1e-10f ? 100.0f : (w->LastHitPosition - from).magnitude();
  std::vector<Vector3> points{from};
  // Only the inner points are scattered, so both ends of the beam stay exact. Length 10 with
  // segments of 4 gives points at 0, 4, 8 and 10. SegmentLength has to be positive for the loop to
  // end.
  for (int i = 1; static_cast<float>(i) < length / SegmentLength; ++i) {
    float rx = engine::Random::Range(-LaserScatter, LaserScatter);
    float ry = engine::Random::Range(-LaserScatter, LaserScatter);
    points.push_back(from + dir * (SegmentLength * static_cast<float>(i)) + muzzle->right() * rx + muzzle->up() * ry);
  }
  points.push_back(from + dir * length);
  line->SetPositions(points);
}

void LaserTracer::Blank(engine::LineRenderer* line) {
  if (line) line->SetPositions({});
}

void LaserTracer::Return(engine::Handle<engine::LineRenderer>& line) {
  if (engine::LineRenderer* l = line.get()) {
    Blank(l);
    PoolManager* pool = PoolManager::instance();
    // A line the pool does not take back is switched off instead.
    if (!pool || !pool->ReturnToPool(l->gameObject())) l->gameObject()->SetActive(false);
  }
  line = nullptr;
}

void LaserTracer::Update() {
  if (currentLaser && engine::Time::time() > lastLaserTime + LifeTime) Blank(currentLaser.get());
}

void LaserTracer::OnDisable() { Return(currentLaser); }

void FireEyesTracer::ShootLaser() {
  LaserTracer::ShootLaser();
  auto* eyes = dynamic_cast<FireEyes*>(currentRangedWeapon.get());
  if (!isActiveAndEnabled() || !eyes) return;
  LineFromMuzzle(eyes->SecondMuzzle.get(), secondLaser);
}

void FireEyesTracer::Update() {
  LaserTracer::Update();
  if (secondLaser && engine::Time::time() > lastLaserTime + LifeTime) Blank(secondLaser.get());
}

void FireEyesTracer::OnDisable() {
  LaserTracer::OnDisable();
  if (secondLaser) Return(secondLaser);
}
