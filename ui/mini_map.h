#pragma once
// The minimap: the object it centres on (the player's by default) and the player's waypoint.
#include "contracts/i_mini_map.h"
#include "core/scene_singleton.h"
#include "engine/scene/game_object.h"

// The last minimap to wake is the screen's; it offers itself to the other subsystems.
class MiniMap : public core::SceneSingleton<MiniMap>, public contracts::IMiniMap {
 public:
  static MiniMap* Instance() { return Find(); }

  engine::Handle<engine::GameObject> Target;
  engine::Handle<engine::GameObject> UserMark;
  // The player's object, followed again by ResetTarget.
  engine::Handle<engine::GameObject> PlayerObject;

  void SetTarget(engine::GameObject* target) override { Target = target; }
  void ResetTarget() override { Target = PlayerObject; }
  engine::GameObject* UserMarkObject() const override { return UserMark.get(); }

  void Awake() override {
    SceneSingleton::Awake();
    core::Seam<contracts::IMiniMap>::Connect(this);
  }
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::IMiniMap>::Disconnect(this);
  }
};
