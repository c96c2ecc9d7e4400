#pragma once
// The scene's player set-up: the player object and its ragdoll double.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class PlayerManager : public engine::Behaviour {
 public:
  static void Bind();
  static PlayerManager* Instance() { return instance_.get(); }

  // The inactive ragdoll double of the player, reused by every knock-down.
  engine::Handle<engine::GameObject> PlayerRagdoll;

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<PlayerManager> instance_;
};
