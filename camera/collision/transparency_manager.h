#pragma once
// Fades the objects between the camera and its target and restores them once they leave the view.
// Each renderer fades through its own property block; shared materials are never changed.
#include <vector>

#include "core/scene_singleton.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace Game::Character {

class TransparencyManager : public core::SceneSingleton<TransparencyManager> {
 public:
  struct TransObject {
    engine::Handle<engine::GameObject> object;
    float originalAlpha = 1;
    bool fadeIn = true;
    float fadeoutTimer = 0;
    // The renderer's own values before fading, put back when the fade ends.
    bool hadBlock = false;
    engine::MaterialPropertyBlock originalBlock;
  };

  static constexpr float fadeoutTimerMax = 0.1f;
  // How close to its own alpha an object must come back before it is released.
  static constexpr float FadeBackEpsilon = 0.001f;

  float TransparencyMax = 0.5f;
  float TransparencyFadeOut = 0.2f;
  float TransparencyFadeIn = 0.1f;

  // The live manager ("TransparencyManager" under the camera root), or null.
  static TransparencyManager* Instance() { return Find(); }

  void UpdateObject(engine::GameObject* obj);
  // The alpha the object is drawn with (1 without a mesh renderer or material).
  static float GetAlpha(engine::GameObject* obj);
  // Draws the object with that alpha through its renderer's own property block.
  static void SetAlpha(engine::GameObject* obj, float alpha);

  bool IsTracked(const engine::GameObject* obj) const;
  size_t TrackedCount() const { return objects.size(); }
  // Puts every tracked object back as it was and forgets it.
  void RestoreAll();

  void Update() override;
  void OnApplicationQuit() override { RestoreAll(); }
  void OnDestroy() override;

 private:
  void Restore(TransObject& o);
  float fadeVelocity = 0;
  std::vector<TransObject> objects;
};

}  // namespace Game::Character
