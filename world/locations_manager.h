#pragma once
// Interiors: the location the player is in (a scene loaded on top of the city) and leaving it when
// the player dies inside.
#include <string>

#include "contracts/i_locations_manager.h"
#include "core/game_event.h"
#include "core/scene_singleton.h"
#include "engine/scene/game_object.h"

class LocationsManager : public core::SceneSingleton<LocationsManager>, public contracts::ILocationsManager {
 public:
  // The registered manager, or none.
  static LocationsManager* Instance() { return Find(); }

  engine::Handle<engine::GameObject> uiGame;
  engine::Handle<engine::GameObject> uiMain;
  // The interior the player is in: its scene and its exit event (may be none).
  std::string lastLocationScene;
  engine::Handle<GameEvent> lastLocationExitEvent;

  bool InLocation() const { return !lastLocationScene.empty(); }
  // Inside an interior: its scene is unloaded, the game screen shown, the character controls set,
  // the exit event raised and the location forgotten; otherwise nothing.
  void PlayerDieEvent() override;

  // Registers the manager and connects it as the interiors' contract.
  void Awake() override {
    SceneSingleton::Awake();
    core::Seam<contracts::ILocationsManager>::Connect(this);
  }
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::ILocationsManager>::Disconnect(this);
  }
};
