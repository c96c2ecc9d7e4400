#pragma once
// The player's dealings with vehicles; holds the current player object.
#include "engine/scene/component.h"

class Player;

class PlayerInteractionsManager : public engine::Behaviour {
 public:
  static void Bind();
  // Found in the scene on first use and kept.
  static PlayerInteractionsManager* Instance();

  // The player manager's current player; the manager sets it.
  engine::Handle<::Player> Player;
  // The player sits in a vehicle.
  bool inVehicle = false;

  // Becomes Instance when none is set; takes the player manager's player when that woke first.
  void Awake() override;
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<PlayerInteractionsManager> instance_;
};
