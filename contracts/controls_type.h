/*
 * Numbers the control panels and gives each a text name; Controls passes these values to the panel
 * manager.
 */
#pragma once
// The on-screen control panels.
#include "engine/base/enum_names.h"

// The explicit numbers keep existing values unchanged when an enumerator is inserted or moved.
enum class ControlsType {
  None = 0,
  Any = 1,
  Character = 2,
  OnFoot = 3,
  OnFly = 4,
  Car = 5,
  Tank = 6,
  Moto = 7,
  Bike = 8,
  Boat = 9,
  Copter = 10,
  Aircraft = 11,
  Mech = 12,
  CharacterIndoor = 13,
};
// Holds one row for each enumerator, spelled the same; keep both lists in step.
ENUM_NAMES(ControlsType, "ControlsType",
           {ControlsType::None, "None"},
           {ControlsType::Any, "Any"},
           {ControlsType::Character, "Character"},
           {ControlsType::OnFoot, "OnFoot"},
           {ControlsType::OnFly, "OnFly"},
           {ControlsType::Car, "Car"},
           {ControlsType::Tank, "Tank"},
           {ControlsType::Moto, "Moto"},
           {ControlsType::Bike, "Bike"},
           {ControlsType::Boat, "Boat"},
           {ControlsType::Copter, "Copter"},
           {ControlsType::Aircraft, "Aircraft"},
           {ControlsType::Mech, "Mech"},
           {ControlsType::CharacterIndoor, "CharacterIndoor"})
