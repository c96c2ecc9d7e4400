#pragma once
// The minimap: the object it centres on (the player's by default) and the player's waypoint.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class MiniMap : public engine::Behaviour {
 public:
  static MiniMap* Instance() { return instance_.get(); }

  engine::Handle<engine::GameObject> Target;
  engine::Handle<engine::GameObject> UserMark;
  // The player's object, followed again by ResetTarget.
  engine::Handle<engine::GameObject> PlayerObject;

  void SetTarget(engine::GameObject* target) { Target = target; }
  void ResetTarget() { Target = PlayerObject; }

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<MiniMap> instance_;
};
