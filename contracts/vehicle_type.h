/*
 * Pairs the vehicle kinds with their names for lookup by text.
 */
#pragma once
// A vehicle's kind.
#include "engine/base/enum_names.h"

// Any sits at 1 between the real kinds, so a loop over 0 to 8 meets it too; None stays outside at
// -1.
enum class VehicleType {
  None = -1,
  Car = 0,
  Any = 1,
  Motorbike = 2,
  Bicycle = 3,
  Tank = 4,
  Copter = 5,
  Boat = 6,
  Aircraft = 7,
  Mech = 8,
};
ENUM_NAMES(VehicleType, "VehicleType",
           {VehicleType::None, "None"},
           {VehicleType::Car, "Car"},
           {VehicleType::Any, "Any"},
           {VehicleType::Motorbike, "Motorbike"},
           {VehicleType::Bicycle, "Bicycle"},
           {VehicleType::Tank, "Tank"},
           {VehicleType::Copter, "Copter"},
           {VehicleType::Boat, "Boat"},
           {VehicleType::Aircraft, "Aircraft"},
           {VehicleType::Mech, "Mech"})
