#pragma once
// On each player model: its parts and what the model can do, for the player set-up.
#include <string>
#include <vector>

#include "contracts/camera_mode_type.h"
#include "contracts/controls_type.h"
#include "contracts/i_weapon_controller.h"
#include "engine/scene/component.h"

class AnimationController;
class Player;
class PlayerInitializer;

class PlayerSetuperHelper : public engine::Behaviour {
 public:
  static void Bind();

  engine::Handle<Player> PlayerScript;
  engine::Handle<contracts::IWeaponController> WeaponController;
  engine::Handle<::AnimationController> AnimationController;
  engine::Handle<PlayerInitializer> Initializer;
  Game::Character::Modes::Type CameraModeType = Game::Character::Modes::Type::ThirdPerson;
  std::string CollisionConfigName = "Default";
  bool Rope = false;
  bool SuperFly = false;
  bool SuperKick = false;
  std::vector<ControlsType> TransformationControlsPanels;

  // Unset references from the object.
  void Awake() override;
};
