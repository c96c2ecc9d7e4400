#pragma once
// Scene-wide effects played at a point: blood (optionally from pooled templates), sparks and water
// spray.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class ParticleSystem;
}

class PointEffect : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::ParticleSystem>> emmiters;
  void Awake() override;
  // Moves the object to the point and plays every emitter.
  virtual void Emit(engine::Vector3 pos);
};

class BloodSFX : public PointEffect {
 public:
  static constexpr float DestructPrefabTime = 5.0f;
  std::vector<engine::Handle<engine::GameObject>> BloodSFXPrefabs;
  static BloodSFX* Instance() { return instance_.get(); }
  void Awake() override {
    PointEffect::Awake();
    instance_ = this;
  }
  void Emit(engine::Vector3 pos) override;

 private:
  static inline engine::Handle<BloodSFX> instance_;
};

class SparksSFX : public PointEffect {
 public:
  static SparksSFX* Instance() { return instance_.get(); }
  void Awake() override {
    PointEffect::Awake();
    instance_ = this;
  }

 private:
  static inline engine::Handle<SparksSFX> instance_;
};

class WaterSpraySFX : public PointEffect {
 public:
  static WaterSpraySFX* Instance() { return instance_.get(); }
  void Awake() override {
    PointEffect::Awake();
    instance_ = this;
  }

 private:
  static inline engine::Handle<WaterSpraySFX> instance_;
};
