#pragma once
// A development button and key that kill the player (its current target body). Both exist only in
// a development build.
#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class PlayerKiller : public engine::Behaviour {
 public:
  static void Bind();

  engine::Handle<engine::GameObject> KillButton;
  engine::KeyCode KillKey = engine::KeyCode::KeypadMinus;

  PlayerKiller() = default;
  PlayerKiller(const PlayerKiller& o) : engine::Behaviour(o), KillButton(o.KillButton), KillKey(o.KillKey) {}

  void Awake() override;
  void Update() override;
  // Die() on the player's current target body: the driver's status in a vehicle, the ragdoll while
  // the player lies as one, else the player.
  void KillPlayer();
};
