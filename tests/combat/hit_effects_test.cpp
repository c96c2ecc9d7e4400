/*
 * Checks the short visual effects of hits by stepping the world with chosen frame times and
 * reading the state after them. Burst emitters are reached through a static instance and move to
 * each hit. The blood overlay, the delayed switch-off and the particle fade are timers that
 * advance by the frame time, so the step counts sit just before and just after their limits.
 */
#include "combat/blood_hit_effect.h"
#include "combat/blood_screen_splash.h"
#include "combat/particle_utilities.h"
#include "combat/sparks_hit_effect.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/graphic.h"
#include "tests/character/character_fixture.h"

using engine::Vector3;

class HitEffectsTest : public CharacterTest {};

TEST_F(HitEffectsTest, BurstsLandWhereTheEmitterStoodAtEachCall) {
  auto* go = engine::GameObject::Create("Sparks");
  auto* a = go->AddComponent<engine::ParticleSystem>();
  auto* child = engine::GameObject::Create("More");
  child->transform()->SetParent(go->transform(), false);
  auto* b = child->AddComponent<engine::ParticleSystem>();
  auto* sparks = go->AddComponent<SparksHitEffect>();
  sparks->m_Particles = {a, b};
  sparks->countEmit = 3;
  EXPECT_EQ(SparksHitEffect::Instance(), sparks);
  EXPECT_EQ(sparks->emmiters.size(), 2u);
  sparks->Emit({1, 0, 0});
  sparks->Emit({5, 0, 0});
  EXPECT_EQ(go->transform()->position(), Vector3(5, 0, 0));
  // Two calls of 3 particles each. The second call moves the emitter but must not clear the first
  // burst.
  EXPECT_EQ(a->particleCount(), 6);
  EXPECT_EQ(b->particleCount(), 6);
  // The last emitter to wake is the one used.
  auto* second = engine::GameObject::Create("Sparks2")->AddComponent<SparksHitEffect>();
  EXPECT_EQ(SparksHitEffect::Instance(), second);
  auto* blood = engine::GameObject::Create("Blood")->AddComponent<BloodHitEffect>();
  EXPECT_EQ(BloodHitEffect::Instance(), blood);
}

TEST_F(HitEffectsTest, TheBloodOverlayFadesOverItsTimerAndRestartsOnAHit) {
  auto* go = engine::GameObject::Create("Splash");
  auto* img = go->AddComponent<engine::Image>();
  auto* splash = go->AddComponent<BloodScreenSplash>();
  splash->Hit();
  // A frame of zero length shows the starting alpha before any time is taken off.
  engine::World::Current().Step(0.0f);
  EXPECT_NEAR(img->color().a, 0.5f, 1e-4f);
  // The fifth frame sees 0.6 s left of 1 s, so the alpha is 0.5 x 0.6 = 0.3.
  for (int i = 0; i < 5; ++i) engine::World::Current().Step(0.1f);
  EXPECT_NEAR(img->color().a, 0.3f, 1e-4f);  // set from the time left before each frame's decrease
  splash->Hit();
  engine::World::Current().Step(0.1f);
  EXPECT_NEAR(img->color().a, 0.5f, 1e-4f);
  // 1.5 s is longer than the timer, so the alpha must stop at exactly 0 and not go below it.
  for (int i = 0; i < 15; ++i) engine::World::Current().Step(0.1f);
  EXPECT_FLOAT_EQ(img->color().a, 0);
}

TEST_F(HitEffectsTest, DelayedDisableAndFadeOut) {
  auto* go = engine::GameObject::Create("Flash");
  auto* d = go->AddComponent<DelayedDisableObject>();
  engine::World::Current().Step(0.02f);
  EXPECT_FALSE(go->activeSelf());  // delay 0: off in its first frame
  d->Delay = 0.1f;
  // Turning the object on again starts the wait anew: it is on after 0.08 s and off by 0.14 s.
  go->SetActive(true);
  for (int i = 0; i < 4; ++i) engine::World::Current().Step(0.02f);
  EXPECT_TRUE(go->activeSelf());
  for (int i = 0; i < 3; ++i) engine::World::Current().Step(0.02f);
  EXPECT_FALSE(go->activeSelf());

  auto* smoke = engine::GameObject::Create("Smoke");
  // Kept inactive until both times are set, so that the fade wakes with them.
  smoke->SetActive(false);
  auto* ps = smoke->AddComponent<engine::ParticleSystem>();
  auto* fade = smoke->AddComponent<FadeOutParticles>();
  fade->DelayBeforeFade = 0.1f;
  fade->StartedFadeProgress = 0.1f;
  smoke->SetActive(true);
  ps->Stop();
  for (int i = 0; i < 20; ++i) engine::World::Current().Step(0.02f);
  EXPECT_FLOAT_EQ(fade->delayTimer, 0.1f);  // no count-down while not playing
  ps->Play();
  // The delay and the fade take 0.1 s each. After 0.16 s the system still plays, and after 0.26 s
  // it has stopped.
  for (int i = 0; i < 8; ++i) engine::World::Current().Step(0.02f);
  EXPECT_TRUE(ps->isPlaying());
  for (int i = 0; i < 5; ++i) engine::World::Current().Step(0.02f);
  EXPECT_FALSE(ps->isPlaying());
}
