/*
 * Numbers the kinds of items and pairs each with the text name it is known by.
 */
#pragma once
// Kinds of items of the item database.
#include "engine/base/enum_names.h"

// None is -1 because 0 is a real kind, Weapon; a zero-initialised value therefore means a weapon,
// not "no type".
enum class ItemsTypes {
  None = -1,
  Weapon = 0,
  PatronContainer = 1,
  Clothes = 2,
  Accessory = 3,
  Ability = 4,
  Pack = 5,
  Bonus = 6,
  PowerUp = 7,
  Vehicle = 8,
  Money = 9,
  Property = 10,
  HealthKit = 11,
  BodyArmor = 12,
};
// The names are a separate list from the numbers, so a new kind has to be added here as well.
ENUM_NAMES(ItemsTypes, "ItemsTypes",
           {ItemsTypes::None, "None"},
           {ItemsTypes::Weapon, "Weapon"},
           {ItemsTypes::PatronContainer, "PatronContainer"},
           {ItemsTypes::Clothes, "Clothes"},
           {ItemsTypes::Accessory, "Accessory"},
           {ItemsTypes::Ability, "Ability"},
           {ItemsTypes::Pack, "Pack"},
           {ItemsTypes::Bonus, "Bonus"},
           {ItemsTypes::PowerUp, "PowerUp"},
           {ItemsTypes::Vehicle, "Vehicle"},
           {ItemsTypes::Money, "Money"},
           {ItemsTypes::Property, "Property"},
           {ItemsTypes::HealthKit, "HealthKit"},
           {ItemsTypes::BodyArmor, "BodyArmor"})
