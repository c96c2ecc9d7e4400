#pragma once
// Scene-wide effects played at a point: blood (optionally from pooled templates), sparks and water
// spray.
#include <vector>

#include "core/scene_singleton.h"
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

class BloodSFX : public core::SceneSingleton<BloodSFX, PointEffect> {
 public:
  static constexpr float DestructPrefabTime = 5.0f;
  std::vector<engine::Handle<engine::GameObject>> BloodSFXPrefabs;
  static BloodSFX* Instance() { return Find(); }
  void Awake() override { SceneSingleton::Awake(); }
  void Emit(engine::Vector3 pos) override;
};

class SparksSFX : public core::SceneSingleton<SparksSFX, PointEffect> {
 public:
  static SparksSFX* Instance() { return Find(); }
  void Awake() override { SceneSingleton::Awake(); }
};

class WaterSpraySFX : public core::SceneSingleton<WaterSpraySFX, PointEffect> {
 public:
  static WaterSpraySFX* Instance() { return Find(); }
  void Awake() override { SceneSingleton::Awake(); }
};
