#pragma once
// The player's trigger: the talking people and vehicles it brushes past.
#include <functional>

#include "engine/physics/collider.h"
#include "engine/scene/component.h"

class Player;

class CharacterSensor : public engine::Behaviour {
 public:
  static void Bind();

  // A talking person among the other collider's parents with a greeting available says one; true
  // when one was found.
  static bool Greet(engine::Collider& other);

  // Set by the player's interactions: a drivable vehicle among the other collider's parents is
  // reported as an obstacle on the way to a car, else as a nearest-vehicle candidate. True when
  // the collider belongs to a vehicle.
  struct Hooks {
    std::function<bool(engine::Collider& other, bool asObstacle)> vehicle;
  };
  static Hooks& hooks() {
    static Hooks h;
    return h;
  }

  engine::Handle<::Player> player;

  virtual void ProceedOnEnter(engine::Collider& other);
  virtual void ProceedOnStay(engine::Collider& other);

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override { ProceedOnEnter(other); }
  void OnTriggerStay(engine::Collider& other) override { ProceedOnStay(other); }
};
