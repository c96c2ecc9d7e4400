#pragma once
// Interiors: the location the player is in (a scene loaded on top of the city) and leaving it when
// the player dies inside.
#include <string>

#include "core/game_event.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class LocationsManager : public engine::Behaviour {
 public:
  // The first manager that woke, or none.
  static LocationsManager* Instance() { return instance_.get(); }

  engine::Handle<engine::GameObject> uiGame;
  engine::Handle<engine::GameObject> uiMain;
  // The interior the player is in: its scene and its exit event (may be none).
  std::string lastLocationScene;
  engine::Handle<GameEvent> lastLocationExitEvent;

  bool InLocation() const { return !lastLocationScene.empty(); }
  // Inside an interior: its scene is unloaded, the game screen shown, the character controls set,
  // the exit event raised and the location forgotten; otherwise nothing.
  void PlayerDieEvent();

  void Awake() override {
    if (!instance_) instance_ = this;
  }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<LocationsManager> instance_;
};
