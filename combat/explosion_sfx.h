#pragma once
// Plays the sight and sound of explosions: its own particle systems moved to the point, or a
// pooled copy of the explosion's effect template kept for PrefabDestructTime seconds.
#include <memory>
#include <vector>

#include "core/scene_singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/vector3.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"

class ExplosionSFX : public core::SceneSingleton<ExplosionSFX> {
 public:
  static void Bind();
  static ExplosionSFX* Instance() { return Find(); }
  float PrefabDestructTime = 3;
  std::vector<engine::Handle<engine::ParticleSystem>> emmiters;
  engine::Handle<engine::GameObject> ExplosionPrefab;

  void Emit(engine::Vector3 pos, engine::GameObject* prefub) { Emit(pos, prefub, nullptr, 1); }
  void Emit(engine::Vector3 pos, engine::GameObject* prefub, const std::shared_ptr<engine::AudioClip>& customSound,
            float customVolume);

  void Awake() override;

 private:
  engine::Routine ShowCopy(engine::Handle<engine::GameObject> prefab, engine::Vector3 pos);
};
