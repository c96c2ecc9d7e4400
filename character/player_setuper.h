#pragma once
// Wires the managers and the on-screen controls to a player model.
#include <array>
#include <string>

#include "contracts/controls_type.h"
#include "engine/scene/game_object.h"

class PlayerSetuperHelper;

class PlayerSetuper {
 public:
  static inline const std::string MainPanel = "Canvas/Game/Main/";
  static inline const std::string CharacterControls = "Canvas/Game/Controls/Character/";
  static constexpr std::array<ControlsType, 6> allControlsPanels = {ControlsType::Moto,   ControlsType::Car,
                                                                     ControlsType::Copter, ControlsType::Mech,
                                                                     ControlsType::Mech,   ControlsType::Tank};

  // The camera follows the helper's player.
  static void SetUpManagers(PlayerSetuperHelper* helper, engine::GameObject* ui);
  // Shows the rope and fly inputs the model has, and the transformation or get-in/get-out buttons
  // by the model's transformation panels.
  static void SetUpUI(PlayerSetuperHelper* helper, PlayerSetuperHelper* defaultHelper, engine::GameObject* ui);
};
