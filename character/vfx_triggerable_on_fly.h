#pragma once
// Particle systems that play while the default player is in super flight.
#include "character/triggerable_vfx.h"
#include "engine/base/event.h"

class AnimationController;
class Player;

class VFXTriggerableOnFly : public TriggerableVFX {
 public:
  // Starts at once when the player is flying already.
  void Start() override;
  void SetTriggerEvent() override;
  void UnsetTriggerEvent() override;

 private:
  engine::Handle<AnimationController> controller_;
  engine::Handle<::Player> player_;
  engine::Event<>::Handler start_, stop_, disable_, enable_;
};
