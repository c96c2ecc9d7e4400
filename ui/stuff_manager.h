#pragma once
// Puts the player's owned items on: at start-up it reads the stored loadout and restores the
// equipped abilities; it answers what is worn in a skin slot.
#include <cstdint>
#include <functional>

#include "engine/scene/component.h"
#include "ui/skin_slot.h"

class GameItem;

class StuffManager : public engine::Behaviour {
 public:
  static StuffManager* Instance() { return instance_.get(); }

  // The item whose ID the current loadout holds under the slot's key; none when the slot is
  // empty or the item database does not know the ID.
  static GameItem* ItemInSkinSlot(SkinSlot slot);
  static int32_t IDInSkinSlot(SkinSlot slot);
  static bool SkinSlotIsEmpty(SkinSlot slot) { return IDInSkinSlot(slot) == 0; }

  // Reads the loadout and puts the saved abilities back in their slots, enabled.
  void Init();
  // The abilities' restore step (load the slots from the loadout, enable them), installed by the
  // ability registry's owner.
  static std::function<void()>& RestoreAbilities() {
    static std::function<void()> hook;
    return hook;
  }

  void Awake() override {
    if (!instance_) instance_ = this;
  }
  void Start() override { Init(); }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<StuffManager> instance_;
};
