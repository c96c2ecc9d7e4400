/*
 * Gives the camera modes fixed integer values and pairs each with a text name under the dotted
 * type name "Game.Character.Modes.Type".
 */
#pragma once
// The camera mode types.
#include "engine/base/enum_names.h"

namespace Game::Character::Modes {

// None is 9 and ThirdPerson is 0, so a value-initialized Type means ThirdPerson; code that wants
// no mode has to set None explicitly.
enum class Type {
  ThirdPerson = 0,
  ThirdPersonVehicle = 1,
  RTS = 2,
  RPG = 3,
  LookAt = 4,
  Orbit = 5,
  Dead = 6,
  FPS = 7,
  Debug = 8,
  None = 9,
  Shop = 10,
  Fly = 11,
  ThirdPersonBig = 12,
};
ENUM_NAMES(Type, "Game.Character.Modes.Type",
           {Type::ThirdPerson, "ThirdPerson"},
           {Type::ThirdPersonVehicle, "ThirdPersonVehicle"},
           {Type::RTS, "RTS"},
           {Type::RPG, "RPG"},
           {Type::LookAt, "LookAt"},
           {Type::Orbit, "Orbit"},
           {Type::Dead, "Dead"},
           {Type::FPS, "FPS"},
           {Type::Debug, "Debug"},
           {Type::None, "None"},
           {Type::Shop, "Shop"},
           {Type::Fly, "Fly"},
           {Type::ThirdPersonBig, "ThirdPersonBig"})

}  // namespace Game::Character::Modes
