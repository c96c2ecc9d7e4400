/*
 * Plays shot and tracer effects by moving one shared effect object to the muzzle and restarting
 * its particle systems. WeaponManager picks the effect for a shot type and keeps the flash timer
 * that Update counts down. Awake must run before Emit, since it collects the systems that Emit
 * plays.
 */
#include "combat/gun_sfx.h"
#include "combat/trace_sfx.h"
#include "combat/weapon_manager.h"
#include "core/gameplay_utils.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace {
void Collect(engine::Component* c, std::vector<engine::Handle<engine::ParticleSystem>>& out) {
  out.clear();
  for (auto* ps : c->GetComponentsInChildren<engine::ParticleSystem>(true)) out.push_back(ps);
}
void PlaceAndPlay(engine::Component* c, const std::vector<engine::Handle<engine::ParticleSystem>>& systems,
                  engine::Vector3 pos, engine::Vector3 direction) {
  c->transform()->set_position(pos);
  // A zero direction has no facing to derive, so the previous rotation is kept.
  if (direction.sqrMagnitude() > 0) c->transform()->set_rotation(engine::Quaternion::LookRotation(direction));
  for (const auto& ps : systems)
    if (ps) ps->Play();
}
}  // namespace

void GunSFX::Awake() { Collect(this, emmiters); }
void GunSFX::Emit(engine::Vector3 pos, engine::Vector3 direction) { PlaceAndPlay(this, emmiters, pos, direction); }

void TraceSFX::Awake() {
  // The base Awake is called explicitly because this override would otherwise hide it.
  SceneSingleton::Awake();
  Collect(this, emmiters);
}
void TraceSFX::Emit(engine::Vector3 pos, engine::Vector3 direction) {
  ++emitCount_;
  PlaceAndPlay(this, emmiters, pos, direction);
}

void WeaponManager::Update() {
  if (!DoFlash || !isFlashing) return;
  flashTimeout -= engine::Time::deltaTime();
  // The flash ends once the timer drops below zero. With 0.1 s and frames of 0.04 s it goes 0.06,
  // 0.02, -0.02 and ends on the third frame.
  if (flashTimeout < 0) isFlashing = false;
}

GunSFX* WeaponManager::GetShotSFX(ShotSFXType type) const {
  switch (type) {
    case ShotSFXType::Laser: return LaserShotSfx.get();
    case ShotSFXType::AlternativeLaser: return AlternativeLaserShotSfx.get();
    default: return GunShotSfx.get();
  }
}

void WeaponManager::StartShootSFX(engine::Transform* parent, ShotSFXType type) {
  // Each shot restarts the full duration, so rapid fire keeps the flash on.
  flashTimeout = FlashDuration;
  isFlashing = true;
  GunSFX* sfx = GetShotSFX(type);
  if (sfx && parent) sfx->Emit(parent->position(), parent->forward());
}

void WeaponManager::ResetShootSFX() {
  isFlashing = false;
  // Reattaches the effects to the manager, wherever they were parented.
  for (GunSFX* s : {GunShotSfx.get(), LaserShotSfx.get(), AlternativeLaserShotSfx.get()})
    if (s) s->transform()->SetParent(transform());
}

void WeaponManager::StartTraceSfx(engine::Transform* parent, engine::GameObject*, engine::Vector3 shootDirection,
                                  float) {
  TraceSFX* trace = TraceSFX::Instance();
  if (trace && parent) trace->Emit(parent->position(), shootDirection);
}

void WeaponManager::CloseWeaponPanel() {
  if (chooseWeaponPanel) chooseWeaponPanel->SetActive(false);
  // The game is resumed only if it is paused, even when no panel is set.
  if (GameplayUtils::OnPause()) GameplayUtils::ResumeGame();
}
