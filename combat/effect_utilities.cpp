/*
 * Plays short-lived effects: a screen tint that fades, particle bursts placed at a point, and
 * helpers tied to an object's enabled state. Awake finds the components that later calls use, and
 * a missing component or prefab is skipped. Timers count down in Update.
 */
#include "combat/blood_screen_splash.h"
#include "combat/particle_utilities.h"
#include "combat/point_effects.h"
#include "core/pool_manager.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"

void BloodScreenSplash::Awake() {
  SceneSingleton::Awake();
  bloodTexture = GetComponent<engine::Image>();
}

void BloodScreenSplash::Update() {
  if (engine::Image* img = bloodTexture.get()) {
    engine::Color c = img->color();
    // With FadeoutTimer 2, MaxAlpha 0.5 and timeout 1 the alpha is 0.25; once timeout is negative
    // the clamp holds it at 0.
    c.a = FadeoutTimer > 0 ? engine::Mathf::Clamp01(timeout / FadeoutTimer) * MaxAlpha : 0;
    img->set_color(c);
  }
  timeout -= engine::Time::deltaTime();
}

void PointEffect::Awake() {
  emmiters.clear();
  for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) emmiters.push_back(ps);
}

void PointEffect::Emit(engine::Vector3 pos) {
  transform()->set_position(pos);
  for (const auto& ps : emmiters)
    if (ps) ps->Play();
}

void BloodSFX::Emit(engine::Vector3 pos) {
  if (BloodSFXPrefabs.empty()) {
    PointEffect::Emit(pos);
    return;
  }
  // Relies on Range excluding its upper bound, since size() itself is not a valid index.
  int i = engine::Random::Range(0, static_cast<int>(BloodSFXPrefabs.size()));
  engine::GameObject* prefab = BloodSFXPrefabs[static_cast<size_t>(i)].get();
  PoolManager* pool = PoolManager::instance();
  if (!prefab || !pool) return;
  if (engine::GameObject* go = pool->GetFromPool(prefab, pos, engine::Quaternion::identity()))
    pool->ReturnToPoolWithDelay(go, DestructPrefabTime);
}

void EmitOnEnable::Awake() { emitter = GetComponent<engine::ParticleSystem>(); }
void EmitOnEnable::OnEnable() {
  if (emitter) emitter->Play();
}
void EmitOnEnable::OnDisable() {
  if (emitter) emitter->Stop();
}

void FadeOutParticles::Awake() { emitter = GetComponent<engine::ParticleSystem>(); }
void FadeOutParticles::OnEnable() {
  delayTimer = DelayBeforeFade;
  fadeOutProgress = StartedFadeProgress;
}
void FadeOutParticles::Update() {
  engine::ParticleSystem* ps = emitter.get();
  if (!ps || !ps->isPlaying()) return;
  float dt = engine::Time::deltaTime();
  // The two timers run one after the other, and only while the system plays: a delay of 2 and a
  // progress of 1 stop it after about 3 seconds.
  if (delayTimer > 0) {
    delayTimer -= dt;
    return;
  }
  if (fadeOutProgress > 0) {
    fadeOutProgress -= dt;
    return;
  }
  ps->Stop();
}

void DelayedDisableObject::Update() {
  // The frame that uses up the timer still returns; the object goes inactive on the next one.
  if (delayTimer > 0) {
    delayTimer -= engine::Time::deltaTime();
    return;
  }
  gameObject()->SetActive(false);
}
