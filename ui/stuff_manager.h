#pragma once
// Puts the player's owned items on: at start-up it reads the stored loadout and restores the
// equipped abilities; it answers what is worn in a skin slot.
#include <cstdint>

#include "contracts/skin_slot.h"
#include "core/scene_singleton.h"

class GameItem;

// The first manager to wake is the one.
class StuffManager : public core::SceneSingleton<StuffManager> {
 public:
  static StuffManager* Instance() { return Find(); }

  // The item whose ID the current loadout holds under the slot's key; none when the slot is
  // empty or the item database does not know the ID.
  static GameItem* ItemInSkinSlot(SkinSlot slot);
  static int32_t IDInSkinSlot(SkinSlot slot);
  static bool SkinSlotIsEmpty(SkinSlot slot) { return IDInSkinSlot(slot) == 0; }

  // Reads the loadout and puts the saved abilities back in their slots, enabled (through the
  // ability registry's contract).
  void Init();

  void Awake() override {
    if (!Find()) SceneSingleton::Awake();
  }
  void Start() override { Init(); }
};
