/*
 * Simulates particle systems on the CPU, from play state to the birth, flight and death of
 * particles. Step drives it all: it ages the living particles first, then uses up the start delay,
 * then walks the rest of the time through the cycle, where EmitOver turns rate and bursts into
 * Spawn calls. The module calls Step each frame and Simulate calls it in a loop. All random draws
 * come from random_, so their order decides what a given seed produces.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/particle_module.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
constexpr float kGravity = -9.81f;
// Lower bound for the cycle length, so that the loop in Step always advances even when duration is
// 0 or negative.
constexpr float kMinDuration = 0.05f;
}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o), main_(o.main_), emission_(o.emission_), seed_(o.seed_), autoSeed_(o.autoSeed_) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::set_time(float t) {
  // NaN and infinity are ignored, because clamp would let NaN through into time_.
  if (std::isfinite(t)) time_ = std::clamp(t, 0.0f, std::max(main_.duration, kMinDuration));
}

void ParticleSystem::set_randomSeed(uint32_t seed) {
  seed_ = seed;
  random_.InitState(seed);
}

std::vector<ParticleSystem*> ParticleSystem::Children() const {
  std::vector<ParticleSystem*> out;
  if (!gameObject()) return out;
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
    if (p != this) out.push_back(p);
  return out;
}

void ParticleSystem::Restart() {
  // The seed must be in place before startDelay is evaluated below, as that may already draw from
  // random_. With automatic seeding on, a seed set by hand is replaced here.
  if (autoSeed_) seed_ = Random::Source().NextUInt();
  random_.InitState(seed_);
  time_ = 0;
  finished_ = false;
  rateCarry_ = 0;
  delay_ = std::max(0.0f, main_.startDelay.Evaluate(random_));
}

void ParticleSystem::PlaySelf() {
  if (state_ == State::Playing) return;
  // Resuming from a pause keeps the time, delay and random state; starting from Stopped resets
  // them but leaves living particles alone.
  if (state_ != State::Paused) Restart();
  state_ = State::Playing;
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (withChildren)
    for (ParticleSystem* c : Children()) c->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  std::vector<ParticleSystem*> all{this};
  if (withChildren) {
    auto kids = Children();
    all.insert(all.end(), kids.begin(), kids.end());
  }
  for (ParticleSystem* p : all) {
    p->state_ = State::Stopped;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  std::vector<ParticleSystem*> all{this};
  if (withChildren) {
    auto kids = Children();
    all.insert(all.end(), kids.begin(), kids.end());
  }
  // A stopped system with nothing alive stays stopped.
  for (ParticleSystem* p : all)
    if (p->state_ == State::Playing || !p->particles_.empty()) p->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren)
    for (ParticleSystem* c : Children()) c->particles_.clear();
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
  std::vector<ParticleSystem*> all{this};
  if (withChildren) {
    auto kids = Children();
    all.insert(all.end(), kids.begin(), kids.end());
  }
  if (!std::isfinite(t) || t < 0) t = 0;
  // The floor of 0.001 keeps a tiny fixed step from multiplying the iterations; without fixed
  // steps the whole of t is taken in one.
  float step = fixedTimeStep ? std::max(Time::fixedDeltaTime(), 0.001f) : std::max(t, 1e-6f);
  for (ParticleSystem* p : all) {
    if (restart) {
      p->particles_.clear();
      p->Restart();
    }
    // Step returns at once for a paused system, so the state is Playing while time is advanced and
    // Paused afterwards.
    p->state_ = State::Playing;
    float left = t;
    for (int guard = 0; left > 0 && guard < 1000000; ++guard) {
      float dt = std::min(step, left);
      p->Step(dt);
      left -= dt;
    }
    p->state_ = State::Paused;
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (isPlaying() || !particles_.empty()) return true;
  if (withChildren)
    for (ParticleSystem* c : Children())
      if (c->isPlaying() || !c->particles_.empty()) return true;
  return false;
}

void ParticleSystem::Spawn(int count) {
  if (count <= 0 || !gameObject()) return;
  Transform* t = transform();
  bool world = main_.simulationSpace == ParticleSystemSimulationSpace::World;
  // Local particles start at zero and fly along local forward, so they follow the object; world
  // particles take its pose at birth and then fly on independently.
  Vector3 origin = world ? t->position() : Vector3::zero();
  Vector3 forward = world ? t->forward() : Vector3::forward();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < main_.maxParticles; ++i) {
    Particle p;
    p.startLifetime = main_.startLifetime.Evaluate(random_);
    float speed = main_.startSpeed.Evaluate(random_);
    p.startSize = main_.startSize.Evaluate(random_);
    // Written as a negation so that NaN is rejected too. A rejected particle still uses up one of
    // count.
    if (!(p.startLifetime > 0)) continue;
    p.remainingLifetime = p.startLifetime;
    p.startColor = main_.startColor;
    p.position = origin;
    p.velocity = forward * speed;
    particles_.push_back(p);
  }
}

// Rate and burst emission over [from, to) of the current cycle.
void ParticleSystem::EmitOver(double from, double to, float span) {
  if (!emission_.enabled || to <= from) return;
  float rate = std::max(0.0f, emission_.rateOverTime.Evaluate(random_));
  // The fraction left over is carried between calls: at 10 per second and steps of 0.016 each adds
  // 0.16, so the seventh reaches 1.12, spawns one particle and leaves 0.12.
  rateCarry_ += static_cast<double>(rate) * span;
  // The cap keeps the conversion to int in range.
  int n = static_cast<int>(std::min(std::floor(rateCarry_), 1.0e6));
  rateCarry_ -= n;
  Spawn(n);
  double duration = std::max(main_.duration, kMinDuration);
  for (const ParticleBurst& b : emission_.bursts) {
    int cycles = b.cycleCount > 0 ? b.cycleCount : 1000000;
    double interval = std::max(b.repeatInterval, 0.0001f);
    // Jumps to the first repeat at or after from instead of counting up from 0. With time 1,
    // interval 0.5 and from 2.2, 1.2 / 0.5 = 2.4 rounds up to 3, which fires at 2.5. The loop
    // starts one earlier to absorb rounding, and the check against from skips that one.
    int first = from > b.time ? static_cast<int>(std::min(std::ceil((from - b.time) / interval), 2.0e9)) : 0;
    for (int k = std::max(0, first - 1); k < cycles; ++k) {
      double at = b.time + k * interval;
      // The range is half open, so a burst exactly at to is left to the next call and fires once,
      // not twice.
      if (at >= duration || at >= to) break;
      if (at < from) continue;
      if (b.probability < 1 && random_.value() > b.probability) continue;
      Spawn(static_cast<int>(std::lround(std::max(0.0f, b.count.Evaluate(random_)))));
    }
  }
}

void ParticleSystem::Age(float dt) {
  if (particles_.empty()) return;
  Vector3 g(0, kGravity * main_.gravityModifier, 0);
  if (main_.simulationSpace == ParticleSystemSimulationSpace::Local && gameObject())
    g = transform()->InverseTransformDirection(g);
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    // Velocity is updated before position, so the new speed already counts in this step.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   particles_.end());
}

void ParticleSystem::Step(float dt) {
  if (state_ == State::Paused || !(dt > 0)) return;
  // Ageing comes before emission, so newborn particles keep their full lifetime until the next
  // step. It also runs when Stopped, which lets particles die out after emission was stopped.
  Age(dt);
  if (state_ != State::Playing) return;
  float t = dt;
  if (delay_ > 0) {
    // Only the part of the step beyond the delay emits: a delay of 0.3 and a step of 0.5 leave
    // 0.2.
    float used = std::min(delay_, t);
    delay_ -= used;
    t -= used;
  }
  double duration = std::max(main_.duration, kMinDuration);
  if (t > 0 && !finished_) {
    double cur = time_;
    double left = t;
    for (int guard = 0; left > 1e-12 && guard < 100000; ++guard) {
      // Splits the step at the cycle's end: with duration 5, time 4.9 and 0.3 left, it emits over
      // 4.9 to 5, wraps, then over 0 to 0.2, so bursts early in the new cycle are not missed.
      double end = std::min(cur + left, duration);
      EmitOver(cur, end, static_cast<float>(end - cur));
      left -= end - cur;
      cur = end;
      if (cur >= duration) {
        if (!main_.loop) {
          finished_ = true;
          break;
        }
        cur = 0;
      }
    }
    time_ = static_cast<float>(cur);
  }
  // A system that does not loop counts as playing until its last particle is gone.
  if (finished_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::OnEnable() {
  World::Current().Module<ParticleModule>().Add(this);
  // Starts this system alone; children follow their own playOnAwake when enabled.
  if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  if (auto* m = World::Current().FindModule<ParticleModule>()) m->Remove(this);
  // Being Stopped makes the next play begin with a Restart instead of resuming.
  state_ = State::Stopped;
  particles_.clear();
}

}  // namespace engine
