// The buffs' visuals: timed particle effects with one-shot bursts and trails, and particles tied
// to the player's super flight.
#include "character/animation_controller.h"
#include "character/enrage_combo.h"
#include "character/player.h"
#include "character/player_manager.h"
#include "character/trailed_combo_vfx.h"
#include "character/vfx_triggerable_on_fly.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "progress_fixture.h"

namespace {
// Makes a child particle system and stops it, so that a later isPlaying can only come from the
// effect being tested.
engine::ParticleSystem* System(const std::string& name, engine::GameObject* parent) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->Stop();
  return ps;
}
}  // namespace

TEST_F(ProgressTest, ABuffStartsItsVisualWithItsDurationAndBothEndTogether) {
  auto* fxObject = engine::GameObject::Create("EnrageFX");
  auto* fx = fxObject->AddComponent<TrailedComboVFX>();
  // The visual's own default is 5 s. Checking it first shows that the 2 s found later were written
  // by the buff.
  EXPECT_FLOAT_EQ(fx->EffectDuration, 5);
  auto* glow = System("Glow", fxObject);
  auto* burst = System("Burst", fxObject);
  auto* trailObject = engine::GameObject::Create("Trail");
  trailObject->transform()->SetParent(fxObject->transform(), false);
  // The trail starts switched off, so that its activation by the effect can be seen.
  trailObject->SetActive(false);
  fx->ParticleEffects = {glow};
  fx->OneshotParticles = {burst};
  fx->Trails = {trailObject->AddComponent<engine::TrailRenderer>()};

  auto* buffObject = engine::GameObject::Create("Enrage");
  // The buff must know its duration, its stacking rule and its visual before it wakes, because it
  // hands the first two on to the visual at its start.
  buffObject->SetActive(false);
  auto* buff = buffObject->AddComponent<EnrageCombo>();
  buff->EffectDuration = 2;
  buff->StackableDuration = true;
  buff->VFX = fx;
  buffObject->SetActive(true);
  Steps(1);
  EXPECT_FLOAT_EQ(fx->EffectDuration, 2);  // the buff's rules, given at its start
  EXPECT_TRUE(fx->StackableDuration);

  buff->StartEffect();
  EXPECT_TRUE(fx->IsActive());
  EXPECT_TRUE(glow->isPlaying());
  // One-shot systems are not played. Each start emits a single particle into them, which is why
  // the count, not isPlaying, shows the start: 1 after the first and 2 after the second.
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_EQ(burst->particleCount(), 1);  // exactly one particle per start
  EXPECT_TRUE(trailObject->activeSelf());
  buff->StartEffect();  // stackable: both ends move one duration on
  EXPECT_EQ(burst->particleCount(), 2);
  // Buff and visual keep separate end times. Two starts of 2 s must move both to the same moment,
  // or the particles would stop before the buff or outlast it.
  EXPECT_FLOAT_EQ(fx->timeToStop, buff->TimeToStop());

  Steps(150);  // 3 s: still inside the extended 4 s
  EXPECT_TRUE(buff->IsActive());
  EXPECT_TRUE(fx->IsActive());
  Steps(60);
  // By now 150 + 60 = 210 steps have run, 4.2 s against the extended 4 s.
  EXPECT_FALSE(buff->IsActive());
  EXPECT_FALSE(fx->IsActive());
  EXPECT_FALSE(glow->isPlaying());
  EXPECT_FALSE(trailObject->activeSelf());
}

TEST_F(ProgressTest, FlightParticlesFollowTheDefaultPlayersSuperFlight) {
  auto* hero = engine::GameObject::Create("Hero");
  auto* controller = hero->AddComponent<AnimationController>();
  auto* player = hero->AddComponent<Player>();
  // The flying state is set before the effect starts, as the effect has to look at the current
  // state too; no take-off event will come for a flight already under way.
  player->defMoveState = Player::MoveState::Fly;
  Make<PlayerManager>("PlayerManager");
  ASSERT_EQ(PlayerManager::Instance()->DefaulPlayer(), player);

  auto* fxObject = engine::GameObject::Create("FlightTrail");
  auto* fx = fxObject->AddComponent<VFXTriggerableOnFly>();
  auto* sparks = System("Sparks", fxObject);
  fx->ParticleSystems = {sparks};
  Steps(1);
  EXPECT_TRUE(sparks->isPlaying());  // already flying at its start

  struct Step {
    const char* what;
    engine::Event<>* event;
    bool playing;
  } steps[] = {
      {"landing", &controller->superFlight.StopSuperFlyEvent, false},
      {"take-off", &controller->superFlight.StartSuperFlyEvent, true},
      {"player disabled", &player->PlayerDisableEvent, false},
      {"take-off again", &controller->superFlight.StartSuperFlyEvent, true},
      {"player enabled", &player->PlayerEnableEvent, false},
  };
  for (const auto& s : steps) {
    s.event->Invoke();
    EXPECT_EQ(sparks->isPlaying(), s.playing) << s.what;
  }
  // Destroyed: stopped and no longer listening.
  controller->superFlight.StartSuperFlyEvent.Invoke();
  // The two events raised afterwards would call into a destroyed object if the effect had stayed
  // subscribed. The particle system was its child and went with it, so there is nothing left to
  // compare.
  engine::Object::DestroyImmediate(fxObject);
  controller->superFlight.StartSuperFlyEvent.Invoke();
  controller->superFlight.StopSuperFlyEvent.Invoke();
}
