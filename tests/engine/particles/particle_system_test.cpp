#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// A fresh world per test; frames of 1/8 s so that counts and times add up exactly.
class ParticleTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.125f;
  void SetUp() override { World::Reset(); }
  void TearDown() override { World::Reset(); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) World::Current().Step(dt);
  }
  // A stopped system emitting rate particles per second, each living lifetime seconds.
  static ParticleSystem* System(float rate, float lifetime, const char* name = "Sparks") {
    auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main().playOnAwake = false;
    ps->main().startLifetime = lifetime;
    ps->main().startSpeed = 4;
    ps->emission().rateOverTime = rate;
    return ps;
  }
};

}  // namespace

TEST_F(ParticleTest, PlayingEmitsAtTheRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem* ps = System(8, 0.5f);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  // The oldest was born in the first frame and has flown three frames along the forward axis.
  const Particle& oldest = ps->particles().front();
  EXPECT_FLOAT_EQ(oldest.remainingLifetime, 0.125f);
  EXPECT_EQ(oldest.position, Vector3(0, 0, 4 * 0.375f));
  Frames(8);
  EXPECT_EQ(ps->particleCount(), 4);  // one born and one dying each frame

  // Scaled time: a stopped clock freezes it; simulation speed doubles it.
  Time::set_timeScale(0);
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_FLOAT_EQ(ps->time(), 1.5f);
  Time::set_timeScale(1);
  ps->main().simulationSpeed = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(ps->time(), 1.75f);
  // Quarter-second steps: two die and two are born each frame.
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_FLOAT_EQ(ps->particles().front().remainingLifetime, 0.125f);
}

TEST_F(ParticleTest, ASystemThatDoesNotLoopStopsEmittingAfterItsDurationThenStops) {
  ParticleSystem* ps = System(8, 0.25f);
  ps->main().loop = false;
  ps->main().duration = 0.5f;
  ps->Play();
  Frames(4);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // until its particles are gone
  EXPECT_EQ(ps->particleCount(), 2);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 1);
  EXPECT_TRUE(ps->IsAlive());
  Frames(1);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();  // starts over
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutUnlessClearedAndPauseFreezesThem) {
  ParticleSystem* ps = System(8, 0.5f);
  ps->Play();
  Frames(4);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isStopped());  // particles still alive
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 2);
  Frames(2);
  EXPECT_TRUE(ps->isStopped());

  ps->Play();
  Frames(3);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_FLOAT_EQ(ps->time(), 0.375f);
  ps->Play();  // resumes where it paused
  Frames(1);
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  Frames(1);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
  ps->Pause();  // nothing to freeze: stays stopped
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, BurstsAndEmitAddParticlesAtOnceUpToTheLimit) {
  ParticleSystem* ps = System(0, 10);
  ps->main().duration = 1;
  ps->emission().SetBursts({ParticleBurst(0, 5), ParticleBurst(0.25f, 2, 3, 0.125f)});
  EXPECT_EQ(ps->emission().burstCount(), 2);
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 5);
  Frames(2);  // the repeated burst fires at 0.25
  EXPECT_EQ(ps->particleCount(), 7);
  Frames(2);  // and at 0.375 and 0.5
  EXPECT_EQ(ps->particleCount(), 11);
  Frames(4);  // the loop starts again: the first burst fires again
  EXPECT_EQ(ps->particleCount(), 16);

  // Emit works whatever the state, and the system's limit holds.
  ParticleSystem* hits = System(0, 1, "Blood");
  hits->Emit(3);
  EXPECT_EQ(hits->particleCount(), 3);
  EXPECT_FALSE(hits->isPlaying());
  hits->main().maxParticles = 10;
  hits->Emit(100);
  EXPECT_EQ(hits->particleCount(), 10);
  Frames(8);  // they live their second out
  EXPECT_EQ(hits->particleCount(), 0);
}

TEST_F(ParticleTest, TheEmissionToggleStopsRateAndBurstsButNotEmit) {
  ParticleSystem* ps = System(8, 10);
  ps->emission().SetBursts({ParticleBurst(0, 5)});
  ps->emission().enabled = false;
  ps->Play();
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(1);
  EXPECT_EQ(ps->particleCount(), 1);
  ps->emission().enabled = true;
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleTest, ChildrenFollowPlayStopClearAndSimulate) {
  ParticleSystem* parent = System(8, 1, "Explosion");
  ParticleSystem* child = System(8, 1, "Smoke");
  child->transform()->SetParent(parent->transform(), false);
  ParticleSystem* grandchild = System(8, 1, "Embers");
  grandchild->transform()->SetParent(child->transform(), false);

  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(grandchild->isPlaying());
  Frames(2);
  EXPECT_EQ(grandchild->particleCount(), 2);
  parent->Clear();
  EXPECT_EQ(child->particleCount() + grandchild->particleCount(), 0);
  parent->Stop(false);
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(parent->IsAlive());  // through its children
  EXPECT_FALSE(parent->IsAlive(false));
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent->IsAlive());

  // Simulate fast-forwards the whole tree and leaves it paused.
  parent->Simulate(1.0f);
  EXPECT_TRUE(parent->isPaused());
  EXPECT_TRUE(grandchild->isPaused());
  EXPECT_EQ(parent->particleCount(), 8);
  EXPECT_EQ(grandchild->particleCount(), 8);
  Frames(3);
  EXPECT_EQ(parent->particleCount(), 8);
  parent->Play();
  Frames(1);
  EXPECT_EQ(parent->particleCount(), 9);  // one born; the oldest, born 0.14 s in, still lives
  EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleTest, SeededSystemsRepeatTheirRandomStartValues) {
  auto make = [&](const char* name) {
    ParticleSystem* ps = System(0, 1, name);
    ps->set_useAutoRandomSeed(false);
    ps->set_randomSeed(1234);
    ps->main().startLifetime = MinMaxCurve(1, 3);
    ps->main().startSize = MinMaxCurve(0.5f, 2);
    ps->Play();
    ps->Emit(20);
    return ps;
  };
  ParticleSystem* a = make("A");
  ParticleSystem* b = make("B");
  bool varied = false;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(a->particles()[i].startLifetime, b->particles()[i].startLifetime);
    EXPECT_EQ(a->particles()[i].startSize, b->particles()[i].startSize);
    EXPECT_GE(a->particles()[i].startLifetime, 1.0f);
    EXPECT_LE(a->particles()[i].startLifetime, 3.0f);
    if (a->particles()[i].startLifetime != a->particles()[0].startLifetime) varied = true;
  }
  EXPECT_TRUE(varied);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhatAMovedEmitterDoesToParticlesInFlight) {
  ParticleSystem* local = System(0, 5, "Local");
  ParticleSystem* world = System(0, 5, "World");
  world->main().simulationSpace = ParticleSystemSimulationSpace::World;
  for (ParticleSystem* ps : {local, world}) {
    ps->transform()->set_position({10, 0, 0});
    ps->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    ps->main().startSpeed = 0;
    ps->main().gravityModifier = 1;
    ps->Emit(1);
    ps->transform()->set_position({20, 0, 0});
  }
  Frames(8);
  // World space: born at the emitter's old place and left there; local space: kept relative.
  EXPECT_NEAR(world->particles()[0].position.x, 10.0f, 1e-5f);
  EXPECT_NEAR(local->particles()[0].position.x, 0.0f, 1e-5f);
  // Gravity pulls down in world terms whichever the space.
  EXPECT_NEAR(world->particles()[0].velocity.y, -9.81f, 1e-4f);
  Vector3 localDown = local->transform()->TransformDirection(local->particles()[0].velocity);
  EXPECT_NEAR(localDown.y, -9.81f, 1e-4f);
}

TEST_F(ParticleTest, DeactivationStopsAndClearsAndPlayOnAwakeStartsAgain) {
  GameObject* go = GameObject::Create("Rain");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->emission().rateOverTime = 8;
  go->SetActive(true);  // plays on awake
  EXPECT_TRUE(ps->isPlaying());
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 2);
  go->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 1);

  // A copy starts on its own.
  GameObject* copy = Instantiate(go);
  Frames(1);
  EXPECT_EQ(copy->GetComponent<ParticleSystem>()->particleCount(), 1);
  EXPECT_EQ(ps->particleCount(), 2);
}
