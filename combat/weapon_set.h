#pragma once
// The player's fixed set of weapon slots: the fists first, the melee slot second.
#include <vector>

#include "combat/weapon_slot.h"

class WeaponSet {
 public:
  std::vector<WeaponSlot> Slots;
  bool Locked = false;

  Weapon* WeaponInSlot(int i) const;
  bool SlotIsEmpty(int i) const { return WeaponInSlot(i) == nullptr; }
  int FirstSlotOfType(WeaponSlotTypes type) const;
  WeaponSlot* GetFirstSlotOfType(WeaponSlotTypes type);
  WeaponSlot* GetEmptySlotOfType(WeaponSlotTypes type);
  int GetEmptySlotOfTypeInt(WeaponSlotTypes type) const;
};
