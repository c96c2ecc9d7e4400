#pragma once
// The screen-space blood overlay: shown at MaxAlpha on a hit, fading over FadeoutTimer seconds.
#include "core/scene_singleton.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
}

class BloodScreenSplash : public core::SceneSingleton<BloodScreenSplash> {
 public:
  float FadeoutTimer = 1;
  float MaxAlpha = 0.5f;
  engine::Handle<engine::Image> bloodTexture;
  float timeout = 0;

  static BloodScreenSplash* Instance() { return Find(); }

  void Awake() override;
  void Update() override;
  void Hit() { timeout = FadeoutTimer; }
};
