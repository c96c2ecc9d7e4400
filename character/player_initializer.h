#pragma once
// On the player object: puts the player at the selected game mode's start point when it wakes and
// runs the player's set-up in its fixed order.
#include "contracts/i_weapon_controller.h"
#include "engine/scene/component.h"

class AnimationController;
class Player;
class SurfaceSensor;

class PlayerInitializer : public engine::Behaviour {
 public:
  static void Bind();

  engine::Handle<AnimationController> PlayerAm;
  engine::Handle<contracts::IWeaponController> PlayerWc;
  engine::Handle<Player> PlayerStatus;
  engine::Handle<SurfaceSensor> WaterSensor;

  void Awake() override;
  // Missing references from the object (the sensor from its children), then the movement
  // controller, the weapon controller, the player and the water sensor, in that order.
  void Initialaize();
};
