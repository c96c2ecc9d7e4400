#pragma once
// The input presets: which kind of raw input fills the records.
#include "engine/base/enum_names.h"

namespace Game::Character::Input {

enum class InputPreset {
  ThirdPerson = 0,
  RTS = 1,
  RPG = 2,
  Orbit = 3,
  FPS = 4,
  Custom = 5,
};
ENUM_NAMES(InputPreset, "Game.Character.Input.InputPreset",
           {InputPreset::ThirdPerson, "ThirdPerson"},
           {InputPreset::RTS, "RTS"},
           {InputPreset::RPG, "RPG"},
           {InputPreset::Orbit, "Orbit"},
           {InputPreset::FPS, "FPS"},
           {InputPreset::Custom, "Custom"})

}  // namespace Game::Character::Input
