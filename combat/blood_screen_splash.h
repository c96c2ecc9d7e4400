#pragma once
// The screen-space blood overlay: shown at MaxAlpha on a hit, fading over FadeoutTimer seconds.
#include "engine/scene/component.h"

namespace engine {
class Image;
}

class BloodScreenSplash : public engine::Behaviour {
 public:
  float FadeoutTimer = 1;
  float MaxAlpha = 0.5f;
  engine::Handle<engine::Image> bloodTexture;
  float timeout = 0;

  static BloodScreenSplash* Instance() { return instance_.get(); }

  void Awake() override;
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }
  void Update() override;
  void Hit() { timeout = FadeoutTimer; }

 private:
  static inline engine::Handle<BloodScreenSplash> instance_;
};
