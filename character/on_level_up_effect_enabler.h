#pragma once
// Shows its effect object when the player reaches a new level (not while in a vehicle).
#include "character/level_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class OnLevelUpEffectEnabler : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> Effect;

  void Awake() override;
  void OnDestroy() override;
  void OnLevelUp();

  OnLevelUpEffectEnabler() = default;
  OnLevelUpEffectEnabler(const OnLevelUpEffectEnabler& o) : engine::Behaviour(o), Effect(o.Effect) {}

 private:
  engine::Handle<LevelManager> levels_;
  engine::Event<>::Handler handler_;
};
