#pragma once
// One slot of the player's weapon set.
#include "combat/weapon.h"
#include "contracts/weapon_slot_types.h"
#include "engine/scene/game_object.h"

class GameItem;

class WeaponSlot {
 public:
  WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
  engine::Handle<Weapon> WeaponPrefab;
  engine::Handle<Weapon> WeaponInstance;
  engine::Handle<engine::GameObject> Placeholder;
  GameItem* BuyToUnlock = nullptr;

  // No unlock item, or it is bought.
  bool Available() const;
};
