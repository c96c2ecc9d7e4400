#pragma once
// Particle systems, simulated headless: particles are born by the emission rate, bursts and Emit,
// fly from the system's origin along its forward axis at the start speed under scaled gravity,
// and die when their lifetime runs out, so counts and lifetimes are real. Systems step after the
// late-update hooks with the scaled frame time × simulation speed.
#include <cstdint>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
ENUM_NAMES(ParticleSystemSimulationSpace, "ParticleSystemSimulationSpace",
           {ParticleSystemSimulationSpace::Local, "Local"}, {ParticleSystemSimulationSpace::World, "World"});
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// A value that is a constant, or drawn between two constants for each use.
struct MinMaxCurve {
  float constantMin = 0, constantMax = 0;
  bool twoConstants = false;
  MinMaxCurve(float constant = 0) : constantMin(constant), constantMax(constant) {}
  MinMaxCurve(float min, float max) : constantMin(min), constantMax(max), twoConstants(true) {}
  float constant() const { return constantMax; }
  float Evaluate(RandomSource& r) const { return twoConstants ? r.Range(constantMin, constantMax) : constantMax; }
};

struct ParticleBurst {
  float time = 0;  // seconds into the system's cycle
  MinMaxCurve count = 30;
  int cycleCount = 1;  // 0: every repeatInterval for the rest of the cycle
  float repeatInterval = 0.01f;
  float probability = 1;
  ParticleBurst() = default;
  ParticleBurst(float t, int n) : time(t), count(static_cast<float>(n)) {}
  ParticleBurst(float t, int n, int cycles, float interval)
      : time(t), count(static_cast<float>(n)), cycleCount(cycles), repeatInterval(interval) {}
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float startLifetime = 0;
  float remainingLifetime = 0;
  float startSize = 1;
  Color startColor;
};

class ParticleSystem : public Behaviour {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    MinMaxCurve startDelay = 0;
    MinMaxCurve startLifetime = 5;
    MinMaxCurve startSpeed = 5;
    MinMaxCurve startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;
    bool playOnAwake = true;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    int burstCount() const { return static_cast<int>(bursts.size()); }
    void SetBursts(std::vector<ParticleBurst> b) { bursts = std::move(b); }
  };

  ParticleSystem() = default;
  // Copies the modules; a copy has no particles and is stopped until it plays.
  ParticleSystem(const ParticleSystem& o);
  ~ParticleSystem() override;

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }

  // Playing: started and not stopped (a system that does not loop plays until its duration is
  // over and its particles are gone). Emitting: playing within its duration.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool isEmitting() const { return state_ == State::Playing && !finished_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  void set_time(float t);
  uint32_t randomSeed() const { return seed_; }
  void set_randomSeed(uint32_t seed);
  bool useAutoRandomSeed() const { return autoSeed_; }
  void set_useAutoRandomSeed(bool on) { autoSeed_ = on; }

  // withChildren: also every particle system on objects below this one.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Freezes time and particles until Play (a stopped system with no particles stays stopped).
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Particles born at once, playing or not (up to maxParticles).
  void Emit(int count);
  // Fast-forwards by t seconds (in fixed steps when fixedTimeStep), then pauses.
  void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
  // Playing or with live particles.
  bool IsAlive(bool withChildren = true) const;
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleModule;
  enum class State { Stopped, Playing, Paused };
  std::vector<ParticleSystem*> Children() const;
  void PlaySelf();
  void Restart();
  void Step(float dt);
  void Spawn(int count);
  void EmitOver(double from, double to, float dt);
  void Age(float dt);

  MainModule main_;
  EmissionModule emission_;
  State state_ = State::Stopped;
  bool finished_ = false;  // a system that does not loop has passed its duration
  float time_ = 0;
  float delay_ = 0;
  double rateCarry_ = 0;
  std::vector<Particle> particles_;
  RandomSource random_;
  uint32_t seed_ = 0;
  bool autoSeed_ = true;
  int moduleIndex_ = -1;
};

}  // namespace engine
