#pragma once
// The player's dealings with vehicles; holds the current player object.
#include "engine/scene/component.h"

class Player;

class PlayerInteractionsManager : public engine::Behaviour {
 public:
  static void Bind();
  static PlayerInteractionsManager* Instance() { return instance_.get(); }

  engine::Handle<::Player> Player;
  // The player sits in a vehicle.
  bool inVehicle = false;

  void Awake() override {
    if (!instance_) instance_ = this;
  }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<PlayerInteractionsManager> instance_;
};
