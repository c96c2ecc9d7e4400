#pragma once
// The player's trigger: the talking people and vehicles it brushes past.

#include "engine/physics/collider.h"
#include "engine/scene/component.h"

class Player;

class CharacterSensor : public engine::Behaviour {
 public:
  static void Bind();

  // A talking person among the other collider's parents with a greeting available says one; true
  // when one was found.
  static bool Greet(engine::Collider& other);


  engine::Handle<::Player> player;

  virtual void ProceedOnEnter(engine::Collider& other);
  virtual void ProceedOnStay(engine::Collider& other);

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override { ProceedOnEnter(other); }
  void OnTriggerStay(engine::Collider& other) override { ProceedOnStay(other); }
};
